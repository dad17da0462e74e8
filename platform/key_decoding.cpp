// Key decoding: what the terminal sends, as the program's key strings.

#include "platform/key_decoding.h"

#include <cstdint>
#include <optional>

#include "platform/keys.h"
#include "text/cp437.h"

namespace varnel {

namespace {

// The PC's scan code of Alt with a letter (the letter's key on the
// keyboard's rows: Q..P are 16-25, A..L 30-38, Z..M 44-50); 0 for others.
int alt_letter_scan_code(char32_t ch) {
  if (ch >= U'a' && ch <= U'z') ch = ch - U'a' + U'A';
  if (ch < U'A' || ch > U'Z') return 0;
  static constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr int kFirstCode[] = {16, 30, 44};
  for (int row = 0; row < 3; ++row) {
    const std::size_t at = kRows[row].find(static_cast<char>(ch));
    if (at != std::string_view::npos) return kFirstCode[row] + static_cast<int>(at);
  }
  return 0;
}

}  // namespace

std::string key_string_for_name(std::string_view key_name) {
  struct Named {
    std::string_view name;
    int scan_code;
  };
  static constexpr Named kNamed[] = {
      {"KEY_UP", kScanUp},       {"KEY_DOWN", kScanDown},     {"KEY_LEFT", kScanLeft},
      {"KEY_RIGHT", kScanRight}, {"KEY_HOME", kScanHome},     {"KEY_END", kScanEnd},
      {"KEY_PPAGE", kScanPgUp},  {"KEY_NPAGE", kScanPgDn},    {"KEY_IC", kScanIns},
      {"KEY_DC", kScanDel},      {"KEY_A1", kScanHome},       {"KEY_A3", kScanPgUp},
      {"KEY_C1", kScanEnd},      {"KEY_C3", kScanPgDn},       {"KEY_FIND", kScanHome},
      {"KEY_SELECT", kScanEnd},  {"KEY_BTAB", kScanShiftTab}, {"kLFT5", kScanCtrlLeft},
      {"kRIT5", kScanCtrlRight}, {"kEND5", kScanCtrlEnd},
  };
  for (const Named& named : kNamed) {
    if (named.name == key_name) return extended_key(named.scan_code);
  }
  if (key_name == "KEY_ENTER") return "\r";
  if (key_name == "KEY_BACKSPACE") return "\b";

  constexpr std::string_view kFunctionPrefix = "KEY_F(";
  if (key_name.starts_with(kFunctionPrefix) && key_name.ends_with(")")) {
    const std::string_view digits =
        key_name.substr(kFunctionPrefix.size(), key_name.size() - kFunctionPrefix.size() - 1);
    if (digits.empty() || digits.size() > 2) return "";
    int number = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return "";
      number = number * 10 + (c - '0');
    }
    return function_key(number);
  }
  return "";
}

std::string key_string_for_char(char32_t ch) {
  if (ch == U'\r' || ch == U'\n') return "\r";
  if (ch == 8 || ch == 127) return "\b";
  if (ch == 0) return "";  // a lone NUL would read as the start of an extended key
  if (ch < 0x7F) return std::string(1, static_cast<char>(ch));
  // Typed non-ASCII characters arrive as the PC would deliver them; symbols
  // that share a glyph with a control code must not turn into control keys.
  const std::optional<std::uint8_t> code = unicode_to_cp437(ch);
  if (!code || *code < 0x80) return "";
  return std::string(1, static_cast<char>(*code));
}

