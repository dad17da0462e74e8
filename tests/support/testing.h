#pragma once
// Test doubles of the console's platform interfaces: a scripted keyboard, a
// clock that moves only when told (or when a scripted read waits), and a
// sound sink that records what was played. They let every key loop and
// timed wait run in a unit test at full speed and without a terminal.

#include <cstddef>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace varnel {

// A clock that stands still until advanced.
class FakeClock : public Clock {
 public:
  explicit FakeClock(double start = 0.0) : now_(start) {}
  double now() override { return now_; }
  void advance(double seconds) { now_ += seconds; }
  void set(double seconds) { now_ = seconds; }

 private:
  double now_;
};

// Thrown when the code under test waits for a key with no time limit (or
// polls without end) after the script has run out: a test that would hang
// fails instead.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("the key script has run out") {}
};

// Keys from a script. A key can be given an arrival time on the FakeClock;
// a read whose time-out passes before a key has arrived moves the clock on by
// the time-out and returns "", exactly as a real wait that saw no key.
class ScriptedKeys : public KeySource {
 public:
  // Without a clock every key is there at once and time never moves.
  explicit ScriptedKeys(FakeClock* clock = nullptr) : clock_(clock) {}
  ScriptedKeys(std::initializer_list<std::string> keys, FakeClock* clock = nullptr);

  // Queues a key that is waiting already (or as soon as the key before it
  // has been read).
  void push(std::string key);
  // Queues a key that arrives at the given time on the clock (needs a clock).
  void push_at(double arrival_seconds, std::string key);

  std::string read_key(int timeout_ms) override;

  std::size_t pending() const { return keys_.size(); }
  // Calls of read_key so far, and those with each kind of time-out.
  int reads() const { return reads_; }
  int blocking_reads() const { return blocking_reads_; }

  // Consecutive empty polls (time-out 0) allowed before ScriptExhausted.
  void set_poll_limit(int polls) { poll_limit_ = polls; }

 private:
  struct ScriptedKey {
    double arrival;
    std::string key;
  };
  std::string deliver();

  FakeClock* clock_;
  std::deque<ScriptedKey> keys_;
  int reads_ = 0;
  int blocking_reads_ = 0;
  int empty_polls_ = 0;
  int poll_limit_ = 1'000'000;
};

// Calls on_wait before every read that waits (a time-out other than 0), so a
// test can look at the screen and the cursor while the program waits for
// the user, then hands over the next scripted key.
class ObservedKeys : public KeySource {
 public:
  ObservedKeys(ScriptedKeys& script, std::function<void()> on_wait)
      : script_(script), on_wait_(std::move(on_wait)) {}
  std::string read_key(int timeout_ms) override {
    if (timeout_ms != 0) on_wait_();
    return script_.read_key(timeout_ms);
  }

 private:
  ScriptedKeys& script_;
  std::function<void()> on_wait_;
};

// Records every sound event with its tones.
class RecordingSound : public SoundSink {
 public:
  void play(const Tone* tones, int count) override;
  int count() const { return static_cast<int>(events_.size()); }
  const std::vector<std::vector<Tone>>& events() const { return events_; }

 private:
  std::vector<std::vector<Tone>> events_;
};

}  // namespace varnel
