#include "platform/keyboard.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace varnel {

namespace {

// The longest single blocking read of a timed wait; a longer wait is made of
// several. Keeps the millisecond count well inside an int.
constexpr double kLongestReadSeconds = 3600.0;

// Milliseconds to wait for a key when remaining seconds are left, rounded up
// so a wait never ends early, and at least 1 so the clock always moves on.
int read_timeout_ms(double remaining) {
  if (std::isnan(remaining)) return -1;
  if (!(remaining < kLongestReadSeconds)) return static_cast<int>(kLongestReadSeconds * 1000.0);
  const double ms = std::ceil(remaining * 1000.0);
  return ms < 1.0 ? 1 : static_cast<int>(ms);
}

}  // namespace

double SteadyClock::now() {
  using Seconds = std::chrono::duration<double>;
  return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Keyboard::Keyboard(KeySource& keys, Clock& clock, SoundSink& sound)
    : keys_(keys), clock_(clock), sound_(sound) {}

std::string Keyboard::next_key(int timeout_ms) {
  if (!left_over_.empty()) return std::exchange(left_over_, std::string());
  return keys_.read_key(timeout_ms);
}

std::string Keyboard::poll_key() { return next_key(0); }

void Keyboard::clear_typeahead() {
  left_over_.clear();
  while (!keys_.read_key(0).empty()) {
  }
}

std::string Keyboard::wait_for_key_or_seconds(float& seconds) {
  const float entry_value = seconds;
  const bool positive = seconds > 0.0f;
  const float limit = positive ? seconds : std::fabs(seconds);
  const double start = clock_.now();
  std::string key;
  for (;;) {
    int timeout_ms = -1;  // no limit: wait for the key as long as it takes
    if (limit != 0.0f) {
      const double now = clock_.now();
      const double deadline = static_cast<double>(limit) + start;
      if (deadline < now) break;
      timeout_ms = read_timeout_ms(deadline - now);
    }
    const std::string pressed = next_key(timeout_ms);
    if (!pressed.empty()) {
      key = pressed.substr(pressed.size() - 1);
      break;
    }
  }
  // A positive wait is used up; zero or negative is kept so the caller can
  // pass the same variable again.
  seconds = positive ? 0.0f : entry_value;
  return key;
}

void Keyboard::error_buzz() { sound_.play(kBuzzTones, 2); }

std::string Keyboard::wait_key() {
  for (;;) {
    std::string key = next_key(-1);
    if (!key.empty()) return key;
  }
}

std::string Keyboard::wait_character() {
  std::string key = wait_key();
  if (key.size() > 1) left_over_ = key.substr(1);
  return key.substr(0, 1);
}

}  // namespace varnel
