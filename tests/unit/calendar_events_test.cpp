// --events: the names read (those of --next), the faults named, and the
// choice refused where no calendar is written.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/cli_options.h"
#include "driver/export_run.h"

namespace varnel {
namespace {

// Runs a table of values through parse_cli with the format held at ics, so only the event list can
// cause a refusal. Accepted rows must give the events in the order typed.
TEST(CalendarEvents, NamesOfTheNextOption) {
  const struct {
    const char* value;
    std::vector<SkyEvent> events;  // empty: refused
    // Looked for as a substring, so the noon row can stop partway through the list of valid names.
    const char* error;
  } cases[] = {
      {"sunrise", {SkyEvent::kSunrise}, ""},
      {"sunset,dawn,dusk", {SkyEvent::kSunset, SkyEvent::kDawn, SkyEvent::kDusk}, ""},
      {"moonrise,moonset,darkness-start,darkness-end",
       {SkyEvent::kMoonrise, SkyEvent::kMoonset, SkyEvent::kDarknessStart, SkyEvent::kDarknessEnd},
       ""},
      {"noon", {}, "'noon' is not an event (sunrise, sunset, "},
      {"sunrise,,sunset", {}, "'' is not an event"},
      {"sunrise,", {}, "'' is not an event"},
      {"", {}, "'' is not an event"},
      {"Sunrise", {}, "'Sunrise' is not an event"},
  };
  for (const auto& c : cases) {
    const CliParse p = parse_cli(std::vector<const char*>{"--format", "ics", "--events", c.value});
    // An empty piece between commas counts as a name: a doubled comma, a trailing one and an empty
    // value are all refused as ''.
    if (c.events.empty()) {
      EXPECT_NE(p.error.find(c.error), std::string::npos) << c.value << ": " << p.error;
      EXPECT_NE(p.error.find("--events"), std::string::npos) << p.error;
    } else {
      // ASSERT, not EXPECT, because the next line dereferences events, which stays unset when the
      // option is not given.
      ASSERT_TRUE(p.ok()) << c.value << ": " << p.error;
      EXPECT_EQ(*p.options.events, c.events) << c.value;
    }
  }
  EXPECT_FALSE(parse_cli(std::vector<const char*>{"--format", "ics"}).options.events);
}

// The status and the standard error of a run.
struct RunResult {
  int status = 0;
  std::string out, err;
};
RunResult run(const std::vector<const char*>& args) {
  CliEnvironment env;
  // A path that should not exist keeps a configuration on the test machine from changing the
  // result.
  env.config_path = "/nonexistent/varnel.cfg";
  env.today = {2027, 3, 14};
  env.out = std::tmpfile();
  env.err = std::tmpfile();
  RunResult r;
  r.status = run_cli(args, env);
  for (auto [file, text] : {std::pair{env.out, &r.out}, std::pair{env.err, &r.err}}) {
    // The position stands after what run_cli wrote, and C requires a repositioning call between
    // writing and reading a stream.
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
      text->append(buffer, n);
    std::fclose(file);
  }
  return r;
}

TEST(CalendarEvents, OnlyForACalendar) {
  const std::vector<const char*> site = {"--lat",  "40.71",  "--lon",      "-74.01",   "--tz",
                                         "-05:00", "--date", "2027-03-14", "--events", "sunset"};
  // The empty first list adds nothing, so the refusal must also hold when no output form is named.
  for (const std::vector<const char*>& more : {std::vector<const char*>{},
                                               {"--format", "csv"},
                                               {"--format", "json"},
                                               {"--chart"},
                                               {"--next", "sunset"}}) {
    std::vector<const char*> args = site;
    args.insert(args.end(), more.begin(), more.end());
    const RunResult r = run(args);
    EXPECT_EQ(r.status, kExitUsage) << r.err;
    // The whole text is compared, so a second message would fail too.
    EXPECT_EQ(r.err, "varnel: --events is for --format ics\n");
    EXPECT_EQ(r.out, "");
  }
  std::vector<const char*> ics = site;
  ics.insert(ics.end(), {"--format", "ics"});
  const RunResult r = run(ics);
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(r.out.find("UID:20270314-sunset-40.71_-74.01@varnel\r\n"), std::string::npos);
  // An event that was not chosen must not appear anywhere in the calendar.
  EXPECT_EQ(r.out.find("sunrise"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace varnel
