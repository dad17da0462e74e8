#pragma once
// The real terminal. Terminal shows page 0 of the video memory at the top
// left of a Linux terminal (through ncursesw, which only terminal.cpp
// includes), turns what the keyboard sends into key strings and sounds the
// bell. It gives the terminal back on every way out: close(), destruction,
// exit(), and the signals that end or suspend the program.
//
// The pure parts it uses (glyphs, colours, key decoding, the too-small
// message) are in platform/terminal_look.h and platform/key_decoding.h.

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/keyboard.h"
#include "platform/terminal_look.h"
#include "screen/text_console.h"
#include "screen/video_memory.h"

namespace varnel {

// True when standard input and standard output are both terminals, the
// only case in which Terminal may be opened.
bool terminal_available();

// -------------------------------------------------------------- terminal

// The terminal has gone (its line hung up, its input ended) while SIGHUP
// does not end the program (ignored by nohup or `trap '' HUP`). read_key
// throws it once the terminal has been given back as far as it still
// exists; the program ends as a hangup ends it (status 129, as the shell
// reports a program ended by SIGHUP).
class TerminalHangup : public std::runtime_error {
 public:
  TerminalHangup() : std::runtime_error("the terminal has hung up") {}
};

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
  std::string read_key(int timeout_ms) override;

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
