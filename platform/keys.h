#pragma once
// The program's key vocabulary. A key string is one character for an
// ordinary key and NUL followed by the PC scan code for an extended key
// (F1 = "\0;", Up = "\0H"), or empty for no key. The terminal's decoder
// makes them; every screen, the form editor, the pick list and the tests
// name them by these constants.

#include <string>
#include <string_view>

namespace varnel {

// Scan codes: the second character of an extended key's string.
inline constexpr char kScanF1 = 59;  // F1 ... F10 are 59 ... 68
inline constexpr char kScanF2 = 60, kScanF3 = 61, kScanF4 = 62, kScanF5 = 63, kScanF6 = 64,
                      kScanF7 = 65, kScanF8 = 66, kScanF9 = 67, kScanF10 = 68;
inline constexpr int kScanF11 = 133, kScanF12 = 134;
inline constexpr char kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75, kScanRight = 77,
                      kScanEnd = 79, kScanDown = 80, kScanPgDn = 81, kScanIns = 82, kScanDel = 83,
                      kScanCtrlLeft = 115, kScanCtrlRight = 116, kScanCtrlEnd = 117,
                      kScanShiftTab = 15;

// The characters of the ordinary keys with a name.
inline constexpr char kCharEnter = 13, kCharEsc = 27, kCharBackspace = 8, kCharTab = 9;

// The key string of an extended key.
inline std::string extended_key(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}
// F1 ... F12 (number 1 ... 12); "" for any other number.
inline std::string function_key(int number) {
  if (number >= 1 && number <= 10) return extended_key(kScanF1 + number - 1);
  if (number == 11) return extended_key(kScanF11);
  if (number == 12) return extended_key(kScanF12);
  return "";
}
inline bool is_extended(std::string_view key) { return key.size() == 2 && key[0] == '\0'; }
// The last character of a key string ('\0' for no key): the character of an
// ordinary key, the scan code of an extended one.
inline char last_character(std::string_view key) { return key.empty() ? '\0' : key.back(); }

// Whole key strings.
namespace keys {
inline const std::string kEnter(1, kCharEnter), kEsc(1, kCharEsc), kBackspace(1, kCharBackspace),
    kTab(1, kCharTab);
inline const std::string kF1 = extended_key(kScanF1), kF2 = extended_key(kScanF2),
                         kF3 = extended_key(kScanF3), kF4 = extended_key(kScanF4),
                         kF5 = extended_key(kScanF5), kF6 = extended_key(kScanF6),
                         kF7 = extended_key(kScanF7), kF8 = extended_key(kScanF8),
                         kF9 = extended_key(kScanF9), kF10 = extended_key(kScanF10);
inline const std::string kHome = extended_key(kScanHome), kEnd = extended_key(kScanEnd),
                         kUp = extended_key(kScanUp), kDown = extended_key(kScanDown),
                         kLeft = extended_key(kScanLeft), kRight = extended_key(kScanRight),
                         kPgUp = extended_key(kScanPgUp), kPgDn = extended_key(kScanPgDn),
                         kIns = extended_key(kScanIns), kDel = extended_key(kScanDel),
                         kCtrlLeft = extended_key(kScanCtrlLeft),
                         kCtrlRight = extended_key(kScanCtrlRight),
                         kCtrlEnd = extended_key(kScanCtrlEnd);
}  // namespace keys

}  // namespace varnel
