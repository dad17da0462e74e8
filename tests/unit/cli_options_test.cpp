// The long options: values read, faults named, the combinations refused.

#include "driver/cli_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace varnel {
namespace {

// Takes the vector by value so that a test can write the words as a braced list. The vector holds
// borrowed pointers, so a std::string behind one has to outlive the call.
CliParse parse(std::vector<const char*> args) { return parse_cli(args); }

// One matching word anywhere in the list is enough: "/L" stands before the long option in the
// first case and before "-V" in the third.
TEST(CliOptions, LongOptionOrHelpOrVersionSelectsTheCommandLineForScripts) {
  EXPECT_TRUE(has_script_option(std::vector<const char*>{"/L", "--date", "today"}));
  EXPECT_TRUE(has_script_option(std::vector<const char*>{"-h"}));
  EXPECT_TRUE(has_script_option(std::vector<const char*>{"/L", "-V"}));
  // Only the exact GNU words: the classic reader keeps every other one.
  for (const char* word : {"-H", "/h", "/H", "-v", "/V", "-hV", "-help", "h"}) {
    EXPECT_FALSE(has_script_option(std::vector<const char*>{word})) << word;
  }
  // A single dash does not make a long option: "-P" and "-12" are left to the classic reader just
  // as "/N" is.
  EXPECT_FALSE(has_script_option(std::vector<const char*>{"/N", "-P", "-12"}));
}

// Help and version are complete requests by themselves, with no date or site beside them. Short
// letters may share one dash, so "-hV" has to set both flags, and "-V" is still read after a long
// option and its value.
TEST(CliOptions, ShortHelpAndVersion) {
  EXPECT_TRUE(parse({"-h"}).options.help);
  EXPECT_TRUE(parse({"-V"}).options.version);
  const CliParse both = parse({"-hV"});
  EXPECT_TRUE(both.options.help && both.options.version) << both.error;
  EXPECT_TRUE(parse({"--date", "today", "-V"}).options.version);
}

// Mixes the two ways of giving a value, "--to=2027-03-31" in one word and "--from" with the value
// in the next, and the two orders of writing a date, so that one run covers each of them.
TEST(CliOptions, ReadsEveryOption) {
  const CliParse p = parse({"--from", "03-01-2027", "--to=2027-03-31", "--format", "csv",
                            "--output", "out.csv", "--lat", "40:42:46N", "--lon", "-74.006", "--tz",
                            "America/New_York", "--twilight", "nautical"});
  // Stops here on a fault, because the checks below dereference optionals that a refused command
  // line need not have filled.
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.options.from->date, (CalendarDate{2027, 3, 1}));
  EXPECT_EQ(p.options.to->date, (CalendarDate{2027, 3, 31}));
  EXPECT_EQ(p.options.format, ExportFormat::kCsv);
  EXPECT_EQ(*p.options.output, "out.csv");
  // 40:42:46N is 40 + 42/60 + 46/3600, about 40.7128 degrees. The tolerance leaves room for the
  // parser to add the parts in another order than this expression does.
  EXPECT_NEAR(*p.options.latitude, 40 + 42 / 60.0 + 46 / 3600.0, 1e-12);
  // The value starts with a dash and must still be taken as the value of --lon, not as a cluster
  // of short options.
  EXPECT_DOUBLE_EQ(*p.options.longitude, -74.006);
  EXPECT_EQ(*p.options.zone, "America/New_York");
  // The name is stored as its angle in whole degrees: nautical becomes 12.
  EXPECT_EQ(*p.options.twilight, 12);
}

// Walks the program's own table of formats, so a row added there is tested without a change here.
// Each row is tried with and without --chart, since a format may be valid for only one of the two.
TEST(CliOptions, EveryFormatOfTheListIsReadWhereItWrites) {
  for (const ExportFormatName& format : kExportFormats) {
    // args keeps a pointer into this string, so the string has to live until parse has returned.
    const std::string name(format.name);
    for (const bool chart : {false, true}) {
      std::vector<const char*> args = {"--format", name.c_str()};
      if (chart) args.push_back("--chart");
      const CliParse p = parse(args);
      // The table's flag for the kind of output is the expected verdict, so a format that cannot
      // write that output must be refused, not merely ignored.
      EXPECT_EQ(p.ok(), chart ? format.for_chart : format.for_dates) << name << " " << p.error;
      if (p.ok()) {
        EXPECT_EQ(p.options.format, format.format) << name;
      }
    }
  }
}