namespace {

// A CSI sequence (Esc [ params final) the terminal library did not decode:
// the common xterm forms of the keys the program uses.
std::string decode_csi(std::u32string_view params, char32_t final) {
  // "1;5" means key 1 with the Ctrl modifier (5); no modifier is "" or "1".
  int key = 0;
  int modifier = 1;
  bool seen_separator = false;
  for (const char32_t c : params) {
    if (c == U';') {
      if (seen_separator) return "";
      seen_separator = true;
      modifier = 0;
    } else if (c >= U'0' && c <= U'9') {
      int& target = seen_separator ? modifier : key;
      if (target > 1000) return "";
      target = target * 10 + static_cast<int>(c - U'0');
    } else {
      return "";
    }
  }
  const bool ctrl = modifier == 5;
  if (modifier != 1 && !ctrl) return "";

  switch (final) {
    case U'A':
      return ctrl ? "" : extended_key(kScanUp);
    case U'B':
      return ctrl ? "" : extended_key(kScanDown);
    case U'C':
      return extended_key(ctrl ? kScanCtrlRight : kScanRight);
    case U'D':
      return extended_key(ctrl ? kScanCtrlLeft : kScanLeft);
    case U'H':
      return ctrl ? "" : extended_key(kScanHome);
    case U'F':
      return extended_key(ctrl ? kScanCtrlEnd : kScanEnd);
    case U'Z':
      return modifier == 1 ? extended_key(kScanShiftTab) : "";
    case U'~':
      break;
    default:
      return "";
  }
  if (ctrl) return (key == 4 || key == 8) ? extended_key(kScanCtrlEnd) : "";
  switch (key) {
    case 1:
    case 7:
      return extended_key(kScanHome);
    case 2:
      return extended_key(kScanIns);
    case 3:
      return extended_key(kScanDel);
    case 4:
    case 8:
      return extended_key(kScanEnd);
    case 5:
      return extended_key(kScanPgUp);
    case 6:
      return extended_key(kScanPgDn);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return function_key(key - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return function_key(key - 11);
    case 23:
      return function_key(11);
    case 24:
      return function_key(12);
    default:
      return "";
  }
}

// An SS3 sequence (Esc O letter).
std::string decode_ss3(char32_t letter) {
  switch (letter) {
    case U'P':
      return function_key(1);
    case U'Q':
      return function_key(2);
    case U'R':
      return function_key(3);
    case U'S':
      return function_key(4);
    case U'A':
      return extended_key(kScanUp);
    case U'B':
      return extended_key(kScanDown);
    case U'C':
      return extended_key(kScanRight);
    case U'D':
      return extended_key(kScanLeft);
    case U'H':
      return extended_key(kScanHome);
    case U'F':
      return extended_key(kScanEnd);
    case U'M':
      return "\r";
    default:
      return "";
  }
}

bool in_range(char32_t c, char32_t low, char32_t high) { return c >= low && c <= high; }

}  // namespace

EscapeKey decode_escape(std::u32string_view following) {
  const EscapeKey escape_alone{"\x1b", 0};
  if (following.empty()) return escape_alone;
  const char32_t first = following[0];

  if (in_range(first, U'1', U'9')) return {function_key(static_cast<int>(first - U'0')), 1};
  if (first == U'0') return {function_key(10), 1};

  // Esc O and a final byte is a keypad or function key; Esc O alone is Alt+O.
  if (first == U'O' && following.size() >= 2 && in_range(following[1], 0x40, 0x7E)) {
    return {decode_ss3(following[1]), 2};
  }

  if (first == U'[') {
    // The Linux console's F1-F5: Esc [ [ A ... Esc [ [ E.
    if (following.size() >= 3 && following[1] == U'[' && in_range(following[2], U'A', U'E')) {
      return {function_key(static_cast<int>(following[2] - U'A') + 1), 3};
    }
    std::size_t i = 1;
    while (i < following.size() && in_range(following[i], 0x30, 0x3F)) ++i;
    const std::size_t params_end = i;
    while (i < following.size() && in_range(following[i], 0x20, 0x2F)) ++i;
    if (i >= following.size() || !in_range(following[i], 0x40, 0x7E)) {
      // Cut short or broken: throw away what belongs to it.
      return {"", i};
    }
    if (params_end != i) return {"", i + 1};  // intermediates: nothing we know
    return {decode_csi(following.substr(1, params_end - 1), following[i]), i + 1};
  }

  // Alt with a letter arrives as Esc and the letter at once; a PC keyboard
  // gives it as an extended key of its own (NUL and the letter's Alt scan
  // code), which the screens refuse or ignore instead of taking the Esc.
  if (const int scan = alt_letter_scan_code(first); scan != 0) return {extended_key(scan), 1};

  // Esc before any other key (a second Esc, Alt with a sign): the Esc on its
  // own, the next key after it.
  return escape_alone;
}

}  // namespace varnel
