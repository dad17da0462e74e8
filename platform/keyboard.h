#pragma once
// Keys, timed waits and sounds.
//
// A key string is one character for an ordinary key, NUL followed by the PC
// scan code for an extended key (F1 = "\0;" ... F10 = "\0D", Up = "\0H"),
// or empty for no key. KeySource delivers them; the terminal implements it
// over ncurses, tests implement it with a script.

#include <string>

#include "platform/keys.h"

namespace varnel {

class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next key string, or "" when none arrives within timeout_ms
  // milliseconds (0 = only look, -1 = wait as long as it takes).
  virtual std::string read_key(int timeout_ms) = 0;
};

// A monotonic clock in seconds, so that a wait across midnight ends on time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() = 0;
};

// The system's monotonic clock.
class SteadyClock : public Clock {
 public:
  double now() override;
};

// Sound events. The terminal sounds each as one bell; the frequencies and
// lengths are kept as data for a sink that can play them.
struct Tone {
  int hertz;
  double ticks;  // clock ticks of 1/18.2 s
};

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // One sound event made of one or more tones.
  virtual void play(const Tone* tones, int count) = 0;
};

// The keyboard and speaker operations the screens use.
class Keyboard {
 public:
  Keyboard(KeySource& keys, Clock& clock, SoundSink& sound);
  // The key string of the waiting key, or "" at once when there is none.
  std::string poll_key();
  // Throws away everything typed ahead.
  void clear_typeahead();
  // Waits |seconds| (0 = no limit) or until a key; returns the last
  // character of that key ("" on time-out). A positive seconds is set to 0
  // on return; zero or negative keeps its value.
  std::string wait_for_key_or_seconds(float& seconds);
  // The two tones of error_buzz: timer divisors 1331 and 1587 of the PC's
  // 1 193 182 Hz clock, each a quarter of a clock tick.
  static constexpr Tone kBuzzTones[2] = {{896, 0.25}, {752, 0.25}};
  // The two-tone buzz of a refused keystroke (about 896 Hz then 752 Hz),
  // one sound event.
  void error_buzz();
  // Blocks until a key comes and returns its key string.
  std::string wait_key();
  // Blocks until a key comes and takes only its first character, as the
  // keyboard buffer hands out one character at a time: the scan code of an
  // extended key stays waiting as a key of its own.
  std::string wait_character();
  void play(const Tone* tones, int count) { sound_.play(tones, count); }

 private:
  // The next key: the character left waiting by wait_character first.
  std::string next_key(int timeout_ms);

  KeySource& keys_;
  Clock& clock_;
  SoundSink& sound_;
  std::string left_over_;
};

}  // namespace varnel