TEST(CliOptions, DatesInBothFormsAndRelativeToToday) {
  struct Case {
    const char* text;
    bool ok;
    CalendarDate date;
  };
  // The limits 1800-01-01 and 2200-12-31 are themselves accepted, and the day beyond each is
  // refused. 2000 is a leap year because 400 divides it, while 1900 is not. The fields have fixed
  // widths, so "2027-3-14" fails; "+027-03-14" has the right length, which shows that each place
  // must also hold a digit.
  for (const Case& c : std::vector<Case>{{"2027-03-14", true, {2027, 3, 14}},
                                         {"03-14-2027", true, {2027, 3, 14}},
                                         {"1800-01-01", true, {1800, 1, 1}},
                                         {"2200-12-31", true, {2200, 12, 31}},
                                         {"2000-02-29", true, {2000, 2, 29}},
                                         {"1900-02-29", false, {}},
                                         {"2027-02-30", false, {}},
                                         {"1799-12-31", false, {}},
                                         {"2201-01-01", false, {}},
                                         {"2027-3-14", false, {}},
                                         {"2027-03-14x", false, {}},
                                         {"+027-03-14", false, {}},
                                         {"", false, {}}}) {
    // A fresh result for each case, so a value left by an earlier row cannot make a later one
    // pass.
    DateArgument date;
    const std::string error = parse_date_argument(c.text, date);
    EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
    if (c.ok) {
      EXPECT_FALSE(date.relative()) << c.text;
      EXPECT_EQ(date.date, c.date) << c.text;
    }
  }
  struct Relative {
    const char* text;
    std::optional<std::int32_t> days;  // nullopt: refused
  };
  // A count needs its sign, one to six digits and the letter d: "+999999d" is read, the seven
  // digits of "+1234567d" are not, and neither is "7d". The words are matched in lower case only,
  // so "Tomorrow" is refused.
  for (const Relative& c : std::vector<Relative>{{"today", 0},
                                                 {"tomorrow", 1},
                                                 {"yesterday", -1},
                                                 {"+1d", 1},
                                                 {"-7d", -7},
                                                 {"+0d", 0},
                                                 {"+999999d", 999999},
                                                 {"+1234567d", std::nullopt},
                                                 {"7d", std::nullopt},
                                                 {"+d", std::nullopt},
                                                 {"+1.5d", std::nullopt},
                                                 {"+-1d", std::nullopt},
                                                 {"+1w", std::nullopt},
                                                 {"Tomorrow", std::nullopt}}) {
    DateArgument date;
    const std::string error = parse_date_argument(c.text, date);
    EXPECT_EQ(error.empty(), c.days.has_value()) << c.text << ": " << error;
    if (c.days) {
      EXPECT_EQ(date.days_from_today, c.days) << c.text;
    }
  }
}

// Reading and resolving are separate steps: parse_date_argument keeps only the distance from
// today, and resolve_date turns it into a date once today is known. Passing today in keeps the
// cases independent of the machine's clock.
TEST(CliOptions, RelativeDatesCountFromToday) {
  const CalendarDate today{2027, 3, 1};
  struct Case {
    const char* text;
    CalendarDate today;
    std::optional<CalendarDate> date;  // nullopt: outside the limits
  };
  // The counts cross a leap day. From 2027-03-01, 365 days end on 2028-02-29, one day short of the
  // same date a year later. From 2028-03-01, 60 days back are the 29 of February and the 31 of
  // January, which gives 2028-01-01. A full date ignores today, even a today outside the limits.
  for (const Case& c : std::vector<Case>{
           {"today", today, today},
           {"yesterday", today, CalendarDate{2027, 2, 28}},
           {"tomorrow", {2026, 12, 31}, CalendarDate{2027, 1, 1}},
           {"+365d", today, CalendarDate{2028, 2, 29}},
           {"-60d", {2028, 3, 1}, CalendarDate{2028, 1, 1}},
           {"2027-03-14", {2201, 1, 1}, CalendarDate{2027, 3, 14}},
           {"yesterday", {1800, 1, 1}, std::nullopt},
           {"tomorrow", {2200, 12, 31}, std::nullopt},
           // A clock outside the limits: a date counted back into them is fine.
           {"yesterday", {2201, 1, 1}, CalendarDate{2200, 12, 31}},
           {"today", {2201, 6, 1}, std::nullopt},
           {"-999999d", today, std::nullopt},
       }) {
    DateArgument argument;
    // Each text must be readable, "-999999d" included: the range of a relative date can be judged
    // only in resolve_date.
    ASSERT_EQ(parse_date_argument(c.text, argument), "") << c.text;
    CalendarDate out;
    const std::string error = resolve_date(argument, c.today, out);
    EXPECT_EQ(error.empty(), c.date.has_value()) << c.text << ": " << error;
    if (c.date) {
      EXPECT_EQ(out, *c.date) << c.text;
    } else {
      // rfind with position 0 tests only the start of the message, so the wording after the limits
      // is left open.
      EXPECT_EQ(error.rfind(std::string("'") + c.text + "' is outside 1800-01-01 .. 2200-12-31", 0),
                0u)
          << error;
    }
  }
}

