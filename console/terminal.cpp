// The one module that talks to ncurses.

#include "console/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <utility>

#include "console/cp437.h"

namespace varnel {

// ===================================================== pure parts

std::array<char32_t, 256> glyph_table(bool utf8Locale,
                                      const std::function<bool(char32_t)>& representable) {
  std::array<char32_t, 256> glyphs{};
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const char32_t unicode = cp437_to_unicode(byte);
    if (utf8Locale || unicode < 0x80) {
      glyphs[byte] = unicode;
    } else if (!cp437_is_line_or_block(byte) && representable && representable(unicode)) {
      glyphs[byte] = unicode;
    } else {
      glyphs[byte] = static_cast<char32_t>(cp437_ascii_lookalike(byte));
    }
  }
  return glyphs;
}

int terminal_colour(int pcColour) {
  // The PC numbers blue as 1 and red as 4; the terminal the other way round.
  static constexpr int kLow[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kLow[pcColour & 7] + (pcColour & 8);
}

CellStyle cell_style(std::uint8_t attribute, ColourDepth depth) {
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  CellStyle style;
  style.blink = (attribute & 0x80) != 0;
  switch (depth) {
    case ColourDepth::Sixteen:
      style.fg = terminal_colour(fg);
      style.bg = terminal_colour(bg);
      break;
    case ColourDepth::Eight:
      style.fg = terminal_colour(fg & 7);
      style.bg = terminal_colour(bg);
      style.bold = (fg & 8) != 0;
      break;
    case ColourDepth::Monochrome:
      style.bold = (fg & 8) != 0;
      if (bg == 0 && (fg & 7) == 0) {
        style.invisible = true;
      } else if (bg != 0) {
        style.reverse = true;
      } else if ((fg & 7) == 1) {
        style.underline = true;
      }
      break;
  }
  return style;
}

namespace {

std::string extended_key(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

constexpr int kScanF1 = 59;  // F1 ... F10 are 59 ... 68
constexpr int kScanF11 = 133;
constexpr int kScanF12 = 134;
constexpr int kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75, kScanRight = 77,
              kScanEnd = 79, kScanDown = 80, kScanPgDn = 81, kScanIns = 82, kScanDel = 83,
              kScanCtrlLeft = 115, kScanCtrlRight = 116, kScanCtrlEnd = 117, kScanShiftTab = 15;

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

std::string function_key(int number) {
  if (number >= 1 && number <= 10) return extended_key(kScanF1 + number - 1);
  if (number == 11) return extended_key(kScanF11);
  if (number == 12) return extended_key(kScanF12);
  return "";
}

}  // namespace

std::string key_string_for_name(std::string_view keyName) {
  struct Named {
    std::string_view name;
    int scanCode;
  };
  static constexpr Named kNamed[] = {
      {"KEY_UP", kScanUp},         {"KEY_DOWN", kScanDown},          {"KEY_LEFT", kScanLeft},
      {"KEY_RIGHT", kScanRight},   {"KEY_HOME", kScanHome},          {"KEY_END", kScanEnd},
      {"KEY_PPAGE", kScanPgUp},    {"KEY_NPAGE", kScanPgDn},         {"KEY_IC", kScanIns},
      {"KEY_DC", kScanDel},        {"KEY_A1", kScanHome},            {"KEY_A3", kScanPgUp},
      {"KEY_C1", kScanEnd},        {"KEY_C3", kScanPgDn},            {"KEY_FIND", kScanHome},
      {"KEY_SELECT", kScanEnd},    {"KEY_BTAB", kScanShiftTab},      {"kLFT5", kScanCtrlLeft},
      {"kRIT5", kScanCtrlRight},   {"kEND5", kScanCtrlEnd},
  };
  for (const Named& named : kNamed) {
    if (named.name == keyName) return extended_key(named.scanCode);
  }
  if (keyName == "KEY_ENTER") return "\r";
  if (keyName == "KEY_BACKSPACE") return "\b";

  constexpr std::string_view kFunctionPrefix = "KEY_F(";
  if (keyName.starts_with(kFunctionPrefix) && keyName.ends_with(")")) {
    const std::string_view digits =
        keyName.substr(kFunctionPrefix.size(), keyName.size() - kFunctionPrefix.size() - 1);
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
  bool seenSeparator = false;
  for (const char32_t c : params) {
    if (c == U';') {
      if (seenSeparator) return "";
      seenSeparator = true;
      modifier = 0;
    } else if (c >= U'0' && c <= U'9') {
      int& target = seenSeparator ? modifier : key;
      if (target > 1000) return "";
      target = target * 10 + static_cast<int>(c - U'0');
    } else {
      return "";
    }
  }
  const bool ctrl = modifier == 5;
  if (modifier != 1 && !ctrl) return "";

  switch (final) {
    case U'A': return ctrl ? "" : extended_key(kScanUp);
    case U'B': return ctrl ? "" : extended_key(kScanDown);
    case U'C': return extended_key(ctrl ? kScanCtrlRight : kScanRight);
    case U'D': return extended_key(ctrl ? kScanCtrlLeft : kScanLeft);
    case U'H': return ctrl ? "" : extended_key(kScanHome);
    case U'F': return extended_key(ctrl ? kScanCtrlEnd : kScanEnd);
    case U'Z': return modifier == 1 ? extended_key(kScanShiftTab) : "";
    case U'~': break;
    default: return "";
  }
  if (ctrl) return (key == 4 || key == 8) ? extended_key(kScanCtrlEnd) : "";
  switch (key) {
    case 1: case 7: return extended_key(kScanHome);
    case 2: return extended_key(kScanIns);
    case 3: return extended_key(kScanDel);
    case 4: case 8: return extended_key(kScanEnd);
    case 5: return extended_key(kScanPgUp);
    case 6: return extended_key(kScanPgDn);
    case 11: case 12: case 13: case 14: case 15: return function_key(key - 10);
    case 17: case 18: case 19: case 20: case 21: return function_key(key - 11);
    case 23: return function_key(11);
    case 24: return function_key(12);
    default: return "";
  }
}

// An SS3 sequence (Esc O letter).
std::string decode_ss3(char32_t letter) {
  switch (letter) {
    case U'P': return function_key(1);
    case U'Q': return function_key(2);
    case U'R': return function_key(3);
    case U'S': return function_key(4);
    case U'A': return extended_key(kScanUp);
    case U'B': return extended_key(kScanDown);
    case U'C': return extended_key(kScanRight);
    case U'D': return extended_key(kScanLeft);
    case U'H': return extended_key(kScanHome);
    case U'F': return extended_key(kScanEnd);
    case U'M': return "\r";
    default: return "";
  }
}

bool in_range(char32_t c, char32_t low, char32_t high) { return c >= low && c <= high; }

}  // namespace

EscapeKey decode_escape(std::u32string_view following) {
  const EscapeKey escapeAlone{"\x1b", 0};
  if (following.empty()) return escapeAlone;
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
    const std::size_t paramsEnd = i;
    while (i < following.size() && in_range(following[i], 0x20, 0x2F)) ++i;
    if (i >= following.size() || !in_range(following[i], 0x40, 0x7E)) {
      // Cut short or broken: throw away what belongs to it.
      return {"", i};
    }
    if (paramsEnd != i) return {"", i + 1};  // intermediates: nothing we know
    return {decode_csi(following.substr(1, paramsEnd - 1), following[i]), i + 1};
  }

  // Alt with a letter arrives as Esc and the letter at once; a PC keyboard
  // gives it as an extended key of its own (NUL and the letter's Alt scan
  // code), which the screens refuse or ignore instead of taking the Esc.
  if (const int scan = alt_letter_scan_code(first); scan != 0) return {extended_key(scan), 1};

  // Esc before any other key (a second Esc, Alt with a sign): the Esc on its
  // own, the next key after it.
  return escapeAlone;
}

std::vector<std::string> too_small_message(int columns, int rows) {
  const int width = std::max(columns, 1);
  const std::string sentences[] = {
      "VARNEL needs a terminal of at least " + std::to_string(kNeededColumns) + " x " +
          std::to_string(kNeededRows) + " (this one is " + std::to_string(columns) + " x " +
          std::to_string(rows) + ").",
      "Please enlarge the window.",
  };
  const auto limit = static_cast<std::size_t>(width);
  std::vector<std::string> lines;
  for (const std::string& sentence : sentences) {
    std::string line;
    std::size_t pos = 0;
    while (pos < sentence.size()) {
      const std::size_t end = std::min(sentence.find(' ', pos), sentence.size());
      std::string_view word(sentence.data() + pos, end - pos);
      pos = end + 1;
      while (word.size() > limit) {  // a word wider than the terminal is cut
        if (!line.empty()) lines.push_back(std::exchange(line, std::string()));
        lines.emplace_back(word.substr(0, limit));
        word.remove_prefix(limit);
      }
      if (word.empty()) continue;
      if (line.empty()) {
        line = word;
      } else if (line.size() + 1 + word.size() <= limit) {
        line += ' ';
        line += word;
      } else {
        lines.push_back(std::exchange(line, std::string(word)));
      }
    }
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

bool input_hung_up(int fd) {
  pollfd input{fd, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&input, 1, 0);
  } while (ready < 0 && errno == EINTR);
  return ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool terminal_available() { return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1; }

// ===================================================== signals

namespace {

// What a signal handler needs to give the terminal back. A handler can reach
// nothing but process-wide data, so this is the one piece of it: filled in
// while the terminal starts, then only read (and the two flags written) by
// the handlers. Everything the handlers call is async-signal-safe.
struct EmergencyRestore {
  char bytes[512];
  std::size_t length;
  termios shellModes;
  volatile std::sig_atomic_t active;   // full-screen mode is up
  volatile std::sig_atomic_t resumed;  // came back from Ctrl-Z: redraw whole
};
EmergencyRestore gEmergency;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT,
                                  SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
constexpr std::size_t kEndingCount = std::size(kEndingSignals);
struct sigaction gPreviousEnding[kEndingCount];
bool gEndingInstalled[kEndingCount];
struct sigaction gPreviousStop;
bool gStopInstalled;

void write_all(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Leaves full-screen mode with plain writes and the saved terminal modes.
void restore_from_handler() {
  if (!gEmergency.active) return;
  gEmergency.active = 0;
  write_all(STDOUT_FILENO, gEmergency.bytes, gEmergency.length);
  ::tcsetattr(STDOUT_FILENO, TCSANOW, &gEmergency.shellModes);
  // Keys typed for the program (or the rest of a key's sequence) must not
  // reach the shell.
  ::tcflush(STDIN_FILENO, TCIFLUSH);
}

// A signal that ends the program: give the terminal back, then let the
// signal do what it would have done without us (die, dump core, or the
// handler that was there before, such as a sanitizer's report).
void on_ending_signal(int sig, siginfo_t* info, void*) {
  const int savedErrno = errno;
  restore_from_handler();
  for (std::size_t i = 0; i < kEndingCount; ++i) {
    if (kEndingSignals[i] == sig) ::sigaction(sig, &gPreviousEnding[i], nullptr);
  }
  const bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
  // A real fault happens again when this handler returns, now with the old
  // disposition and the true fault address; anything sent (kill, abort) is
  // sent again, to be delivered as soon as this handler returns.
  if (!(fault && info != nullptr && info->si_code > 0)) ::raise(sig);
  errno = savedErrno;
}

void on_stop_signal(int);

void install_stop_handler() {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read wakes up to redraw
  ::sigaction(SIGTSTP, &action, nullptr);
}

// Ctrl-Z: give the terminal back, stop, and on the way back ask the key
// loop to take it again and redraw everything.
void on_stop_signal(int) {
  const int savedErrno = errno;
  const bool wasActive = gEmergency.active != 0;
  restore_from_handler();
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  ::sigaction(SIGTSTP, &defaultAction, nullptr);
  sigset_t stopOnly;
  sigemptyset(&stopOnly);
  sigaddset(&stopOnly, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stopOnly, nullptr);
  ::raise(SIGTSTP);  // stops here until continued
  install_stop_handler();
  if (wasActive) {
    gEmergency.active = 1;
    gEmergency.resumed = 1;
  }
  errno = savedErrno;
}

void restore_at_exit() { restore_from_handler(); }

void install_signal_handlers() {
  for (std::size_t i = 0; i < kEndingCount; ++i) {
    struct sigaction current {};
    ::sigaction(kEndingSignals[i], nullptr, &current);
    gEndingInstalled[i] = false;
    // A signal the caller chose to ignore (nohup) stays ignored.
    if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_sigaction = on_ending_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    if (::sigaction(kEndingSignals[i], &action, &gPreviousEnding[i]) == 0) {
      gEndingInstalled[i] = true;
    }
  }
  struct sigaction current {};
  ::sigaction(SIGTSTP, nullptr, &current);
  gStopInstalled = false;
  if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_IGN) {
    gPreviousStop = current;
    install_stop_handler();
    gStopInstalled = true;
  }
}

void remove_signal_handlers() {
  for (std::size_t i = 0; i < kEndingCount; ++i) {
    if (gEndingInstalled[i]) ::sigaction(kEndingSignals[i], &gPreviousEnding[i], nullptr);
    gEndingInstalled[i] = false;
  }
  if (gStopInstalled) ::sigaction(SIGTSTP, &gPreviousStop, nullptr);
  gStopInstalled = false;
}

// A terminfo string capability, or "" when the terminal has none.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return value;
}

void prepare_emergency_restore() {
  std::string bytes = capability("sgr0") + capability("op") + capability("cnorm") +
                      capability("rmkx");
  const std::string leaveAlternate = capability("rmcup");
  bytes += leaveAlternate.empty() ? std::string("\r\n") : leaveAlternate;
  gEmergency.length = std::min(bytes.size(), sizeof gEmergency.bytes);
  std::memcpy(gEmergency.bytes, bytes.data(), gEmergency.length);
}

using SteadyTime = std::chrono::steady_clock::time_point;

// Polls are shown at most this often; waits are shown at once.
constexpr std::chrono::milliseconds kFrameInterval{33};
// A long wait is cut into reads of this length so that Ctrl-Z and resizes
// are noticed even where the library would not wake up for them.
constexpr int kWaitSliceMs = 250;
// How long the bytes of a key's escape sequence may take to arrive before an
// Esc counts as a key of its own: long enough for a function key that comes
// over an ordinary remote link in several pieces, short enough that Esc
// still feels prompt. A user's ESCDELAY replaces it.
constexpr int kEscapeDelayMs = 100;
// The longest escape sequence looked at; anything longer is not a key.
constexpr std::size_t kLongestEscape = 32;

struct RawInput {
  bool named = false;  // a key code the library decoded, not a character
  wint_t code = 0;
};

}  // namespace

// ===================================================== the terminal

struct Terminal::Impl {
  explicit Impl(VideoMemory& v) : video(v) {}

  VideoMemory& video;
  TextConsole* console = nullptr;
  SCREEN* screen = nullptr;
  bool open = false;
  ColourDepth depth = ColourDepth::Monochrome;
  bool utf8 = false;
  std::array<char32_t, 256> glyphs{};

  struct Look {
    bool ready = false;
    attr_t attrs = A_NORMAL;
    short pair = 0;
    bool invisible = false;
  };
  std::array<Look, 256> looks{};
  // Colour pairs by terminal foreground 0-15 and background 0-7: 0 = not
  // allocated yet, -1 = the terminal has run out of pairs.
  std::array<std::array<short, 8>, 16> pairs{};
  int nextPair = 1;

  static constexpr int kCells = VideoMemory::kRows * VideoMemory::kColumns;
  std::array<std::uint16_t, kCells> shown{};
  bool shownValid = false;
  std::uint64_t shownGeneration = 0;

  struct CursorState {
    bool visible = false;
    bool insert = false;
    int row = 1;
    int col = 1;
    bool operator==(const CursorState&) const = default;
  };
  CursorState shownCursor;
  bool cursorValid = false;
  int cursorMode = -1;  // the last curs_set argument

  bool tooSmall = false;
  SteadyTime lastPresent{};
  std::deque<RawInput> pending;

  void close();
  void check_size();
  void show_too_small(int rows, int columns);
  void redraw_whole();
  void present();
  void resume_after_stop();
  void wait_until_big_enough();
  bool next_input(int waitMs, RawInput& raw);
  std::string decode(const RawInput& raw);
  std::string decode_after_escape();
  const Look& look(std::uint8_t attribute);
  short pair_for(int fg, int bg);
  void set_cursor_mode(int mode);
};

namespace {
Terminal::Impl* gOpenTerminal = nullptr;
}

short Terminal::Impl::pair_for(int fg, int bg) {
  short& pair = pairs[static_cast<std::size_t>(fg)][static_cast<std::size_t>(bg)];
  if (pair == 0) {
    if (nextPair < COLOR_PAIRS && nextPair <= SHRT_MAX &&
        init_pair(static_cast<short>(nextPair), static_cast<short>(fg), static_cast<short>(bg)) == OK) {
      pair = static_cast<short>(nextPair++);
    } else {
      pair = -1;
    }
  }
  return pair < 0 ? 0 : pair;
}

const Terminal::Impl::Look& Terminal::Impl::look(std::uint8_t attribute) {
  Look& entry = looks[attribute];
  if (entry.ready) return entry;
  const CellStyle style = cell_style(attribute, depth);
  entry.attrs = A_NORMAL;
  if (style.bold) entry.attrs |= A_BOLD;
  if (style.blink) entry.attrs |= A_BLINK;
  if (style.reverse) entry.attrs |= A_REVERSE;
  if (style.underline) entry.attrs |= A_UNDERLINE;
  entry.invisible = style.invisible;
  entry.pair = depth == ColourDepth::Monochrome ? 0 : pair_for(style.fg, style.bg);
  entry.ready = true;
  return entry;
}

void Terminal::Impl::set_cursor_mode(int mode) {
  if (mode == cursorMode) return;
  // A terminal without a separate block cursor shows the normal one.
  if (curs_set(mode) == ERR && mode == 2) curs_set(1);
  cursorMode = mode;
}

void Terminal::Impl::show_too_small(int rows, int columns) {
  werase(stdscr);
  const std::vector<std::string> lines = too_small_message(columns, rows);
  const int count = std::min(static_cast<int>(lines.size()), rows);
  const int top = std::max(0, (rows - count) / 2);
  for (int i = 0; i < count; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    const int left = std::max(0, (columns - static_cast<int>(line.size())) / 2);
    mvwaddnstr(stdscr, top + i, left, line.c_str(), columns - left);
  }
  set_cursor_mode(0);
  wnoutrefresh(stdscr);
  doupdate();
  shownValid = false;
  cursorValid = false;
}

void Terminal::Impl::redraw_whole() {
  werase(stdscr);
  clearok(curscr, TRUE);
  shownValid = false;
  cursorValid = false;
  present();
}

void Terminal::Impl::check_size() {
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  const bool small = rows < kNeededRows || columns < kNeededColumns;
  if (small) {
    tooSmall = true;
    show_too_small(rows, columns);
  } else {
    tooSmall = false;
    redraw_whole();
  }
}

void Terminal::Impl::present() {
  lastPresent = std::chrono::steady_clock::now();
  if (!open || tooSmall) return;

  CursorState cursor;
  int bells = 0;
  if (console != nullptr) {
    cursor = {console->cursor_visible(), console->insert_shape(), console->row(), console->col()};
    bells = console->take_bells();
  }
  const bool cellsCurrent = shownValid && video.generation() == shownGeneration;
  if (cellsCurrent && cursorValid && cursor == shownCursor && bells == 0) return;

  if (!cellsCurrent) {
    const VideoMemory& screenCells = video;
    for (int row = 1; row <= VideoMemory::kRows; ++row) {
      for (int col = 1; col <= VideoMemory::kColumns; ++col) {
        const std::uint8_t ch = screenCells.character(0, row, col);
        const std::uint8_t attr = screenCells.attribute(0, row, col);
        const auto word = static_cast<std::uint16_t>(ch | (attr << 8));
        auto& last = shown[static_cast<std::size_t>((row - 1) * VideoMemory::kColumns + col - 1)];
        if (shownValid && last == word) continue;
        last = word;
        const Look& style = look(attr);
        const wchar_t text[2] = {style.invisible ? L' ' : static_cast<wchar_t>(glyphs[ch]), L'\0'};
        cchar_t cell;
        setcchar(&cell, text, style.attrs, style.pair, nullptr);
        // The bottom right cell cannot move the cursor on; the cell is
        // still written, so the ERR is of no interest.
        mvwadd_wch(stdscr, row - 1, col - 1, &cell);
      }
    }
    shownValid = true;
    shownGeneration = video.generation();
  }

  if (cursor.visible) {
    wmove(stdscr, cursor.row - 1, cursor.col - 1);
    set_cursor_mode(cursor.insert ? 2 : 1);
  } else {
    wmove(stdscr, 0, 0);
    set_cursor_mode(0);
  }
  shownCursor = cursor;
  cursorValid = true;
  wnoutrefresh(stdscr);
  doupdate();
  if (bells > 0) beep();
}

void Terminal::Impl::resume_after_stop() {
  // The stop handler gave the terminal back; end the library's own idea of
  // full-screen mode too, so its next refresh takes the terminal again
  // (program modes, alternate screen, keypad) and draws everything.
  endwin();
  cursorMode = -1;
  check_size();
}

void Terminal::Impl::wait_until_big_enough() {
  while (open && tooSmall) {
    if (gEmergency.resumed) {
      gEmergency.resumed = 0;
      resume_after_stop();
      continue;
    }
    RawInput raw;
    if (!next_input(kWaitSliceMs, raw)) continue;
    if (raw.named && raw.code == KEY_RESIZE) check_size();
    // Anything else typed at a screen nobody can see is dropped.
  }
  pending.clear();
}

bool Terminal::Impl::next_input(int waitMs, RawInput& raw) {
  if (!pending.empty()) {
    raw = pending.front();
    pending.pop_front();
    return true;
  }
  wtimeout(stdscr, waitMs);
  wint_t code = 0;
  const int result = wget_wch(stdscr, &code);
  if (result == ERR) {
    // No key, or no terminal any more: a hung-up line reads as end of input
    // at once, every time, and would turn every wait into a busy loop.
    if (input_hung_up(STDIN_FILENO)) {
      close();
      throw TerminalHangup();
    }
    return false;
  }
  raw.named = result == KEY_CODE_YES;
  raw.code = code;
  return true;
}

std::string Terminal::Impl::decode_after_escape() {
  std::u32string following;
  RawInput stopper;
  bool haveStopper = false;
  while (following.size() < kLongestEscape) {
    if (!pending.empty()) {
      if (pending.front().named) break;
      following.push_back(static_cast<char32_t>(pending.front().code));
      pending.pop_front();
      continue;
    }
    RawInput next;
    if (!next_input(0, next)) break;
    if (next.named) {
      stopper = next;
      haveStopper = true;
      break;
    }
    following.push_back(static_cast<char32_t>(next.code));
  }
  const EscapeKey escape = decode_escape(following);
  // What did not belong to the Esc is read again as keys of its own.
  for (std::size_t i = following.size(); i > escape.consumed; --i) {
    pending.push_front({false, static_cast<wint_t>(following[i - 1])});
  }
  if (haveStopper) pending.push_back(stopper);
  return escape.key;
}

std::string Terminal::Impl::decode(const RawInput& raw) {
  if (raw.named) {
    const char* name = keyname(static_cast<int>(raw.code));
    return name == nullptr ? "" : key_string_for_name(name);
  }
  if (raw.code == 27) return decode_after_escape();
  return key_string_for_char(static_cast<char32_t>(raw.code));
}

void Terminal::Impl::close() {
  if (!open) return;
  open = false;
  gEmergency.active = 0;
  gEmergency.resumed = 0;
  endwin();
  // What was typed for the program and not read (the rest of a key's escape
  // sequence, keys typed ahead) is thrown away instead of reaching the shell.
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  delscreen(screen);
  screen = nullptr;
  remove_signal_handlers();
  if (gOpenTerminal == this) gOpenTerminal = nullptr;
}

// ----------------------------------------------------- Terminal

Terminal::Terminal(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Terminal::~Terminal() { close(); }

std::unique_ptr<Terminal> Terminal::open(VideoMemory& video, std::string* error) {
  auto fail = [error](std::string message) -> std::unique_ptr<Terminal> {
    if (error != nullptr) *error = std::move(message);
    return nullptr;
  };
  if (gOpenTerminal != nullptr) return fail("the terminal is already in use");
  if (!terminal_available()) return fail("standard input and output are not a terminal");

  // Only the character type comes from the user's locale: numbers keep
  // their "." whatever the locale says.
  std::setlocale(LC_CTYPE, "");
  ::tcgetattr(STDOUT_FILENO, &gEmergency.shellModes);
  // Ours before the library starts, so it leaves these signals to us.
  install_signal_handlers();

  auto impl = std::make_unique<Impl>(video);
  impl->screen = newterm(nullptr, stdout, stdin);
  if (impl->screen == nullptr) {
    remove_signal_handlers();
    const char* type = std::getenv("TERM");
    return fail(std::string("the terminal type \"") + (type ? type : "") + "\" is not known");
  }
  set_term(impl->screen);
  if (capability("cup").empty()) {
    endwin();
    delscreen(impl->screen);
    remove_signal_handlers();
    return fail("this terminal cannot place the cursor");
  }
  impl->open = true;

  cbreak();  // Ctrl-C and Ctrl-Z keep their meaning
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  meta(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMs);
  impl->cursorMode = -1;
  impl->set_cursor_mode(0);

  if (has_colors()) {
    start_color();
    use_default_colors();  // the too-small message in the user's own colours
    impl->depth = COLORS >= 16 ? ColourDepth::Sixteen : ColourDepth::Eight;
  }
  const char* codeset = nl_langinfo(CODESET);
  impl->utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  impl->glyphs = glyph_table(impl->utf8, [](char32_t ch) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, static_cast<wchar_t>(ch), &state) != static_cast<std::size_t>(-1);
  });

  prepare_emergency_restore();
  static const bool exitHookInstalled = std::atexit(restore_at_exit) == 0;
  (void)exitHookInstalled;
  gEmergency.resumed = 0;
  gEmergency.active = 1;
  gOpenTerminal = impl.get();

  impl->check_size();
  return std::unique_ptr<Terminal>(new Terminal(std::move(impl)));
}

void Terminal::attach_console(TextConsole* console) {
  impl_->console = console;
  impl_->cursorValid = false;
}

bool Terminal::monochrome() const { return impl_->depth == ColourDepth::Monochrome; }

void Terminal::present() { impl_->present(); }

std::string Terminal::read_key(int timeoutMs) {
  Impl& t = *impl_;
  if (!t.open) return "";
  const SteadyTime start = std::chrono::steady_clock::now();
  for (;;) {
    if (gEmergency.resumed) {
      gEmergency.resumed = 0;
      t.resume_after_stop();
    }
    if (t.tooSmall) {
      t.wait_until_big_enough();
      if (!t.open) return "";
    }

    int waitMs = 0;
    if (timeoutMs == 0) {
      if (std::chrono::steady_clock::now() - t.lastPresent >= kFrameInterval) t.present();
    } else {
      t.present();
      if (timeoutMs < 0) {
        waitMs = kWaitSliceMs;
      } else {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count();
        const long long remaining = static_cast<long long>(timeoutMs) - elapsed;
        if (remaining <= 0) return "";
        waitMs = static_cast<int>(std::min<long long>(remaining, kWaitSliceMs));
      }
    }

    RawInput raw;
    if (!t.next_input(waitMs, raw)) {
      if (timeoutMs == 0) return "";
      continue;
    }
    if (raw.named && raw.code == KEY_RESIZE) {
      t.check_size();
      continue;
    }
    std::string key = t.decode(raw);
    if (!key.empty()) return key;
    // A key nobody knows: look again for the rest of the time.
  }
}

void Terminal::play(const Tone* /*tones*/, int /*count*/) {
  if (impl_->open) beep();
}

void Terminal::close() { impl_->close(); }

}  // namespace varnel
