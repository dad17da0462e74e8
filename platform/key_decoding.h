#pragma once
// What a terminal sends, as the program's key strings (see keyboard.h).
// Pure functions, tested without a terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace varnel {

// ------------------------------------------------------------------ keys

// The key string of a key that the terminal library decoded itself, given
// its name as the library reports it ("KEY_F(1)", "KEY_UP", "KEY_NPAGE",
// "kLFT5" ...). "" for keys the program has no use for.
std::string key_string_for_name(std::string_view key_name);

// The key string of a typed character: Enter (CR or LF) is 13, Backspace
// (8 or 127) is 8, other ASCII is itself, other characters are their code
// page 437 code when the set has them. "" for anything else (NUL, the C1
// controls, characters the set lacks).
std::string key_string_for_char(char32_t ch);

// What an Esc means, given the characters that were waiting right behind it:
// Esc alone, Alt+1 ... Alt+9, Alt+0 (F1 ... F10), or an escape sequence the
// library did not know (decoded when it is a common one, else dropped, with
// key ""). consumed says how many of following belong to it; the rest are
// keys of their own.
struct EscapeKey {
  std::string key;
  std::size_t consumed = 0;
};
EscapeKey decode_escape(std::u32string_view following);

}  // namespace varnel