TEST(CliOptions, AnglesSignedOrWithSuffix) {
  struct Case {
    const char* text;
    bool latitude;
    bool ok;
    double value;
  };
  // A suffix S or W makes the angle negative, and a minus sign that agrees with it does not negate
  // again: "-33:52s" is about -33.8667, the same as "33:52S". In "0:0:36W" the degrees are zero,
  // so the sign has to act on the whole sum, 36/3600 = 0.01, to give -0.01. Minutes stay below 60,
  // and a fraction may stand only in the last part. "1e2" and "nan" are refused although the C
  // library's number readers accept them.
  for (const Case& c :
       std::vector<Case>{{"51.4772", true, true, 51.4772},
                         {"-33.87", true, true, -33.87},
                         {"33:52S", true, true, -(33 + 52 / 60.0)},
                         {"-33:52s", true, true, -(33 + 52 / 60.0)},
                         {"+33:52N", true, true, 33 + 52 / 60.0},
                         {"0:0:36W", false, true, -0.01},
                         {"151:12:30.5E", false, true, 151 + 12 / 60.0 + 30.5 / 3600},
                         {"90", true, true, 90},
                         {"180W", false, true, -180},
                         {"-33:52N", true, false, 0},  // sign and suffix disagree
                         {"+74W", false, false, 0},
                         {"40E", true, false, 0},  // a longitude's suffix on a latitude
                         {"90.0001", true, false, 0},
                         {"181", false, false, 0},
                         {"40:60", true, false, 0},
                         {"40.5:30", true, false, 0},
                         {"40:30:20:10", true, false, 0},
                         {"1e2", true, false, 0},
                         {"nan", true, false, 0},
                         {"", true, false, 0},
                         {"N", true, false, 0}}) {
    double value = 0;
    const std::string error = parse_angle(c.text, c.latitude, value);
    EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
    // The value is compared only after success; nothing is promised about it when the text is
    // refused.
    if (c.ok) {
      EXPECT_NEAR(value, c.value, 1e-12) << c.text;
    }
  }
}

TEST(CliOptions, TwilightAngles) {
  // Besides the three names, whole degrees from 5 to 25 are read, both ends included.
  for (const auto& [text, angle] : std::vector<std::pair<const char*, int>>{
           {"civil", 6}, {"nautical", 12}, {"astronomical", 18}, {"5", 5}, {"25", 25}}) {
    std::int16_t out = 0;
    EXPECT_EQ(parse_twilight(text, out), "") << text;
    EXPECT_EQ(out, angle) << text;
  }
  // Just outside each end, a fraction, a sign, and a word that names an event for --next but no
  // twilight angle.
  for (const char* text : {"4", "26", "12.5", "-6", "dusk", ""}) {
    std::int16_t out = 0;
    EXPECT_NE(parse_twilight(text, out), "") << text;
  }
}

