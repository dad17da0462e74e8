#pragma once
// ncurses as the terminal uses it, opened with dlopen when the screens start:
// a run that never shows them (the one-shot switches, the command line for
// scripts) then neither maps the library nor binds its symbols. Only
// terminal/ includes this header (and curses.h).

#include <curses.h>

#include <string>

namespace varnel {

// The library's name as the dynamic loader knows it (the build sets it from
// the ncurses it was compiled against).
#ifdef VARNEL_CURSES_LIBRARY
inline constexpr const char* kCursesLibraryName = VARNEL_CURSES_LIBRARY;
#else
inline constexpr const char* kCursesLibraryName = "libncursesw.so.6";
#endif

struct CursesLibrary {
  decltype(&::beep) beep;
  decltype(&::cbreak) cbreak;
  decltype(&::clearok) clearok;
  decltype(&::curs_set) curs_set;
  decltype(&::delscreen) delscreen;
  decltype(&::doupdate) doupdate;
  decltype(&::endwin) endwin;
  decltype(&::has_colors) has_colors;
  decltype(&::init_pair) init_pair;
  decltype(&::intrflush) intrflush;
  decltype(&::keyname) keyname;
  decltype(&::keypad) keypad;
  decltype(&::leaveok) leaveok;
  decltype(&::meta) meta;
  decltype(&::newterm) newterm;
  decltype(&::noecho) noecho;
  decltype(&::nonl) nonl;
  decltype(&::scrollok) scrollok;
  decltype(&::set_escdelay) set_escdelay;
  decltype(&::set_term) set_term;
  decltype(&::setcchar) setcchar;
  decltype(&::start_color) start_color;
  decltype(&::tigetstr) tigetstr;
  // The terminal database on its own (the year chart's colour count). Its
  // entry type stays opaque: term.h's capability macros (columns, lines ...)
  // would clash with ordinary names.
  int (*setupterm)(const char* type, int fd, int* status);
  int (*tigetnum)(const char* name);
  void* (*set_curterm)(void* entry);
  int (*del_curterm)(void* entry);
  decltype(&::use_default_colors) use_default_colors;
  decltype(&::wadd_wch) wadd_wch;
  decltype(&::waddnstr) waddnstr;
  decltype(&::werase) werase;
  decltype(&::wget_wch) wget_wch;
  decltype(&::wmove) wmove;
  decltype(&::wnoutrefresh) wnoutrefresh;
  decltype(&::wtimeout) wtimeout;
  // The library's variables: the current screen's windows and colours.
  WINDOW** stdscr;
  WINDOW** curscr;
  int* colors;
  int* color_pairs;
};

// The library, opened on the first call and kept open; null with error set
// when it cannot be opened or lacks one of the functions.
const CursesLibrary* curses_library(std::string& error);

}  // namespace varnel
