// The long options: values read, faults named, the combinations refused.

#include "driver/cli_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnel {
namespace {

CliParse parse(std::vector<const char*> args) { return parse_cli(args); }

TEST(CliOptions, LongOptionSelectsTheCommandLineForScripts) {
  EXPECT_TRUE(has_long_option(std::vector<const char*>{"/L", "--date", "today"}));
  EXPECT_FALSE(has_long_option(std::vector<const char*>{"/N", "-P", "-12"}));
}

TEST(CliOptions, ReadsEveryOption) {
  const CliParse p = parse({"--from", "03-01-2027", "--to=2027-03-31", "--format", "csv",
                            "--output", "out.csv", "--lat", "40:42:46N", "--lon", "-74.006", "--tz",
                            "America/New_York", "--twilight", "nautical"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.options.from->date, (CalendarDate{2027, 3, 1}));
  EXPECT_EQ(p.options.to->date, (CalendarDate{2027, 3, 31}));
  EXPECT_EQ(p.options.format, ExportFormat::kCsv);
  EXPECT_EQ(*p.options.output, "out.csv");
  EXPECT_NEAR(*p.options.latitude, 40 + 42 / 60.0 + 46 / 3600.0, 1e-12);
  EXPECT_DOUBLE_EQ(*p.options.longitude, -74.006);
  EXPECT_EQ(*p.options.zone, "America/New_York");
  EXPECT_EQ(*p.options.twilight, 12);
}

TEST(CliOptions, DatesInBothFormsAndToday) {
  struct Case {
    const char* text;
    bool ok;
    CalendarDate date;
  };
  for (const Case& c : std::vector<Case>{{"2027-03-14", true, {2027, 3, 14}},
                                         {"03-14-2027", true, {2027, 3, 14}},
                                         {"1800-01-01", true, {1800, 1, 1}},
                                         {"2200-12-31", true, {2200, 12, 31}},
                                         {"2000-02-29", true, {2000, 2, 29}},
                                         {"1900-02-29", false, {}},
                                         {"2027-02-30", false, {}},
                                         {"1799-12-31", false, {}},
                                         {"2201-01-01", false, {}},
                                         {"2027-3-14", false, {}},
                                         {"2027-03-14x", false, {}},
                                         {"+027-03-14", false, {}},
                                         {"", false, {}}}) {
    DateArgument date;
    const std::string error = parse_date_argument(c.text, date);
    EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
    if (c.ok) {
      EXPECT_EQ(date.date, c.date) << c.text;
    }
  }
  DateArgument today;
  EXPECT_EQ(parse_date_argument("today", today), "");
  EXPECT_TRUE(today.today);
}

TEST(CliOptions, AnglesSignedOrWithSuffix) {
  struct Case {
    const char* text;
    bool latitude;
    bool ok;
    double value;
  };
  for (const Case& c :
       std::vector<Case>{{"51.4772", true, true, 51.4772},
                         {"-33.87", true, true, -33.87},
                         {"33:52S", true, true, -(33 + 52 / 60.0)},
                         {"-33:52s", true, true, -(33 + 52 / 60.0)},
                         {"+33:52N", true, true, 33 + 52 / 60.0},
                         {"0:0:36W", false, true, -0.01},
                         {"151:12:30.5E", false, true, 151 + 12 / 60.0 + 30.5 / 3600},
                         {"90", true, true, 90},
                         {"180W", false, true, -180},
                         {"-33:52N", true, false, 0},  // sign and suffix disagree
                         {"+74W", false, false, 0},
                         {"40E", true, false, 0},  // a longitude's suffix on a latitude
                         {"90.0001", true, false, 0},
                         {"181", false, false, 0},
                         {"40:60", true, false, 0},
                         {"40.5:30", true, false, 0},
                         {"40:30:20:10", true, false, 0},
                         {"1e2", true, false, 0},
                         {"nan", true, false, 0},
                         {"", true, false, 0},
                         {"N", true, false, 0}}) {
    double value = 0;
    const std::string error = parse_angle(c.text, c.latitude, value);
    EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
    if (c.ok) {
      EXPECT_NEAR(value, c.value, 1e-12) << c.text;
    }
  }
}

TEST(CliOptions, TwilightAngles) {
  for (const auto& [text, angle] : std::vector<std::pair<const char*, int>>{
           {"civil", 6}, {"nautical", 12}, {"astronomical", 18}, {"5", 5}, {"25", 25}}) {
    std::int16_t out = 0;
    EXPECT_EQ(parse_twilight(text, out), "") << text;
    EXPECT_EQ(out, angle) << text;
  }
  for (const char* text : {"4", "26", "12.5", "-6", "dusk", ""}) {
    std::int16_t out = 0;
    EXPECT_NE(parse_twilight(text, out), "") << text;
  }
}

TEST(CliOptions, FaultsNameTheOption) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  for (const Case& c : std::vector<Case>{
           // A unique prefix names the option.
           {{"--dat", "2027-03-14x"},
            "--date: '2027-03-14x' is not a date (YYYY-MM-DD, MM-DD-YYYY or today)"},
           {{"--nope"}, "unknown option --nope (see --help)"},
           {{"--nope=3"}, "unknown option --nope (see --help)"},
           {{"--date"}, "--date needs a value"},
           {{"--help=yes"}, "--help takes no value"},
           {{"--format", "pdf"},
            "--format: 'pdf' is not a format (text, json, csv, ics, or svg with --chart)"},
           {{"--date", "today", "--from", "today", "--to", "today"},
            "--date cannot be combined with --from/--to"},
           {{"--to", "2027-01-01"}, "--to needs --from"},
           {{"--lat", "10"}, "--lat needs --lon"},
           {{"--from", "2027-02-01", "--to", "2027-01-31"},
            "--from 2027-02-01 is after --to 2027-01-31"},
           {{"--date", "today", "/N"},
            "unexpected argument '/N' (the switches /N /P ... cannot be mixed with long options)"},
           {{"--output="}, "--output: the file name is empty"},
       }) {
    EXPECT_EQ(parse(c.args).error, c.error);
  }
}

TEST(CliOptions, ParsesAgainAfterAFault) {
  EXPECT_FALSE(parse({"--nope"}).ok());
  const CliParse p = parse({"--version"});
  EXPECT_TRUE(p.ok()) << p.error;
  EXPECT_TRUE(p.options.version);
}

TEST(CliOptions, HelpListsEveryOptionWithAnExample) {
  const std::string help = cli_help_text("varnel");
  for (const char* option :
       {"--help", "--version", "--date DATE", "--from DATE", "--to DATE", "--format FORMAT",
        "--output FILE", "--lat ANGLE", "--lon ANGLE", "--tz ZONE", "--twilight ANGLE"}) {
    EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option;
  }
  EXPECT_NE(help.find("e.g. --tz Europe/London"), std::string::npos);
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

TEST(CliOptions, ZoneAloneIsAScreenRun) {
  std::string zone;
  std::vector<const char*> rest;
  EXPECT_TRUE(screen_zone_argument(std::vector<const char*>{"/L", "--tz", "Europe/London", "/M"},
                                   zone, rest));
  EXPECT_EQ(zone, "Europe/London");
  EXPECT_EQ(rest, (std::vector<const char*>{"/L", "/M"}));
  EXPECT_TRUE(screen_zone_argument(std::vector<const char*>{"--tz=+05:45"}, zone, rest));
  EXPECT_EQ(zone, "+05:45");
  EXPECT_TRUE(rest.empty());
  // Any other long option, a second --tz or a missing value: the command line for scripts.
  for (const std::vector<const char*>& args :
       {std::vector<const char*>{"--tz", "UTC", "--date", "today"},
        std::vector<const char*>{"--tz", "UTC", "--tz", "UTC"}, std::vector<const char*>{"--tz"},
        std::vector<const char*>{"/L"}}) {
    EXPECT_FALSE(screen_zone_argument(args, zone, rest)) << args.size();
  }
}

}  // namespace
}  // namespace varnel