// Compares whole messages, so the wording, the order of the checks and the option named are all
// fixed here. A fault must name the option in full even when the user typed a prefix.
TEST(CliOptions, FaultsNameTheOption) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  // Some rows fix which fault wins. In "-hNP" the h is known, so N is the first letter reported;
  // with --poll and --exit-status satisfied, --run-missed is still refused for want of --wait. Two
  // relative dates are put in order without knowing today: "+3d" is after "+2d" on any day. After
  // "--" the word "--poll" is a plain argument, not an option.
  for (const Case& c : std::vector<Case>{
           // A unique prefix names the option.
           {{"--dat", "2027-03-14x"},
            "--date: '2027-03-14x' is not a date (YYYY-MM-DD, MM-DD-YYYY, today, tomorrow, "
            "yesterday, +Nd or -Nd)"},
           {{"--nope"}, "unknown option '--nope' (see --help)"},
           {{"--nope=3"}, "unknown option '--nope' (see --help)"},
           {{"--date"}, "--date needs a value"},
           {{"--date", "today", "--da"}, "--date needs a value"},
           {{"--help=yes"}, "--help takes no value"},
           {{"--hel=foo"}, "--help takes no value"},
           {{"--poll", "--exit=2"}, "--exit-status takes no value"},
           {{"--t", "x"}, "ambiguous option '--t': --to, --tz or --twilight?"},
           {{"--lat", "0", "--lo", "0", "--ne=x"},
            "--next: 'x' is not an event (sunrise, "
            "sunset, dawn, dusk, moonrise, moonset, "
            "darkness-start, darkness-end)"},
           // A short option the program does not have, alone or in a cluster.
           {{"--date", "today", "-x"}, "unknown option '-x' (see --help)"},
           {{"--date", "today", "-NP"}, "unknown option '-N' in '-NP' (see --help)"},
           {{"-hNP"}, "unknown option '-N' in '-hNP' (see --help)"},
           {{"--date", "today", "-VP"}, "unknown option '-P' in '-VP' (see --help)"},
           {{"--poll", "--exit-status", "--run-missed"}, "--run-missed needs --wait"},
           {{"--exit-status"}, "--exit-status needs --poll"},
           {{"--next", "dusk", "--exit-status"}, "--exit-status needs --poll"},
           {{"--run-missed"}, "--run-missed needs --wait"},
           {{"--from", "tomorrow", "--to", "yesterday"},
            "--from 'tomorrow' is after --to 'yesterday'"},
           {{"--from", "+3d", "--to", "+2d"}, "--from '+3d' is after --to '+2d'"},
           {{"--format", "pdf"},
            "--format: 'pdf' is not a format (text, json, csv, ics, or svg with --chart)"},
           {{"--format", "svg"}, "--format svg needs --chart"},
           {{"--chart", "--format", "ics"}, "--chart is drawn as text or svg"},
           {{"--date", "today", "--from", "today", "--to", "today"},
            "--date cannot be combined with --from/--to"},
           {{"--to", "2027-01-01"}, "--to needs --from"},
           {{"--lat", "10"}, "--lat needs --lon"},
           {{"--from", "2027-02-01", "--to", "2027-01-31"},
            "--from 2027-02-01 is after --to 2027-01-31"},
           {{"--date", "today", "/N"},
            "unexpected argument '/N' (the switches /N /P ... cannot be mixed with long options)"},
           {{"--date", "today", "--", "--poll"},
            "unexpected argument '--poll' (the switches /N /P ... cannot be mixed with long "
            "options)"},
           {{"--output="}, "--output: the file name is empty"},
       }) {
    EXPECT_EQ(parse(c.args).error, c.error);
  }
}

// A refused command line must leave no state behind that changes the next parse in the same
// process.
TEST(CliOptions, ParsesAgainAfterAFault) {
  EXPECT_FALSE(parse({"--nope"}).ok());
  const CliParse p = parse({"--version"});
  EXPECT_TRUE(p.ok()) << p.error;
  EXPECT_TRUE(p.options.version);
}

// Every message of the command line shows a user's value as one quoted line:
// control bytes written out, a long value cut.
TEST(CliOptions, MessagesQuoteTheUsersValues) {
  // A line feed, an escape sequence that sets a terminal's title, a carriage return and then
  // 100000 letters: printed raw, the value could break the line or act on the terminal.
  const std::string hostile = std::string("x\n\x1b]0;title\x07\r") + std::string(100000, 'y');
  const char* value = hostile.c_str();
  // The same bytes as an option name and, below, as a cluster of short options, since an unknown
  // option is quoted in its message too. Both strings must outlive the argument lists, which point
  // into them.
  const std::string word = "--" + hostile;
  const std::string cluster = "-" + hostile;
  for (const std::vector<const char*>& args : std::vector<std::vector<const char*>>{
           {"--date", value},
           {"--from", value, "--to", "today"},
           {"--format", value},
           {"--lat", value, "--lon", "0"},
           {"--lon", value},
           {"--twilight", value},
           {"--next", value},
           {"--wait", value},
           {"--next", "dusk", "--offset", value},
           {"--date", "today", value},
           {word.c_str()},
           {"--date", "today", cluster.c_str()},
       }) {
    const CliParse p = parse(args);
    // Without a fault there would be no message, and the loop over its bytes would pass without
    // testing anything.
    ASSERT_FALSE(p.ok()) << args[0];
    for (char byte : p.error) {
      // The cast matters where char is signed: a byte of 0x80 or more would otherwise compare as
      // negative and be taken for a control byte.
      ASSERT_TRUE(static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7f) << p.error;
    }
    // The value alone is over 100000 bytes, so a message this short proves that it was cut.
    EXPECT_LT(p.error.size(), 240u) << p.error;
    // Each control byte appears as a backslash, an x and two hex digits. The "yyy" after them
    // shows that the cut falls behind the written-out bytes.
    EXPECT_NE(p.error.find("x\\x0a\\x1b]0;title\\x07\\x0dyyy"), std::string::npos) << p.error;
  }
}

