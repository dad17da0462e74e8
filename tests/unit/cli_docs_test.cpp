// The manual's OPTIONS entries and the completions' lists made from the
// option table: every option in each, the words offered the ones the program
// reads, the texts of a small table exactly, and the faults of a table that
// cannot be described.

#include "driver/cli_docs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "driver/cli_options.h"
#include "driver/next_event.h"

namespace varnel {
namespace {

// A newline at the end of the text adds no empty last line, and an empty text gives no lines.
// Blank lines inside the text are kept, and manual_entry needs them to find where an entry ends.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The whole line must be equal, so a line with an indent or with more text after it does not
// count.
bool has_line(const std::string& text, const std::string& line) {
  const std::vector<std::string> lines = lines_of(text);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The manual's entry of an option: the lines after its heading, up to the
// blank line that ends it.
std::string manual_entry(const std::string& manual, const std::string& option) {
  // Stays empty when no heading names the option, so a caller can test for a missing entry by
  // comparing with the empty string.
  std::string entry;
  bool in_entry = false;
  for (const std::string& line : lines_of(manual)) {
    // The asterisks on both sides keep an option from matching a longer one that begins with the
    // same letters. Body lines start with a tab, so an option mentioned in another entry's text is
    // not taken for a heading. A heading shared by two options, such as "*--from* _date_, *--to*
    // _date_", is found for either of them.
    if (!in_entry && line.find("*" + option + "*") != std::string::npos && line[0] != '\t') {
      in_entry = true;
    } else if (in_entry && line.empty()) {
      break;
    } else if (in_entry) {
      // The tab at the start of the body line stays in the entry.
      entry += line + "\n";
    }
  }
  return entry;
}

// Takes the name as the table holds it, without the leading dashes, while manual_entry wants them:
// "format" here, "--format" there.
const OptionRow& row_named(const std::string& name) {
  const std::vector<OptionRow>& rows = cli_option_table();
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [&name](const OptionRow& r) { return r.name == name; });
  EXPECT_NE(row, rows.end()) << name;
  return *row;
}

TEST(CliDocs, TheProgramsTableIsSoundAndEveryOptionIsInEachText) {
  const std::vector<OptionRow>& rows = cli_option_table();
  // Stops the test at a faulty table, so that the checks on the four texts run only on one that
  // can be described.
  ASSERT_EQ(option_docs_fault(rows), "");
  const std::string manual = manual_options_text(rows);
  const std::string bash = bash_options_text(rows);
  const std::string kinds = bash_value_kinds_text(rows);
  const std::string zsh = zsh_arguments_text(rows);
  // Reading starts after the opening quote of _varnel_options='...' and splits at white space. The
  // closing quote therefore stays on the last word, as in "--angle'", which is why the count below
  // also looks for the option with a quote after it.
  std::istringstream bash_words(bash.substr(bash.find('\'') + 1));
  std::vector<std::string> bash_options;
  for (std::string word; bash_words >> word;) bash_options.push_back(word);
  for (const OptionRow& row : rows) {
    const std::string option = "--" + std::string(row.name);
    SCOPED_TRACE(option);
    // A heading of the manual (alone or beside the option it shares an entry with) with text.
    EXPECT_NE(manual_entry(manual, option), "");
    // The two counts must add up to exactly one, so an option listed twice fails just as a missing
    // one does. Whole words are compared, so an option that begins another is not counted for it.
    EXPECT_EQ(std::count(bash_options.begin(), bash_options.end(), option) +
                  std::count(bash_options.begin(), bash_options.end(), option + "'"),
              1);
    // zsh: an _arguments entry that starts with the option, after its exclusions.
    EXPECT_TRUE(zsh.find(")" + option + "[") != std::string::npos ||
                zsh.find("'" + option + "[") != std::string::npos ||
                zsh.find(")" + option + "=[") != std::string::npos ||
                zsh.find("'" + option + "=[") != std::string::npos ||
                zsh.find("," + option + "}'[") != std::string::npos)
        << zsh;
    // bash knows what follows each option with a value.
    EXPECT_EQ(kinds.find(option + " ") != std::string::npos ||
                  kinds.find(option + ")") != std::string::npos,
              !row.value_name.empty())
        << kinds;
  }
}

TEST(CliDocs, TheWordsOfferedAreTheOnesTheProgramReads) {
  // Every word offered for a value is one its option takes.
  for (const OptionRow& row : cli_option_table()) {
    for (const std::string& word : row.docs.words) {
      // Fresh options for each word, so that a value stored by an earlier word cannot affect how
      // this one is taken.
      CliOptions options;
      // An empty string from store means that the value was taken; any other text is its
      // complaint.
      EXPECT_EQ(row.store(word, options), "") << row.name << " " << word;
    }
  }
  // --format offers every format, --next and --wait every event.
  std::vector<std::string> formats;
  for (const ExportFormatName& format : kExportFormats) formats.emplace_back(format.name);
  // Compares the lists in order, so the words must follow the order of kExportFormats as well as
  // hold the same names.
  EXPECT_EQ(row_named("format").docs.words, formats);
  for (const char* option : {"next", "wait", "events"}) {
    const std::vector<std::string>& events = row_named(option).docs.words;
    std::string names;
    // Joins the words as "a, b, c" to match the single string that sky_event_names() gives; a
    // difference in order fails too.
    for (const std::string& event : events) names += (names.empty() ? "" : ", ") + event;
    EXPECT_EQ(names, sky_event_names()) << option;
  }
  // And both completions offer them.
  const std::vector<OptionRow>& rows = cli_option_table();
  // The shell text holds a backslash and an n for printf to read, hence the doubled backslash in
  // the C++ string.
  EXPECT_TRUE(has_line(bash_values_text(rows), "--format) printf '%s\\n' text json csv ics svg ;;"))
      << bash_values_text(rows);
  EXPECT_NE(zsh_arguments_text(rows).find("'--format=[output format]:format:(text json csv ics "
                                          "svg)'"),
            std::string::npos);
}

TEST(CliDocs, TheManualAndTheHelpNameEveryFormatAndEvent) {
  const std::string manual = manual_options_text(cli_option_table());
  const std::string format_entry = manual_entry(manual, "--format");
  const std::string& format_help = row_named("format").help;
  for (const ExportFormatName& format : kExportFormats) {
    EXPECT_NE(format_entry.find("*" + std::string(format.name) + "*"), std::string::npos)
        << format.name << " in\n"
        << format_entry;
    // The help is plain text, so the name is looked for without the asterisks that the manual puts
    // around it.
    EXPECT_NE(format_help.find(format.name), std::string::npos) << format.name;
  }
  const std::string next_entry = manual_entry(manual, "--next");
  for (const std::string& event : row_named("next").docs.words) {
    // These words are themselves held to sky_event_names() by the test above, so a new event has
    // to reach the table's words and the manual's text together.
    EXPECT_NE(next_entry.find("*" + event + "*"), std::string::npos) << event;
  }
}

// A small table: a flag with docs, a range of two options sharing one entry,
// words, a file, a zone, and an option with none of its docs written.
std::vector<OptionRow> fixture_rows() {
  // Takes any value without complaint and leaves the options as they are, since these rows serve
  // only to make texts.
  auto store = [](std::string_view, CliOptions&) { return std::string(); };
  // The order matters. "from" shares its entry with the row right after it, so "to" must follow,
  // and TablesThatCannotBeDescribed spoils rows by index: 0 is help, 1 from, 2 to, 3 date, and the
  // last one angle.
  return {
      {"help", 'h', {}, "this help", store, {.summary = "show it", .ends_run = true}},
      {"from",
       0,
       "DATE",
       "first date",
       store,
       {.manual_with_next = true,
        .summary = "first [date]",
        .value_kind = ValueKind::kWords,
        .words = {"today", "+1d"},
        .excludes = {"date"}}},
      {"to",
       0,
       "DATE",
       "last date",
       store,
       {.manual = "A range, *both* included.\nSecond line.",
        .value_forms = "(YYYY-MM-DD, HH:MM)",
        .summary = "last date",
        .value_kind = ValueKind::kWords,
        .words = {"today", "+1d"}}},
      {"date", 0, "DATE", "one date", store, {.value_kind = ValueKind::kFile}},
      {"tz",
       0,
       "ZONE",
       "a zone",
       store,
       {.value_word = "zone name", .value_kind = ValueKind::kZone}},
      {"angle", 0, "ANGLE",
       "the sky's angle_in *degrees* below the horizon, wrapped where the manual's lines would "
       "pass seventy-two columns",
       store},
  };
}

TEST(CliDocs, TextsOfASmallTable) {
  const std::vector<OptionRow> rows = fixture_rows();
  ASSERT_EQ(option_docs_fault(rows), "");
  // Without a manual text of its own, an entry is made from the help: first letter raised, full
  // stop added, "_" and "*" escaped, long lines wrapped. A written manual text keeps its markup,
  // as "*both*" shows. The value's name is put in lower case unless value_word replaces it, so
  // ZONE becomes "zone name".
  EXPECT_EQ(manual_options_text(rows),
            "*-h*, *--help*\n"
            "\tThis help.\n"
            "\n"
            "*--from* _date_, *--to* _date_\n"
            "\tA range, *both* included.\n"
            "\tSecond line.\n"
            "\n"
            "*--date* _date_\n"
            "\tOne date.\n"
            "\n"
            "*--tz* _zone name_\n"
            "\tA zone.\n"
            "\n"
            "*--angle* _angle_\n"
            "\tThe sky's angle\\_in \\*degrees\\* below the horizon, wrapped where the\n"
            "\tmanual's lines would pass seventy-two columns.\n");
  EXPECT_EQ(bash_options_text(rows), "_varnel_options='--help --from --to --date --tz --angle'\n");
  // Options of one kind share a line. The zone option counts as words here, an option with no kind
  // set is "free", and the flag --help is left out because no value follows it.
  EXPECT_EQ(bash_value_kinds_text(rows),
            "--from | --to | --tz) echo words ;;\n"
            "--date) echo file ;;\n"
            "--angle) echo free ;;\n");
  // --from and --to share a case because their word lists are equal. --date and --angle have no
  // words to offer and so have no line.
  EXPECT_EQ(bash_values_text(rows),
            "--from | --to) printf '%s\\n' today +1d ;;\n"
            "--tz) _varnel_zones ;;\n");
  // ends_run becomes the exclusion "(- *)", and excludes becomes "(--date)". The summary falls
  // back to the help where none is written, as for --date. Brackets in a summary and the colon in
  // "HH:MM" are escaped because they are separators in an _arguments entry, and an apostrophe
  // closes the quote, adds a quoted one and opens it again. The last entry has no continuation
  // backslash.
  EXPECT_EQ(zsh_arguments_text(rows),
            "'(- *)'{-h,--help}'[show it]' \\\n"
            "'(--date)--from=[first \\[date\\]]:date:(today +1d)' \\\n"
            "'--to=[last date]:date (YYYY-MM-DD, HH\\:MM):(today +1d)' \\\n"
            "'--date=[one date]:date:_files' \\\n"
            "'--tz=[a zone]:zone name:_varnel_zones' \\\n"
            "'--angle=[the sky'\\''s angle_in *degrees* below the horizon, wrapped where the "
            "manual'\\''s lines would pass seventy-two columns]:angle:'\n");
}

TEST(CliDocs, TablesThatCannotBeDescribed) {
  struct Case {
    const char* what;
    // Changes one thing in a sound table, so the fault reported can come only from that change.
    void (*spoil)(std::vector<OptionRow>&);
    const char* fault;
  };
  const std::vector<Case> cases = {
      {"the last row shares the next entry",
       [](std::vector<OptionRow>& rows) { rows.back().docs.manual_with_next = true; },
       "--angle shares the manual entry of the next option, and none follows"},
      {"a shared entry has its own text too",
       [](std::vector<OptionRow>& rows) { rows[1].docs.manual = "From."; },
       "--from has a manual entry of its own and shares the next one"},
      {"words for a flag", [](std::vector<OptionRow>& rows) { rows[0].docs.words = {"x"}; },
       "--help takes no value but its docs describe one"},
      {"words without their kind", [](std::vector<OptionRow>& rows) { rows[3].docs.words = {"x"}; },
       "--date: words are offered exactly for a value of words"},
      {"a kind of words without words",
       [](std::vector<OptionRow>& rows) { rows[2].docs.words.clear(); },
       "--to: words are offered exactly for a value of words"},
      {"a word a shell would split",
       [](std::vector<OptionRow>& rows) { rows[2].docs.words = {"next week"}; },
       "--to: the word 'next week' needs quoting in a shell"},
      {"an excluded option that is not there",
       [](std::vector<OptionRow>& rows) { rows[1].docs.excludes = {"dates"}; },
       "--from excludes 'dates', which is no other option"},
      {"a short option with a value",
       [](std::vector<OptionRow>& rows) { rows[3].short_name = 'd'; },
       "--date: a short option with a value is not described"},
  };
  for (const Case& c : cases) {
    // Each case starts from new rows, so one case's damage does not reach the next.
    std::vector<OptionRow> rows = fixture_rows();
    c.spoil(rows);
    EXPECT_EQ(option_docs_fault(rows), c.fault) << c.what;
    std::string out = "untouched";
    // The template itself is valid here, so the table's fault is what comes back, and the output
    // must stay as it was rather than be left half filled.
    EXPECT_EQ(fill_option_template("x\n@VARNEL_BASH_OPTIONS@\n", rows, out), c.fault) << c.what;
    EXPECT_EQ(out, "untouched") << c.what;
  }
}

TEST(CliDocs, TemplatesHaveTheirMarkerLinesReplaced) {
  const std::vector<OptionRow> rows = fixture_rows();
  std::string out;
  // Each line of the text takes the marker's indent; the other lines stay.
  ASSERT_EQ(fill_option_template("case $1 in\n"
                                 "    @VARNEL_BASH_VALUES@\n"
                                 "esac\n"
                                 "# @ alone, and @VARNEL mentioned\n",
                                 rows, out),
            "");
  // The marker stood after four spaces and its text has two lines, so both get the four spaces.
  // "@VARNEL" in the last line has no underscore and name after it, so that line is copied as it
  // is.
  EXPECT_EQ(out,
            "case $1 in\n"
            "    --from | --to) printf '%s\\n' today +1d ;;\n"
            "    --tz) _varnel_zones ;;\n"
            "esac\n"
            "# @ alone, and @VARNEL mentioned\n");
  struct Case {
    const char* text;
    const char* fault;
  };
  // The first marker lacks the final S of a known name, and the second is a known one with text
  // before it on its line. The last two templates have nothing to replace, which counts as a fault
  // and not as a plain copy.
  for (const Case& c : std::vector<Case>{
           {"a\n@VARNEL_BASH_OPTION@\n",
            "line '@VARNEL_BASH_OPTION@' holds no marker alone, or "
            "an unknown one"},
           {"x=@VARNEL_BASH_OPTIONS@\n",
            "line 'x=@VARNEL_BASH_OPTIONS@' holds no marker alone, "
            "or an unknown one"},
           {"no marker here\n", "the template holds no marker"},
           {"", "the template holds no marker"},
       }) {
    EXPECT_EQ(fill_option_template(c.text, rows, out), c.fault) << c.text;
  }
}

}  // namespace
}  // namespace varnel
