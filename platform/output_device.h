#pragma once
// What the device behind an output descriptor is, and how the user's
// locale encodes characters: the questions a program writing text for a
// terminal asks before it writes.

namespace varnel {

struct OutputDevice {
  bool is_terminal = false;
  int columns = 0, rows = 0;  // the terminal's size; 0 when it does not say
};

// Whether fd is a terminal and, if so, its size (TIOCGWINSZ).
OutputDevice output_device(int fd);

// Whether the user's locale (LC_ALL, LC_CTYPE or LANG, as setlocale reads
// them) writes characters in UTF-8. The program's own locale is left as it
// is: the answer comes from a locale object of its own.
bool user_locale_is_utf8();

}  // namespace varnel