TEST(CliOptions, HelpListsEveryOptionAndStatusWithinEightyColumns) {
  const std::string help = cli_help_text("varnel");
  for (const char* option :
       {"  -h, --help", "  -V, --version", "--date DATE", "--from DATE", "--to DATE",
        "--format FORMAT", "--output FILE", "--lat ANGLE", "--lon ANGLE", "--tz ZONE",
        "--twilight ANGLE", "--chart", "--next EVENT", "--wait EVENT", "--offset OFFSET",
        "--run-missed", "--poll", "--exit-status"}) {
    // The blank added to each entry makes sure that its last word ends there and is not just the
    // start of a longer one.
    EXPECT_NE(help.find(std::string(option) + " "), std::string::npos) << option;
  }
  std::size_t start = 0;
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    const std::string line = help.substr(start, end - start);
    // The newline is not part of the line, so the limit applies to the visible columns only.
    EXPECT_LE(line.size(), kHelpColumns) << line;
    EXPECT_EQ(line.find("e.g."), std::string::npos) << line;
    start = end + 1;
  }
  // Searches from the heading on, so a number elsewhere in the help cannot stand in for a missing
  // status. Without the heading, substr throws and the test fails.
  const std::string statuses = help.substr(help.find("\nExit status:\n"));
  for (const ExitStatusMeaning& status : kExitStatusMeanings) {
    const std::string number = std::to_string(static_cast<int>(status.status));
    // The number is padded to five columns, so a one-digit status is followed by four blanks. Only
    // the first ten characters of the meaning are compared, which leaves the help free to wrap a
    // longer one.
    EXPECT_NE(statuses.find("\n  " + number + std::string(5 - number.size(), ' ') +
                            std::string(status.meaning).substr(0, 10)),
              std::string::npos)
        << number;
  }
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

// --tz by itself still starts the screen program: the function takes the zone out and hands back
// the remaining words, in their order, for the classic switches.
TEST(CliOptions, ZoneAloneIsAScreenRun) {
  std::string zone;
  std::vector<const char*> rest;
  EXPECT_TRUE(screen_zone_argument(std::vector<const char*>{"/L", "--tz", "Europe/London", "/M"},
                                   zone, rest));
  EXPECT_EQ(zone, "Europe/London");
  EXPECT_EQ(rest, (std::vector<const char*>{"/L", "/M"}));
  EXPECT_TRUE(screen_zone_argument(std::vector<const char*>{"--tz=+05:45"}, zone, rest));
  EXPECT_EQ(zone, "+05:45");
  // rest still held "/L" and "/M" from the call before, so this also shows that each successful
  // call starts it afresh.
  EXPECT_TRUE(rest.empty());
  // Any other long option, a second --tz or a missing value: the command line for scripts.
  for (const std::vector<const char*>& args :
       {std::vector<const char*>{"--tz", "UTC", "--date", "today"},
        std::vector<const char*>{"--tz", "UTC", "--tz", "UTC"}, std::vector<const char*>{"--tz"},
        std::vector<const char*>{"--tz", "UTC", "-h"}, std::vector<const char*>{"-V", "--tz=UTC"},
        std::vector<const char*>{"/L"}}) {
    // The last list has no --tz at all, and that is refused as well: true means that a zone was
    // found and taken out.
    EXPECT_FALSE(screen_zone_argument(args, zone, rest)) << args.size();
  }
}

}  // namespace
}  // namespace varnel
