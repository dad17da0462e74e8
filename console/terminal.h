#pragma once
// The real terminal. Terminal shows page 0 of the video memory at the top
// left of a Linux terminal (through ncursesw, which only terminal.cpp
// includes), turns what the keyboard sends into key strings and sounds the
// bell. It gives the terminal back on every way out: close(), destruction,
// exit(), and the signals that end or suspend the program.
//
// The pure parts (glyphs, colours, key decoding, the too-small message) are
// free functions below so they are tested without a terminal.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard.h"
#include "console/text_console.h"
#include "console/video_memory.h"

namespace varnel {

// True when standard input and standard output are both terminals, the
// only case in which Terminal may be opened.
bool terminal_available();

// ---------------------------------------------------------------- glyphs

// The character each of the 256 codes is drawn with. In a UTF-8 locale
// every code gets its own glyph. Otherwise box, block and shade characters
// become ASCII look-alikes, and any other non-ASCII glyph is kept only if
// representable(glyph) says the locale can show it.
std::array<char32_t, 256> glyph_table(bool utf8Locale,
                                      const std::function<bool(char32_t)>& representable);

// --------------------------------------------------------------- colours

enum class ColourDepth { Monochrome, Eight, Sixteen };

// How one attribute byte is shown. Colours are the terminal's numbers
// (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white,
// 8-15 their bright forms); -1 on a monochrome terminal.
struct CellStyle {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool invisible = false;
  bool operator==(const CellStyle&) const = default;
};

// The terminal colour of PC colour 0-15 (blue 1, green 2, cyan 3, red 4,
// magenta 5, brown 6, light grey 7, and 8-15 bright).
int terminal_colour(int pcColour);

// Bits 0-3 foreground, 4-6 background, 7 blink. With sixteen colours the
// bright foregrounds are colours 8-15; with eight they are bold. Without
// colours: intensity is bold, a lit background (or 70h) is reverse, 01h is
// underline (the monochrome adapter's rules) and a black-on-black cell is
// invisible.
CellStyle cell_style(std::uint8_t attribute, ColourDepth depth);

// ------------------------------------------------------------------ keys

// The key string of a key that the terminal library decoded itself, given
// its name as the library reports it ("KEY_F(1)", "KEY_UP", "KEY_NPAGE",
// "kLFT5" ...). "" for keys the program has no use for.
std::string key_string_for_name(std::string_view keyName);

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

// ------------------------------------------------------- too-small screen

inline constexpr int kNeededColumns = VideoMemory::kColumns;
inline constexpr int kNeededRows = VideoMemory::kRows;

// The lines of the message shown while the terminal is smaller than the
// screen, each at most columns wide (words wrapped, a longer word cut).
std::vector<std::string> too_small_message(int columns, int rows);

// -------------------------------------------------------------- terminal

// The terminal has gone (its line hung up, its input ended) while SIGHUP
// does not end the program (ignored by nohup or `trap '' HUP`). read_key
// throws it once the terminal has been given back as far as it still
// exists; the program ends as a hangup ends it, with kHangupExitStatus.
class TerminalHangup : public std::runtime_error {
 public:
  TerminalHangup() : std::runtime_error("the terminal has hung up") {}
};
// 128 + SIGHUP: the status a shell reports for a program ended by a hangup.
inline constexpr int kHangupExitStatus = 129;

// True when the input descriptor reports a hangup or an error: no key can
// ever come from it again.
bool input_hung_up(int fd);

class Terminal : public KeySource, public SoundSink {
 public:
  // Starts full-screen mode on this process's terminal. Returns nullptr and
  // sets *error when that cannot be done (not a terminal, an unknown or
  // unusable terminal type, a Terminal already open).
  static std::unique_ptr<Terminal> open(VideoMemory& video, std::string* error = nullptr);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // The console whose cursor is shown and whose bells are sounded (may be
  // nullptr: no cursor, no bells).
  void attach_console(TextConsole* console);

  // No colours on this terminal: the program should use its monochrome
  // scheme.
  bool monochrome() const;

  // Sends what changed in page 0 (and the cursor) to the terminal now.
  void present();

  // Shows the screen (throttled while only polling), then waits for a key
  // as KeySource says. While the terminal is too small, it shows the
  // message and waits for the user to enlarge it; keys typed meanwhile are
  // thrown away. Throws TerminalHangup when the input has ended.
  std::string read_key(int timeoutMs) override;

  // One terminal bell per sound event.
  void play(const Tone* tones, int count) override;

  // Ends full-screen mode and gives the terminal back as it was. Idempotent.
  // A closed Terminal shows nothing, sounds nothing and reads no keys
  // (read_key returns "" at once).
  void close();

  struct Impl;

 private:
  explicit Terminal(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace varnel
