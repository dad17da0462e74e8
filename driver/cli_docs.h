#pragma once
// The texts the build makes from the option table (cli_options.h): the
// entries of the manual page's OPTIONS section and the option and value
// lists of the bash and zsh completions. The hand-written rest of each file
// is a template whose marker lines (@VARNEL_...@) are replaced by these
// texts, so an option is described in one place, its row.

#include <span>
#include <string>
#include <string_view>

#include "driver/cli_options.h"

namespace varnel {

// What is wrong with the rows' docs for making the texts below (an entry
// shared with a row that does not follow, words a shell would have to
// quote, an excluded option that is not in the rows ...); empty when sound.
std::string option_docs_fault(std::span<const OptionRow> rows);

// The manual's OPTIONS entries in scdoc: the option (with its value),
// then its text indented by a tab; the entries separated by blank lines.
std::string manual_options_text(std::span<const OptionRow> rows);

// bash: the line that sets _varnel_options to every option.
std::string bash_options_text(std::span<const OptionRow> rows);
// bash: the case arms that echo what an option's value is: file, words
// (listed by the arms below) or free (nothing to offer).
std::string bash_value_kinds_text(std::span<const OptionRow> rows);
// bash: the case arms that print the words offered for an option's value.
std::string bash_values_text(std::span<const OptionRow> rows);

// zsh: the option specifications of _arguments, one a line, each but the
// last continued with " \".
std::string zsh_arguments_text(std::span<const OptionRow> rows);

// The template with each marker line (blanks, @VARNEL_NAME@, nothing else)
// replaced by the text of that name, every line of it indented as the
// marker was. Sets out and returns an empty text on success, else the fault
// (rows unsound, an unknown marker, a template without any).
std::string fill_option_template(std::string_view template_text, std::span<const OptionRow> rows,
                                 std::string& out);

}  // namespace varnel
