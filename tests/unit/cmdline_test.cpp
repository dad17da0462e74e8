#include "driver/cmdline.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace varnel {
namespace {

// Which switches a command line set, in one comparable text: "NPLCSM" order.
std::string switches(const RunOptions& o) {
  std::string s;
  if (o.one_line) s += 'N';
  if (o.print_only) s += 'P';
  if (o.quick_start) s += 'L';
  if (o.reconfigure) s += 'C';
  if (o.snow_suppression) s += 'S';
  if (o.monochrome) s += 'M';
  return s;
}

TEST(CommandLine, SwitchesAnglesAndErrors) {
  const struct {
    const char* tail;
    int error;
    const char* switches;  // set when accepted
    int angle;             // when accepted
  } cases[] = {
      {"", 0, "", 18},
      {"   ", 0, "", 18},
      {"/N", 0, "N", 18},
      {"/n", 0, "N", 18},
      {"  -p", 0, "P", 18},
      {"/N /L", 0, "NL", 18},
      {"/S /M /L", 0, "LSM", 18},
      {"L, M", 0, "LM", 18},
      {"/N /P", 1, "", 0},
      {"/N /S", 1, "", 0},
      {"/N /M", 1, "", 0},
      {"/P /S", 1, "", 0},
      {"/P /M", 1, "", 0},
      {"/N/C", 0, "", 18},  // one word "NC": no switch at all
      {"/20", 0, "", 20},
      {"-20", 0, "", 20},
      {"/5", 0, "", 5},
      {"/25", 0, "", 25},
      {"/0", 2, "", 0},  // no twilight at the horizon
      {"/N /00", 2, "", 0},
      {"/20 /22", 0, "", 22},  // the later number holds
      {"/20ABC", 0, "", 20},
      {"/P 0016", 0, "P", 16},
      {"20.5", 3, "", 0},
      {"/N /X.Y", 3, "", 0},
      {"/N /P 20.5", 3, "", 0},  // the full stop is looked for first
      {"/4", 2, "", 0},
      {"/26", 2, "", 0},
      {"/N /4", 2, "", 0},
      {"/N /P /4", 1, "", 0},  // the switches are checked before the angle
      {"/99999", 2, "", 0},    // more than 16 bits
      {"/4294967317", 2, "", 0},
      {"/99999 /20", 0, "", 20},
      {"/A /B /C2 /D /N", 0, "", 18},  // a fifth word is not read
      {"/A /B /D /N /P", 0, "N", 18},
  };
  for (const auto& c : cases) {
    const CommandLine line = parse_command_line(c.tail);
    EXPECT_EQ(line.error_code, c.error) << '"' << c.tail << '"';
    if (c.error == 0) {
      EXPECT_TRUE(line.message.empty()) << c.tail;
      EXPECT_EQ(switches(line.options), c.switches) << '"' << c.tail << '"';
      EXPECT_EQ(line.options.twilight_angle, c.angle) << '"' << c.tail << '"';
    }
  }
}

TEST(CommandLine, ErrorMessages) {
  EXPECT_EQ(parse_command_line("/N /P").message, "Incompatible command line parameters.");
  EXPECT_EQ(parse_command_line("/30").message, "Twilight angle must be between 5 and 25 degrees");
  EXPECT_EQ(parse_command_line("/0").message, "Twilight angle must be between 5 and 25 degrees");
  EXPECT_EQ(parse_command_line("17.5").message, "Decimals not allowed in twilight angle");
}

// Switch C asks for the setup and nothing more, whatever follows it; the
// configuration file is never touched here (the end-to-end tests check the
// file itself).
TEST(CommandLine, SwitchCAsksForTheSetup) {
  const struct {
    const char* tail;
    int error;
    bool need_setup;
  } cases[] = {{"/C", 0, true},     {"/n /c", 0, true}, {"/C /N /P", 1, true},
               {"/C /30", 2, true}, {"/C /0", 2, true}, {"/C 20.5", 3, false}};
  for (const auto& c : cases) {
    const CommandLine line = parse_command_line(c.tail);
    EXPECT_EQ(line.error_code, c.error) << c.tail;
    EXPECT_EQ(line.need_setup, c.need_setup) << c.tail;
    EXPECT_EQ(line.options.reconfigure, c.need_setup) << c.tail;
  }
}

TEST(CommandLine, TailJoinsTheArgumentsWithBlanks) {
  const char* argv[] = {"varnel", "/N", "20", "-l"};
  EXPECT_EQ(command_tail(4, argv), "/N 20 -l");
  EXPECT_EQ(command_tail(1, argv), "");
}

TEST(CommandLine, DatesAsTheClockGivesThem) {
  std::tm date{};
  date.tm_year = 1991 - 1900;
  date.tm_mon = 2;
  date.tm_mday = 5;
  EXPECT_EQ(calendar_date(date), (CalendarDate{1991, 3, 5}));
  date.tm_year = 2200 - 1900;
  date.tm_mon = 11;
  date.tm_mday = 31;
  EXPECT_EQ(calendar_date(date), (CalendarDate{2200, 12, 31}));

  // Today, read on either side of the call in case midnight passes between.
  auto local_today = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return calendar_date(local);
  };
  const CalendarDate before = local_today();
  const CalendarDate today = today_date();
  const CalendarDate after = local_today();
  EXPECT_TRUE(today == before || today == after) << iso_date_text(today);
}

}  // namespace
}  // namespace varnel
