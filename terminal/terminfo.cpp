#include "terminal/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace varnel {

int terminfo_colours(const char* terminal_type) {
  if (terminal_type == nullptr || *terminal_type == '\0') return 0;
  TERMINAL* const previous = cur_term;
  int status = 0;  // given, so that a failure is reported here and not printed
  // The descriptor is only read (its modes); nothing is written to it.
  if (setupterm(terminal_type, STDERR_FILENO, &status) != OK) {
    set_curterm(previous);
    return 0;
  }
  const int colours = tigetnum("colors");  // -1 absent, -2 not a number
  del_curterm(set_curterm(previous));
  return colours > 0 ? colours : 0;
}

}  // namespace varnel
