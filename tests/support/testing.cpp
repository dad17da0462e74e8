/*
 * Hands out scripted keys in queue order and records sounds; a read that has to wait moves the
 * fake clock instead of spending real time, and throws if it could never end.
 */
#include "tests/support/testing.h"

#include <limits>
#include <utility>

namespace varnel {

namespace {
constexpr double kAlreadyWaiting = -std::numeric_limits<double>::infinity();
}

ScriptedKeys::ScriptedKeys(std::initializer_list<std::string> keys, FakeClock* clock)
    : clock_(clock) {
  for (const std::string& key : keys) push(key);
}

void ScriptedKeys::push(std::string key) { keys_.push_back({kAlreadyWaiting, std::move(key)}); }

void ScriptedKeys::push_at(double arrival_seconds, std::string key) {
  keys_.push_back({arrival_seconds, std::move(key)});
}

std::string ScriptedKeys::deliver() {
  empty_polls_ = 0;
  std::string key = std::move(keys_.front().key);
  keys_.pop_front();
  return key;
}

std::string ScriptedKeys::read_key(int timeout_ms) {
  ++reads_;
  if (timeout_ms < 0) ++blocking_reads_;

  // Without a clock, now is infinite, so any queued key is delivered here and the clock_->set
  // calls below are reached only with a clock.
  const double now = clock_ ? clock_->now() : std::numeric_limits<double>::infinity();
  if (!keys_.empty() && keys_.front().arrival <= now) return deliver();

  if (timeout_ms == 0) {
    if (++empty_polls_ > poll_limit_) throw ScriptExhausted();
    return "";
  }
  if (timeout_ms < 0) {
    if (keys_.empty()) throw ScriptExhausted();
    clock_->set(keys_.front().arrival);
    return deliver();
  }
  const double waited = timeout_ms / 1000.0;
  // From 10 s with a time-out of 500, a key due at 10.5 is delivered; one due at 10.6 stays queued
  // and the clock stops at 10.5.
  if (!keys_.empty() && keys_.front().arrival <= now + waited) {
    clock_->set(keys_.front().arrival);
    return deliver();
  }
  if (clock_) clock_->advance(waited);
  return "";
}

void RecordingSound::play(const Tone* tones, int count) {
  // Added before the tones are looked at, so a null or empty play still counts as an event.
  events_.emplace_back();
  for (int i = 0; tones != nullptr && i < count; ++i) events_.back().push_back(tones[i]);
}

}  // namespace varnel
