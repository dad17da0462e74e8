/*
 * Runs a Keyboard against a scripted key source, a hand-set clock and a recording sound sink, so
 * waits of up to two hours finish without real time passing. Each test queues keys, at once or at
 * a clock time, then calls the keyboard and checks the returned string, the clock and what is left
 * in the queue. A table covers the timed wait; single tests cover polling, clearing, the buzz and
 * the split of two-byte keys.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "tests/support/testing.h"

namespace varnel {
namespace {

using namespace std::string_literals;

using namespace keys;  // the named keys: kEnter, kEsc, kUp, kF1 ...

// Member order matters: keys takes the clock's address and keyboard is built from the three
// members above it, so they must be declared first.
struct Rig {
  FakeClock clock{1000.0};
  ScriptedKeys keys{&clock};
  RecordingSound sound;
  Keyboard keyboard{keys, clock, sound};
};

struct WaitCase {
  const char* name;
  float seconds;
  double key_arrival;  // seconds after the start; < 0 means no key at all
  std::string key;
  std::string expected_key;
  // What the by-reference argument holds after the call: 0 for a positive limit, the unchanged
  // value for a negative one.
  float expected_seconds;
  double expected_elapsed_min;
  double expected_elapsed_max;
};
// A failure names the case instead of dumping its bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class WaitasecTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitasecTest, ReturnsTheLastCharacterOrTimesOut) {
  const WaitCase& c = GetParam();
  Rig rig;
  const double start = rig.clock.now();
  if (c.key_arrival >= 0) rig.keys.push_at(start + c.key_arrival, c.key);

  // A local copy, because the call writes to its argument and the parameter is const.
  float seconds = c.seconds;
  const std::string key = rig.keyboard.wait_for_key_or_seconds(seconds);

  EXPECT_EQ(key, c.expected_key);
  EXPECT_EQ(seconds, c.expected_seconds);
  const double elapsed = rig.clock.now() - start;
  EXPECT_GE(elapsed, c.expected_elapsed_min);
  EXPECT_LE(elapsed, c.expected_elapsed_max);
  // Waits block on the key source for the time left instead of spinning.
  EXPECT_LE(rig.keys.reads(), 3);
}

// The sign does not change the length of the wait: 2 and -2 both time out after 2 seconds. Zero
// and infinity set no limit. Names become test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, WaitasecTest,
    ::testing::Values(WaitCase{"TwoSecondsNoKey", 2.0f, -1, "", "", 0.0f, 2.0, 2.01},
                      WaitCase{"MinusTwoKeepsItsValue", -2.0f, -1, "", "", -2.0f, 2.0, 2.01},
                      WaitCase{"F10GivesD", 2.0f, 0.5, kF10, "D", 0.0f, 0.5, 0.5},
                      WaitCase{"UpGivesH", -5.0f, 1.0, kUp, "H", -5.0f, 1.0, 1.0},
                      WaitCase{"KeyAlreadyWaiting", 3.0f, 0.0, "x", "x", 0.0f, 0.0, 0.0},
                      WaitCase{"ZeroWaitsForTheKey", 0.0f, 5000.0, "q", "q", 0.0f, 5000.0, 5000.0},
                      WaitCase{"KeyAfterTheTimeOutIsNotTaken", 1.0f, 1.5, "z", "", 0.0f, 1.0, 1.01},
                      WaitCase{"EndlessWaitStillEndsOnAKey", std::numeric_limits<float>::infinity(),
                               7200.0, "k", "k", 0.0f, 7200.0, 7200.0}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// The wait ends at 1 second and the key comes at 1.5, so it must still be queued for wait_key.
TEST(Waitasec, KeyArrivingAfterTimeOutStaysForTheNextRead) {
  Rig rig;
  rig.keys.push_at(rig.clock.now() + 1.5, "z");
  float seconds = 1.0f;
  EXPECT_EQ(rig.keyboard.wait_for_key_or_seconds(seconds), "");
  EXPECT_EQ(rig.keys.pending(), 1u);
  EXPECT_EQ(rig.keyboard.wait_key(), "z");
}

TEST(Waitasec, NotANumberWaitsForAKeyWithoutLimit) {
  Rig rig;
  rig.keys.push_at(rig.clock.now() + 100.0, "n");
  float seconds = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(rig.keyboard.wait_for_key_or_seconds(seconds), "n");
  // NaN compares unequal even to itself, so EXPECT_EQ could not check this.
  EXPECT_TRUE(std::isnan(seconds));
}

TEST(Mhinkey, ReturnsAtOnceWhenNoKeyIsWaiting) {
  Rig rig;
  rig.keys.push_at(rig.clock.now() + 10.0, "late");
  const double before = rig.clock.now();
  EXPECT_EQ(rig.keyboard.poll_key(), "");
  EXPECT_EQ(rig.clock.now(), before);
  EXPECT_EQ(rig.keys.blocking_reads(), 0);
}

TEST(Mhinkey, DeliversKeysInOrderThenEmpty) {
  Rig rig;
  // The s suffix keeps the leading zero byte; a plain literal would end there and give an empty
  // string.
  rig.keys.push("\0;"s);
  rig.keys.push("a");
  EXPECT_EQ(rig.keyboard.poll_key(), "\0;"s);
  EXPECT_EQ(rig.keyboard.poll_key(), "a");
  EXPECT_EQ(rig.keyboard.poll_key(), "");
}

TEST(Kbclear, DropsTypedAheadKeysButNotLaterOnes) {
  Rig rig;
  rig.keys.push("1");
  rig.keys.push("2");
  rig.keys.push(kF10);
  rig.keys.push_at(rig.clock.now() + 3.0, "later");
  rig.keyboard.clear_typeahead();
  EXPECT_EQ(rig.keyboard.poll_key(), "");
  EXPECT_EQ(rig.keyboard.wait_key(), "later");
}

TEST(Errbuzz, IsOneSoundEventOfTwoTones) {
  Rig rig;
  rig.keyboard.error_buzz();
  // ASSERT stops the test here, before events()[0] could index an empty list.
  ASSERT_EQ(rig.sound.count(), 1);
  const auto& tones = rig.sound.events()[0];
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].hertz, 896);
  EXPECT_EQ(tones[1].hertz, 752);
  EXPECT_GT(tones[0].ticks, 0.0);
  EXPECT_EQ(tones[0].ticks, tones[1].ticks);
}

TEST(WaitKey, BlocksUntilAKeyComes) {
  Rig rig;
  rig.keys.push_at(rig.clock.now() + 42.0, "\r");
  EXPECT_EQ(rig.keyboard.wait_key(), "\r");
  EXPECT_EQ(rig.clock.now(), 1042.0);
}

// A two-byte key is handed out in halves: first the zero byte, then the scan code, which comes
// before the "x" queued behind it.
TEST(WaitCharacter, TakesOneCharacterAndLeavesAScanCodeWaiting) {
  Rig rig;
  rig.keys.push(kF10);
  rig.keys.push("x");
  EXPECT_EQ(rig.keyboard.wait_character(), "\0"s);
  EXPECT_EQ(rig.keyboard.poll_key(), "D");  // F10's scan code, a key of its own
  EXPECT_EQ(rig.keyboard.wait_character(), "x");
  EXPECT_EQ(rig.keyboard.poll_key(), "");

  rig.keys.push(kF10);
  EXPECT_EQ(rig.keyboard.wait_character(), "\0"s);
  rig.keyboard.clear_typeahead();  // the waiting scan code goes with the rest
  EXPECT_EQ(rig.keyboard.poll_key(), "");

  rig.keys.push(kF10);
  EXPECT_EQ(rig.keyboard.wait_character(), "\0"s);
  // Zero means no limit, yet the held scan code is returned.
  float no_limit = 0;
  EXPECT_EQ(rig.keyboard.wait_for_key_or_seconds(no_limit), "D");
}

TEST(ScriptedKeys, WaitingWithNothingLeftFailsInsteadOfHanging) {
  Rig rig;
  EXPECT_THROW(rig.keyboard.wait_key(), ScriptExhausted);
  // Polling does not block, so without this limit the loop below would spin forever.
  rig.keys.set_poll_limit(5);
  EXPECT_THROW(
      {
        while (rig.keyboard.poll_key().empty()) {
        }
      },
      ScriptExhausted);
}

}  // namespace
}  // namespace varnel
