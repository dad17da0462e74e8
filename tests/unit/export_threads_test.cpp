// A range of the command line is computed by worker threads and written in
// date order: the output is the same bytes for any number of threads.

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "driver/export_run.h"
#include "driver/ordered_blocks.h"
#include "driver/zone.h"
#include "tests/unit/cli_output.h"

namespace varnel {
namespace {

TEST(ThreadCount, FromTheEnvironmentOrTheMachine) {
  struct Case {
    const char* env;
    unsigned hardware;
    int expected;
  };
  const Case cases[] = {
      {nullptr, 8, 8},
      {"", 8, 8},
      {"1", 8, 1},
      {"4", 1, 4},
      {"0", 6, 6},
      {"-2", 6, 6},
      {"3x", 6, 6},
      {"many", 6, 6},
      {nullptr, 0, 1},
      {"100000", 2, kMaxThreads},
      {nullptr, 1000, kMaxThreads},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(thread_count(c.env, c.hardware), c.expected)
        << "VARNEL_THREADS=" << (c.env ? c.env : "(unset)") << " cores " << c.hardware;
  }
}

TEST(OrderedBlocks, TakenInOrderWhateverTheThreads) {
  for (int threads : {1, 2, 5, 16}) {
    std::vector<std::string> taken;
    const bool completed = run_ordered_blocks(
        200, threads,
        [](std::size_t i) {
          // Uneven work, so blocks are finished out of order.
          std::string text;
          for (std::size_t k = 0; k < (i * 7919) % 5000; ++k)
            text += static_cast<char>('a' + k % 26);
          return std::to_string(i) + ":" + std::to_string(text.size());
        },
        [&](std::string& block) {
          taken.push_back(block);
          return true;
        });
    EXPECT_TRUE(completed);
    ASSERT_EQ(taken.size(), 200u) << threads << " threads";
    for (std::size_t i = 0; i < taken.size(); ++i) {
      EXPECT_EQ(taken[i], std::to_string(i) + ":" + std::to_string((i * 7919) % 5000))
          << threads << " threads";
    }
  }
}

TEST(OrderedBlocks, StopsWhenTheConsumerSaysSo) {
  for (int threads : {1, 4}) {
    std::vector<std::size_t> taken;
    std::atomic<std::size_t> made{0};
    const bool completed = run_ordered_blocks(
        10000, threads,
        [&](std::size_t i) {
          ++made;
          return std::to_string(i);
        },
        [&](std::string& block) {
          taken.push_back(std::stoul(block));
          return taken.size() < 3;
        });
    EXPECT_FALSE(completed);
    EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2})) << threads << " threads";
    // Only the blocks ahead of the consumer were made, not the whole range.
    EXPECT_LT(made.load(), 1000u) << threads << " threads";
  }
}

TEST(OrderedBlocks, AWorkersExceptionReachesTheCaller) {
  for (int threads : {1, 3}) {
    std::size_t taken = 0;
    EXPECT_THROW(run_ordered_blocks(
                     50, threads,
                     [](std::size_t i) -> std::string {
                       if (i == 20) throw std::runtime_error("block 20");
                       return "x";
                     },
                     [&](std::string&) {
                       ++taken;
                       return true;
                     }),
                 std::runtime_error);
    EXPECT_LE(taken, 20u) << threads << " threads";
  }
}

TEST(ThreadedExport, SameBytesAsOneThread) {
  // Eight years at a zone with daylight time (offset changes inside the
  // searched days) and at a fixed offset, in every format.
  for (const char* zone : {"America/New_York", "+05:45"}) {
    for (const char* format : {"csv", "json", "text"}) {
      const std::vector<const char*> args = {"--lat", "40.71",      "--lon",    "-74.01",
                                             "--tz",  zone,         "--from",   "1998-01-01",
                                             "--to",  "2005-12-31", "--format", format};
      const std::string one = cli_output(args, 1);
      ASSERT_EQ(one.rfind("status 0\n", 0), 0u) << zone << " " << format;
      ASSERT_GT(one.size(), 2922u * 100) << zone << " " << format;
      for (int threads : {2, 4, 7}) {
        EXPECT_TRUE(cli_output(args, threads) == one)
            << zone << " " << format << " with " << threads << " threads";
      }
    }
  }
}

TEST(ThreadedExport, EachZoneFromManyWorkersAtOnce) {
  // The workers of a run ask its zone at once, without a lock; the years go
  // past 2038, where the zones' rules take over from their files' changes.
  for (const char* zone :
       {"America/New_York", "America/Santiago", "Australia/Lord_Howe", "+05:45"}) {
    const std::vector<const char*> args = {"--lat", "-33.45",     "--lon",    "-70.67",
                                           "--tz",  zone,         "--from",   "2030-01-01",
                                           "--to",  "2045-12-31", "--format", "json"};
    const std::string one = cli_output(args, 1);
    ASSERT_EQ(one.rfind("status 0\n", 0), 0u) << zone;
    EXPECT_TRUE(cli_output(args, 6) == one) << zone << " with 6 threads";
  }
}

TEST(ZoneThreads, ManyZonesAskedAtOnce) {
  // Threads ask four zones at once, each in its own order, for the offsets of
  // every date of sixteen years and of instants six hours apart: each answer
  // is the one the same zone gives a single thread.
  std::vector<std::unique_ptr<TimeZone>> zones;
  for (const char* name :
       {"America/New_York", "America/Santiago", "Australia/Lord_Howe", "+05:45"}) {
    zones.push_back(open_zone(name).zone);
    ASSERT_TRUE(zones.back()) << name;
  }
  const std::int64_t first_day = days_since_1970({2030, 1, 1});
  const std::int64_t last_day = days_since_1970({2045, 12, 31});
  const auto answers = [&](const TimeZone& zone) {
    std::string text;
    for (std::int64_t day = first_day; day <= last_day; ++day) {
      const ZoneOffset offset = zone.date_offset(date_of_days_since_1970(day));
      text += offset_text(offset.minutes) + offset.abbreviation;
      for (int quarter = 0; quarter < 4; ++quarter) {
        const ZoneOffset at = zone.event_offset(day * 86400 + quarter * 21600, {}, offset);
        text += offset_text(at.minutes) + at.abbreviation;
      }
    }
    return text;
  };
  std::vector<std::string> alone;
  for (const auto& zone : zones) alone.push_back(answers(*zone));
  constexpr int kThreads = 8;
  std::vector<std::vector<bool>> same(kThreads, std::vector<bool>(zones.size()));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t k = 0; k < zones.size(); ++k) {
        const std::size_t z = (k + static_cast<std::size_t>(t)) % zones.size();
        same[static_cast<std::size_t>(t)][z] = answers(*zones[z]) == alone[z];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (std::size_t z = 0; z < zones.size(); ++z) {
      EXPECT_TRUE(same[static_cast<std::size_t>(t)][z]) << zones[z]->name() << ", thread " << t;
    }
  }
  // The zones' answers differ, so one zone answering for another would show.
  EXPECT_NE(alone[0], alone[1]);
  EXPECT_NE(alone[2], alone[3]);
}

}  // namespace
}  // namespace varnel
