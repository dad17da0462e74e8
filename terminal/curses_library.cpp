/*
 * Resolves the ncurses entry points at run time into one table of pointers, through which callers
 * then make their curses calls. The first request loads the library, looks up each symbol by name
 * and keeps the outcome in a function-local static; later requests get that same outcome, be it
 * the table or the error text. A table is handed out only when every lookup succeeded, so callers
 * need not test single pointers.
 */
#include "terminal/curses_library.h"

#include <dlfcn.h>

namespace varnel {
namespace {

struct Opened {
  CursesLibrary library{};
  // Empty means success: this text is the only mark that tells a complete table from a partly
  // filled one.
  std::string error;
};

// Looks name up in the library (and the terminfo library it needs).
template <typename T>
bool find(void* handle, const char* name, T& out, std::string& error) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    error = std::string(kCursesLibraryName) + " has no " + name;
    return false;
  }
  // The cast is unchecked, so the field's type must match the symbol. For a variable, dlsym gives
  // its address: "COLORS" fills an int*, and callers dereference it to read the current value.
  out = reinterpret_cast<T>(symbol);
  return true;
}

Opened open_library() {
  Opened opened;
  // The name the build's ncurses answers to; the dynamic loader's search
  // path, as for any library the program needs.
  void* handle = dlopen(kCursesLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // Kept in a variable because dlerror clears its message once read; a second call would return
    // null.
    const char* why = dlerror();
    opened.error =
        std::string("cannot load ") + kCursesLibraryName + (why ? ": " + std::string(why) : "");
    return opened;
  }
  CursesLibrary& l = opened.library;
  std::string& e = opened.error;
  // The && chain stops at the first missing symbol, so the error names that one and later fields
  // stay null.
  const bool found =
      find(handle, "beep", l.beep, e) && find(handle, "cbreak", l.cbreak, e) &&
      find(handle, "clearok", l.clearok, e) && find(handle, "curs_set", l.curs_set, e) &&
      find(handle, "delscreen", l.delscreen, e) && find(handle, "doupdate", l.doupdate, e) &&
      find(handle, "endwin", l.endwin, e) && find(handle, "has_colors", l.has_colors, e) &&
      find(handle, "init_pair", l.init_pair, e) && find(handle, "intrflush", l.intrflush, e) &&
      find(handle, "keyname", l.keyname, e) && find(handle, "keypad", l.keypad, e) &&
      find(handle, "leaveok", l.leaveok, e) && find(handle, "meta", l.meta, e) &&
      find(handle, "newterm", l.newterm, e) && find(handle, "noecho", l.noecho, e) &&
      find(handle, "nonl", l.nonl, e) && find(handle, "scrollok", l.scrollok, e) &&
      find(handle, "set_escdelay", l.set_escdelay, e) && find(handle, "set_term", l.set_term, e) &&
      find(handle, "setcchar", l.setcchar, e) && find(handle, "start_color", l.start_color, e) &&
      find(handle, "tigetstr", l.tigetstr, e) && find(handle, "setupterm", l.setupterm, e) &&
      find(handle, "tigetnum", l.tigetnum, e) && find(handle, "set_curterm", l.set_curterm, e) &&
      find(handle, "del_curterm", l.del_curterm, e) &&
      find(handle, "use_default_colors", l.use_default_colors, e) &&
      find(handle, "wadd_wch", l.wadd_wch, e) && find(handle, "waddnstr", l.waddnstr, e) &&
      find(handle, "werase", l.werase, e) && find(handle, "wget_wch", l.wget_wch, e) &&
      find(handle, "wmove", l.wmove, e) && find(handle, "wnoutrefresh", l.wnoutrefresh, e) &&
      find(handle, "wtimeout", l.wtimeout, e) && find(handle, "stdscr", l.stdscr, e) &&
      find(handle, "curscr", l.curscr, e) && find(handle, "COLORS", l.colors, e) &&
      find(handle, "COLOR_PAIRS", l.color_pairs, e);
  // Fields already filled now point into a closed library; the error set by find keeps the table
  // from being handed out. On success the handle stays open, which keeps the pointers valid.
  if (!found) dlclose(handle);
  return opened;
}

}  // namespace

const CursesLibrary* curses_library(std::string& error) {
  // Opened once for the process, as a linked library would be.
  static const Opened opened = open_library();
  // A failure is remembered too: later calls report the same text without trying again. On success
  // the caller's string is left untouched.
  if (!opened.error.empty()) {
    error = opened.error;
    return nullptr;
  }
  return &opened.library;
}

}  // namespace varnel
