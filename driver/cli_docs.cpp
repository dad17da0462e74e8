/*
 * Turns the rows of the option table into manual entries and shell completion code, and sets these
 * texts into a template. fill_option_template drives the work: it has option_docs_fault check the
 * rows, then walks the template line by line and calls one maker for each marker line. The makers
 * keep no state between calls and follow the order of the rows, so reordering the table reorders
 * the output. They do not check the rows again: words go into shell code without quotes, which
 * holds only for rows that option_docs_fault has passed.
 */
#include "driver/cli_docs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <vector>

namespace varnel {
namespace {

// The width the manual's fallback text is wrapped to, after its tab.
constexpr std::size_t kManualColumns = 72;

bool has_value(const OptionRow& row) { return !row.value_name.empty(); }

std::string long_name(const OptionRow& row) { return "--" + std::string(row.name); }

// The value's name in the manual and zsh: the docs' word, else the help's
// name in lower case ("DATE" is "date").
std::string value_word(const OptionRow& row) {
  if (!row.docs.value_word.empty()) return std::string(row.docs.value_word);
  std::string word(row.value_name);
  // The lambda takes unsigned char because tolower is undefined for a negative char.
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return word;
}

// A word both shells read as itself without quotes.
bool plain_word(std::string_view word) {
  // An empty word is refused too: without quotes it would vanish from a shell's word list.
  return !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) {
    return std::isalnum(c) != 0 ||
           std::string_view("+-./_").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

std::string joined(const std::vector<std::string>& words, std::string_view separator) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += separator;
    text += word;
  }
  return text;
}

// The help text as a manual entry, for a row without one: a sentence in
// scdoc (its marks escaped), wrapped within kManualColumns.
std::string manual_from_help(std::string_view help) {
  std::string sentence(help);
  if (!sentence.empty()) sentence[0] = static_cast<char>(std::toupper(sentence[0]));
  if (!sentence.empty() && sentence.back() != '.') sentence += '.';
  std::string text;
  std::size_t column = 0;
  std::size_t start = 0;
  while (start < sentence.size()) {
    std::size_t blank = sentence.find(' ', start);
    if (blank == std::string::npos) blank = sentence.size();
    std::string word;
    for (char c : sentence.substr(start, blank - start)) {
      if (c == '\\' || c == '*' || c == '_') word += '\\';
      word += c;
    }
    start = blank + 1;
    // A line may not start with what scdoc reads as a list.
    const bool may_start_line = word != "-" && word != "+" && word[0] != '.';
    // The sum is the line so far, one blank and the word with its escapes. At column 66 a word of
    // 5 still fits (72) and one of 6 starts a new line. A word that may not start a line stays on
    // the current one, even past the limit.
    if (column > 0 && column + 1 + word.size() > kManualColumns && may_start_line) {
      text += '\n';
      column = 0;
    } else if (column > 0) {
      text += ' ';
      ++column;
    }
    text += word;
    column += word.size();
  }
  return text;
}

// A flag gives "*-h*, *--help*", an option with a value "*--date* _date_".
std::string manual_heading(const OptionRow& row) {
  // Appended piece by piece: g++ 12 at -O2 reads "*" + a temporary string
  // as an overlapping copy (-Wrestrict).
  std::string heading;
  if (row.short_name != 0) {
    heading += "*-";
    heading += row.short_name;
    heading += "*, ";
  }
  heading += "*";
  heading += long_name(row);
  heading += "*";
  if (has_value(row)) {
    heading += " _";
    heading += value_word(row);
    heading += "_";
  }
  return heading;
}

// Text inside single quotes of the shell.
std::string single_quoted_body(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\'') {
      // Single quotes have no escape inside them, so the quote is closed, an escaped one is
      // written and a new one opened: it's becomes it'\''s.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out;
}

// Text for _arguments, with the characters given escaped by a backslash.
std::string zsh_escaped(std::string_view text, std::string_view special) {
  std::string out;
  for (char c : text) {
    // The backslash is escaped whatever special holds, or it would act on the character after it.
    if (c == '\\' || special.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// What bash's _varnel_value_kind says of a value (a zone's names are
// printed by _varnel_values too).
std::string_view bash_kind(ValueKind kind) {
  switch (kind) {
    case ValueKind::kFile:
      return "file";
    case ValueKind::kWords:
    case ValueKind::kZone:
      return "words";
    case ValueKind::kWordList:
      return "list";
    case ValueKind::kFree:
      break;
  }
  return "free";
}

// Case arms "--a | --b) action ;;": the rows of the same action in one arm,
// the arms in the order of their first row.
std::string case_arms(std::span<const OptionRow> rows,
                      const std::function<std::string(const OptionRow&)>& action) {
  // A vector searched in sequence keeps the arms in the order of their first row, which a map
  // would not.
  std::vector<std::pair<std::string, std::vector<std::string>>> arms;
  for (const OptionRow& row : rows) {
    const std::string text = action(row);
    if (text.empty()) continue;
    auto arm = std::find_if(arms.begin(), arms.end(),
                            [&text](const auto& entry) { return entry.first == text; });
    if (arm == arms.end()) {
      arms.push_back({text, {}});
      // push_back may move the elements, so the iterator is taken anew.
      arm = arms.end() - 1;
    }
    arm->second.push_back(long_name(row));
  }
  std::string out;
  // The three date options print the same words and so share the arm "--date | --from | --to)
  // printf '%s\n' today tomorrow yesterday ;;".
  for (const auto& [text, options] : arms) out += joined(options, " | ") + ") " + text + " ;;\n";
  return out;
}

}  // namespace

// Stops at the first fault in table order. An empty table counts as sound.
std::string option_docs_fault(std::span<const OptionRow> rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const OptionRow& row = rows[i];
    const OptionDocs& docs = row.docs;
    const std::string option = long_name(row);
    // zsh_arguments_text writes a row with a short name as {-h,--help}, without the "=" that
    // introduces a value.
    if (row.short_name != 0 && has_value(row)) {
      return option + ": a short option with a value is not described";
    }
    // manual_options_text holds such a heading back for the following row; after the last row it
    // would be lost.
    if (docs.manual_with_next && i + 1 == rows.size()) {
      return option + " shares the manual entry of the next option, and none follows";
    }
    if (docs.manual_with_next && !docs.manual.empty()) {
      return option + " has a manual entry of its own and shares the next one";
    }
    if (!has_value(row) && (docs.value_kind != ValueKind::kFree || !docs.words.empty() ||
                            !docs.value_word.empty() || !docs.value_forms.empty())) {
      return option + " takes no value but its docs describe one";
    }
    const bool offers_words =
        docs.value_kind == ValueKind::kWords || docs.value_kind == ValueKind::kWordList;
    // Equal in both bad cases: words are wanted and the list is empty (true == true), or none are
    // wanted and some are given (false == false).
    if (offers_words == docs.words.empty()) {
      return option + ": words are offered exactly for a value of words";
    }
    for (const std::string& word : docs.words) {
      if (!plain_word(word)) return option + ": the word '" + word + "' needs quoting in a shell";
    }
    if (docs.summary.find('\n') != std::string::npos || row.help.find('\n') != std::string::npos) {
      return option + ": the help and the summary are one line each";
    }
    for (std::string_view excluded : docs.excludes) {
      // Names stand in excludes without their dashes. The relation is checked one way: a row may
      // exclude another that does not exclude it back.
      const bool known = std::any_of(rows.begin(), rows.end(),
                                     [excluded](const OptionRow& r) { return r.name == excluded; });
      if (!known || excluded == row.name) {
        return option + " excludes '" + std::string(excluded) + "', which is no other option";
      }
    }
  }
  return {};
}

// Headings pile up while rows share the next entry and are written once a row brings the text:
// --from and --to give "*--from* _date_, *--to* _date_" above the text of --to.
std::string manual_options_text(std::span<const OptionRow> rows) {
  std::string out;
  std::string headings;
  for (const OptionRow& row : rows) {
    if (!headings.empty()) headings += ", ";
    headings += manual_heading(row);
    if (row.docs.manual_with_next) continue;
    const std::string text = row.docs.manual.empty() ? manual_from_help(row.help) : row.docs.manual;
    if (!out.empty()) out += "\n";
    out += headings + "\n";
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      // An empty line parts two paragraphs of the entry; it carries no tab.
      if (end > start) out += '\t';
      out.append(text, start, end - start);
      out += '\n';
      start = end + 1;
    }
    headings.clear();
  }
  return out;
}

std::string bash_options_text(std::span<const OptionRow> rows) {
  constexpr std::size_t kColumns = 80;
  std::string out = "_varnel_options='";
  // The opening "_varnel_options='" already takes 17 columns of the first line.
  std::size_t column = out.size();
  bool first = true;
  for (const OptionRow& row : rows) {
    const std::string option = long_name(row);
    // The last + 1 keeps room for the closing quote, since the word may turn out to be the last.
    // The line break stands between two names in place of the blank.
    if (!first && column + 1 + option.size() + 1 > kColumns) {
      out += '\n';
      column = 0;
    } else if (!first) {
      out += ' ';
      ++column;
    }
    out += option;
    column += option.size();
    first = false;
  }
  return out + "'\n";
}

std::string bash_value_kinds_text(std::span<const OptionRow> rows) {
  return case_arms(rows, [](const OptionRow& row) {
    // The empty text for a flag makes case_arms leave the row out.
    return has_value(row) ? "echo " + std::string(bash_kind(row.docs.value_kind)) : std::string();
  });
}

std::string bash_values_text(std::span<const OptionRow> rows) {
  return case_arms(rows, [](const OptionRow& row) {
    switch (row.docs.value_kind) {
      case ValueKind::kWords:
      case ValueKind::kWordList:
        // printf repeats its format for every argument, so the words come out one a line.
        return "printf '%s\\n' " + joined(row.docs.words, " ");
      case ValueKind::kZone:
        return std::string("_varnel_zones");
      case ValueKind::kFile:
      case ValueKind::kFree:
        break;
    }
    return std::string();
  });
}

// A specification is the exclusions, the option, the summary in brackets, then the message and the
// action between colons, as in '(--from --to)--date=[one date]:date (YYYY-MM-DD, MM-DD-YYYY,
// today, +Nd, -Nd):(today tomorrow yesterday)'.
std::string zsh_arguments_text(std::span<const OptionRow> rows) {
  std::vector<std::string> specs;
  for (const OptionRow& row : rows) {
    const OptionDocs& docs = row.docs;
    std::string excluded;
    if (docs.ends_run) {
      // For _arguments this list means all other options and all arguments, so nothing more is
      // offered after --help or --version.
      excluded = "(- *)";
    } else if (!docs.excludes.empty()) {
      std::vector<std::string> names;
      for (std::string_view name : docs.excludes) names.push_back("--" + std::string(name));
      excluded = "(" + joined(names, " ") + ")";
    }
    const std::string summary = docs.summary.empty() ? row.help : docs.summary;
    std::string rest = "[";
    rest += zsh_escaped(summary, "[]");
    rest += "]";
    if (has_value(row)) {
      std::string message = value_word(row);
      if (!docs.value_forms.empty()) message += " " + std::string(docs.value_forms);
      // _arguments splits at colons, hence their escape in the message. The closing colon stays
      // even for a free value, whose action is then empty.
      rest += ":" + zsh_escaped(message, ":") + ":";
      switch (docs.value_kind) {
        case ValueKind::kWords:
          rest += "(" + joined(docs.words, " ") + ")";
          break;
        case ValueKind::kWordList:
          rest += "_sequence compadd - " + joined(docs.words, " ");
          break;
        case ValueKind::kFile:
          rest += "_files";
          break;
        case ValueKind::kZone:
          rest += "_varnel_zones";
          break;
        case ValueKind::kFree:
          break;
      }
    }
    const std::string equals = has_value(row) ? "=" : "";
    std::string spec;
    if (row.short_name != 0) {
      if (!excluded.empty()) spec += "'" + single_quoted_body(excluded) + "'";
      // The braces stand outside the quotes so that zsh expands them into two specifications: '(-
      // *)'{-h,--help}'[show the options and exit]'.
      spec += std::string("{-") + row.short_name + "," + long_name(row) + "}'" +
              single_quoted_body(rest) + "'";
    } else {
      spec = "'" + single_quoted_body(excluded + long_name(row) + equals + rest) + "'";
    }
    specs.push_back(spec);
  }
  return joined(specs, " \\\n") + "\n";
}

// out is assigned at the very end, so on a fault the caller's text is unchanged.
std::string fill_option_template(std::string_view template_text, std::span<const OptionRow> rows,
                                 std::string& out) {
  if (std::string fault = option_docs_fault(rows); !fault.empty()) return fault;
  using Maker = std::string (*)(std::span<const OptionRow>);
  constexpr std::array<std::pair<std::string_view, Maker>, 5> kMarkers = {{
      {"@VARNEL_MANUAL_OPTIONS@", manual_options_text},
      {"@VARNEL_BASH_OPTIONS@", bash_options_text},
      {"@VARNEL_BASH_VALUE_KINDS@", bash_value_kinds_text},
      {"@VARNEL_BASH_VALUES@", bash_values_text},
      {"@VARNEL_ZSH_ARGUMENTS@", zsh_arguments_text},
  }};
  std::string filled;
  bool replaced = false;
  std::size_t start = 0;
  while (start < template_text.size()) {
    std::size_t end = template_text.find('\n', start);
    if (end == std::string_view::npos) end = template_text.size();
    const std::string_view line = template_text.substr(start, end - start);
    start = end + 1;
    const std::size_t indent = line.find_first_not_of(" \t");
    const std::string_view marker = indent == std::string_view::npos ? "" : line.substr(indent);
    // The prefix anywhere in a line marks it as meant for replacement. With other text or trailing
    // blanks beside the marker, the exact comparison below fails and the template is refused
    // instead of the marker slipping into the output.
    if (marker.find("@VARNEL_") == std::string_view::npos) {
      filled.append(line).append("\n");
      continue;
    }
    const auto* known = std::find_if(kMarkers.begin(), kMarkers.end(),
                                     [marker](const auto& entry) { return entry.first == marker; });
    if (known == kMarkers.end()) {
      return "line '" + std::string(line) + "' holds no marker alone, or an unknown one";
    }
    const std::string text = known->second(rows);
    std::size_t from = 0;
    while (from < text.size()) {
      std::size_t to = text.find('\n', from);
      if (to == std::string::npos) to = text.size();
      // Empty lines get no indent, so the blank lines between manual entries carry no trailing
      // blanks.
      if (to > from) filled.append(line.substr(0, indent));
      filled.append(text, from, to - from).append("\n");
      from = to + 1;
    }
    replaced = true;
  }
  if (!replaced) return "the template holds no marker";
  out = std::move(filled);
  return {};
}

}  // namespace varnel
