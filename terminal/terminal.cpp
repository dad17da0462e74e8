// The one module that talks to ncurses.

#include "terminal/terminal.h"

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

#include "platform/key_decoding.h"
#include "platform/output_device.h"
#include "platform/signals.h"
#include "terminal/curses_library.h"
#include "text/cp437.h"

namespace varnel {

static_assert(kNeededColumns == VideoMemory::kColumns && kNeededRows == VideoMemory::kRows);

bool input_hung_up(int fd) {
  pollfd input{fd, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&input, 1, 0);
  } while (ready < 0 && errno == EINTR);
  return ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool terminal_available() { return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1; }

namespace {

// A terminfo string capability, or "" when the terminal has none.
std::string capability(const CursesLibrary& curses, const char* name) {
  const char* value = curses.tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return value;
}

void prepare_emergency_restore(const CursesLibrary& curses) {
  std::string bytes = capability(curses, "sgr0") + capability(curses, "op") +
                      capability(curses, "cnorm") + capability(curses, "rmkx");
  const std::string leave_alternate = capability(curses, "rmcup");
  bytes += leave_alternate.empty() ? std::string("\r\n") : leave_alternate;
  set_restore_bytes(bytes);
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
  Impl(const CursesLibrary& library, VideoMemory& v) : curses(library), video(v) {}

  const CursesLibrary& curses;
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
  int next_pair = 1;

  static constexpr int kCells = VideoMemory::kRows * VideoMemory::kColumns;
  std::array<std::uint16_t, kCells> shown{};
  bool shown_valid = false;
  std::uint64_t shown_generation = 0;

  struct CursorState {
    bool visible = false;
    bool insert = false;
    int row = 1;
    int col = 1;
    bool operator==(const CursorState&) const = default;
  };
  CursorState shown_cursor;
  bool cursor_valid = false;
  int cursor_mode = -1;  // the last curs_set argument

  bool too_small = false;
  SteadyTime last_present{};
  std::deque<RawInput> pending;

  void close();
  void check_size();
  void show_too_small(int rows, int columns);
  void redraw_whole();
  void present();
  void resume_after_stop();
  void wait_until_big_enough();
  bool next_input(int wait_ms, RawInput& raw);
  std::string decode(const RawInput& raw);
  std::string decode_after_escape();
  const Look& look(std::uint8_t attribute);
  short pair_for(int fg, int bg);
  void set_cursor_mode(int mode);
};

namespace {
Terminal::Impl* g_open_terminal = nullptr;
}

short Terminal::Impl::pair_for(int fg, int bg) {
  short& pair = pairs[static_cast<std::size_t>(fg)][static_cast<std::size_t>(bg)];
  if (pair == 0) {
    if (next_pair < *curses.color_pairs && next_pair <= SHRT_MAX &&
        curses.init_pair(static_cast<short>(next_pair), static_cast<short>(fg),
                         static_cast<short>(bg)) == OK) {
      pair = static_cast<short>(next_pair++);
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
  if (mode == cursor_mode) return;
  // A terminal without a separate block cursor shows the normal one.
  if (curses.curs_set(mode) == ERR && mode == 2) curses.curs_set(1);
  cursor_mode = mode;
}

void Terminal::Impl::show_too_small(int rows, int columns) {
  curses.werase(*curses.stdscr);
  const std::vector<std::string> lines = too_small_message(columns, rows);
  const int count = std::min(static_cast<int>(lines.size()), rows);
  const int top = std::max(0, (rows - count) / 2);
  for (int i = 0; i < count; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    const int left = std::max(0, (columns - static_cast<int>(line.size())) / 2);
    if (curses.wmove(*curses.stdscr, top + i, left) != ERR)
      curses.waddnstr(*curses.stdscr, line.c_str(), columns - left);
  }
  set_cursor_mode(0);
  curses.wnoutrefresh(*curses.stdscr);
  curses.doupdate();
  shown_valid = false;
  cursor_valid = false;
}

void Terminal::Impl::redraw_whole() {
  curses.werase(*curses.stdscr);
  curses.clearok(*curses.curscr, TRUE);
  shown_valid = false;
  cursor_valid = false;
  present();
}

void Terminal::Impl::check_size() {
  int rows = 0;
  int columns = 0;
  getmaxyx(*curses.stdscr, rows, columns);
  const bool small = rows < kNeededRows || columns < kNeededColumns;
  if (small) {
    too_small = true;
    show_too_small(rows, columns);
  } else {
    too_small = false;
    redraw_whole();
  }
}

void Terminal::Impl::present() {
  last_present = std::chrono::steady_clock::now();
  if (!open || too_small) return;

  CursorState cursor;
  int bells = 0;
  if (console != nullptr) {
    cursor = {console->cursor_visible(), console->insert_shape(), console->row(), console->col()};
    bells = console->take_bells();
  }
  const bool cells_current = shown_valid && video.generation() == shown_generation;
  if (cells_current && cursor_valid && cursor == shown_cursor && bells == 0) return;

  if (!cells_current) {
    const VideoMemory& screen_cells = video;
    for (int row = 1; row <= VideoMemory::kRows; ++row) {
      for (int col = 1; col <= VideoMemory::kColumns; ++col) {
        const std::uint8_t ch = screen_cells.character(0, row, col);
        const std::uint8_t attr = screen_cells.attribute(0, row, col);
        const auto word = static_cast<std::uint16_t>(ch | (attr << 8));
        auto& last = shown[static_cast<std::size_t>((row - 1) * VideoMemory::kColumns + col - 1)];
        if (shown_valid && last == word) continue;
        last = word;
        const Look& style = look(attr);
        const wchar_t text[2] = {style.invisible ? L' ' : static_cast<wchar_t>(glyphs[ch]), L'\0'};
        cchar_t cell;
        curses.setcchar(&cell, text, style.attrs, style.pair, nullptr);
        // The bottom right cell cannot move the cursor on; the cell is
        // still written, so the ERR is of no interest.
        if (curses.wmove(*curses.stdscr, row - 1, col - 1) != ERR)
          curses.wadd_wch(*curses.stdscr, &cell);
      }
    }
    shown_valid = true;
    shown_generation = video.generation();
  }

  if (cursor.visible) {
    curses.wmove(*curses.stdscr, cursor.row - 1, cursor.col - 1);
    set_cursor_mode(cursor.insert ? 2 : 1);
  } else {
    curses.wmove(*curses.stdscr, 0, 0);
    set_cursor_mode(0);
  }
  shown_cursor = cursor;
  cursor_valid = true;
  curses.wnoutrefresh(*curses.stdscr);
  curses.doupdate();
  if (bells > 0) curses.beep();
}

void Terminal::Impl::resume_after_stop() {
  // The stop handler gave the terminal back; end the library's own idea of
  // full-screen mode too, so its next refresh takes the terminal again
  // (program modes, alternate screen, keypad) and draws everything.
  curses.endwin();
  cursor_mode = -1;
  check_size();
}

void Terminal::Impl::wait_until_big_enough() {
  while (open && too_small) {
    if (take_resumed_after_stop()) {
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

bool Terminal::Impl::next_input(int wait_ms, RawInput& raw) {
  if (!pending.empty()) {
    raw = pending.front();
    pending.pop_front();
    return true;
  }
  curses.wtimeout(*curses.stdscr, wait_ms);
  wint_t code = 0;
  const int result = curses.wget_wch(*curses.stdscr, &code);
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
  bool have_stopper = false;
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
      have_stopper = true;
      break;
    }
    following.push_back(static_cast<char32_t>(next.code));
  }
  const EscapeKey escape = decode_escape(following);
  // What did not belong to the Esc is read again as keys of its own.
  for (std::size_t i = following.size(); i > escape.consumed; --i) {
    pending.push_front({false, static_cast<wint_t>(following[i - 1])});
  }
  if (have_stopper) pending.push_back(stopper);
  return escape.key;
}

std::string Terminal::Impl::decode(const RawInput& raw) {
  if (raw.named) {
    const char* name = curses.keyname(static_cast<int>(raw.code));
    return name == nullptr ? "" : key_string_for_name(name);
  }
  if (raw.code == 27) return decode_after_escape();
  return key_string_for_char(static_cast<char32_t>(raw.code));
}

void Terminal::Impl::close() {
  if (!open) return;
  open = false;
  set_full_screen_active(false);
  curses.endwin();
  // What was typed for the program and not read (the rest of a key's escape
  // sequence, keys typed ahead) is thrown away instead of reaching the shell.
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  curses.delscreen(screen);
  screen = nullptr;
  remove_restore_signal_handlers();
  if (g_open_terminal == this) g_open_terminal = nullptr;
}

// ----------------------------------------------------- Terminal

Terminal::Terminal(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Terminal::~Terminal() { close(); }

std::unique_ptr<Terminal> Terminal::open(VideoMemory& video, std::string* error) {
  auto fail = [error](std::string message) -> std::unique_ptr<Terminal> {
    if (error != nullptr) *error = std::move(message);
    return nullptr;
  };
  if (g_open_terminal != nullptr) return fail("the terminal is already in use");
  if (!terminal_available()) return fail("standard input and output are not a terminal");
  std::string library_error;
  const CursesLibrary* library = curses_library(library_error);
  if (library == nullptr) return fail(library_error);
  const CursesLibrary& curses = *library;

  // Only the character type comes from the user's locale: numbers keep
  // their "." whatever the locale says.
  std::setlocale(LC_CTYPE, "");
  save_shell_modes();
  // Ours before the library starts, so it leaves these signals to us.
  install_restore_signal_handlers();

  auto impl = std::make_unique<Impl>(curses, video);
  impl->screen = curses.newterm(nullptr, stdout, stdin);
  if (impl->screen == nullptr) {
    remove_restore_signal_handlers();
    const char* type = std::getenv("TERM");
    return fail(std::string("the terminal type \"") + (type ? type : "") + "\" is not known");
  }
  curses.set_term(impl->screen);
  if (capability(curses, "cup").empty()) {
    curses.endwin();
    curses.delscreen(impl->screen);
    remove_restore_signal_handlers();
    return fail("this terminal cannot place the cursor");
  }
  impl->open = true;

  curses.cbreak();  // Ctrl-C and Ctrl-Z keep their meaning
  curses.noecho();
  curses.nonl();
  curses.keypad(*curses.stdscr, TRUE);
  curses.intrflush(*curses.stdscr, FALSE);
  curses.meta(*curses.stdscr, TRUE);
  curses.scrollok(*curses.stdscr, FALSE);
  curses.leaveok(*curses.stdscr, FALSE);
  if (std::getenv("ESCDELAY") == nullptr) curses.set_escdelay(kEscapeDelayMs);
  impl->cursor_mode = -1;
  impl->set_cursor_mode(0);

  if (curses.has_colors()) {
    curses.start_color();
    curses.use_default_colors();  // the too-small message in the user's own colours
    impl->depth = *curses.colors >= 16 ? ColourDepth::Sixteen : ColourDepth::Eight;
  }
  impl->utf8 = user_locale_is_utf8();
  impl->glyphs = glyph_table(impl->utf8, [](char32_t ch) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, static_cast<wchar_t>(ch), &state) != static_cast<std::size_t>(-1);
  });

  prepare_emergency_restore(curses);
  install_restore_at_exit();
  set_full_screen_active(true);
  g_open_terminal = impl.get();

  impl->check_size();
  return std::unique_ptr<Terminal>(new Terminal(std::move(impl)));
}

void Terminal::attach_console(TextConsole* console) {
  impl_->console = console;
  impl_->cursor_valid = false;
}

bool Terminal::monochrome() const { return impl_->depth == ColourDepth::Monochrome; }

void Terminal::present() { impl_->present(); }

std::string Terminal::read_key(int timeout_ms) {
  Impl& t = *impl_;
  if (!t.open) return "";
  const SteadyTime start = std::chrono::steady_clock::now();
  for (;;) {
    if (take_resumed_after_stop()) t.resume_after_stop();
    if (t.too_small) {
      t.wait_until_big_enough();
      if (!t.open) return "";
    }

    int wait_ms = 0;
    if (timeout_ms == 0) {
      if (std::chrono::steady_clock::now() - t.last_present >= kFrameInterval) t.present();
    } else {
      t.present();
      if (timeout_ms < 0) {
        wait_ms = kWaitSliceMs;
      } else {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count();
        const long long remaining = static_cast<long long>(timeout_ms) - elapsed;
        if (remaining <= 0) return "";
        wait_ms = static_cast<int>(std::min<long long>(remaining, kWaitSliceMs));
      }
    }

    RawInput raw;
    if (!t.next_input(wait_ms, raw)) {
      if (timeout_ms == 0) return "";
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
  if (impl_->open) impl_->curses.beep();
}

void Terminal::close() { impl_->close(); }

}  // namespace varnel
