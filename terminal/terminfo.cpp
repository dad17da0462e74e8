#include "terminal/terminfo.h"

#include <unistd.h>

#include <string>

#include "terminal/curses_library.h"

namespace varnel {

int terminfo_colours(const char* terminal_type) {
  if (terminal_type == nullptr || *terminal_type == '\0') return 0;
  // The library is opened as the screens open it; without it there is no
  // terminal database to ask, and so no colour.
  std::string error;
  const CursesLibrary* curses = curses_library(error);
  if (curses == nullptr) return 0;
  // The entry is read as one of its own and the current one put back after.
  void* const previous = curses->set_curterm(nullptr);
  int status = 0;  // given, so that a failure is reported here and not printed
  // The descriptor is only read (its modes); nothing is written to it.
  if (curses->setupterm(terminal_type, STDERR_FILENO, &status) != OK) {
    curses->set_curterm(previous);
    return 0;
  }
  const int colours = curses->tigetnum("colors");  // -1 absent, -2 not a number
  curses->del_curterm(curses->set_curterm(previous));
  return colours > 0 ? colours : 0;
}

}  // namespace varnel
