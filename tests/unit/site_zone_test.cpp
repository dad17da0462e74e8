// The site's zone of the database: the five numbers that stand for it, the
// zone the screens run in (the command line's --tz winning over the file's
// tz= line), the names of the database and those that match a typed start.

#include "driver/site_zone.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/zone.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Seconds from 1970 of a UTC noon.
std::int64_t noon_utc(int y, int m, int d) {
  const std::chrono::sys_days days = std::chrono::year_month_day{
      std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
      std::chrono::day(static_cast<unsigned>(d))};
  return days.time_since_epoch().count() * 86400LL + 12 * 3600;
}

// The offsets are the zones' civil ones (standard time, and whether their
// clocks are put forward on the date), as published for them: Berlin CET
// and CEST, New York EST/EDT, Sydney AEST/AEDT, Kathmandu +5:45 all year,
// Phoenix MST all year, St. John's NST/NDT, Chatham +12:45/+13:45.
TEST(SiteZone, FiveNumbersFitTheZoneForAClassicReader) {
  const struct {
    const char* zone;
    double latitude;
    int y, m, d;
    float standard_zone;
    bool dst_observed, daylight_now;
  } cases[] = {
      // International: the flag is daylight time in effect at the save.
      {"Europe/Berlin", 52.52, 2027, 1, 15, 1, false, false},
      {"Europe/Berlin", 52.52, 2027, 7, 15, 1, true, true},
      {"Australia/Sydney", -33.87, 2027, 1, 15, 10, true, true},
      {"Australia/Sydney", -33.87, 2027, 7, 15, 10, false, false},
      {"Asia/Kathmandu", 27.7, 2027, 7, 15, 5.75f, false, false},
      {"America/St_Johns", 47.56, 2027, 7, 15, -3.5f, true, true},
      {"Pacific/Chatham", -43.95, 2027, 1, 15, 12.75f, true, true},
      // A listed zone north of 18 degrees: the flag is "observed", and the
      // built-in rule of a classic reader does the rest.
      {"America/New_York", 40.71, 2027, 1, 15, -5, true, false},
      {"America/New_York", 40.71, 2027, 7, 15, -5, true, true},
      {"America/Phoenix", 33.45, 2027, 7, 15, -7, false, false},
      {"America/Halifax", 44.65, 2027, 1, 15, -4, true, false},
      // The same offset south of 18 degrees is no listed zone.
      {"America/Bogota", 4.71, 2027, 1, 15, -5, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.m));
    const ZoneOpen opened = open_zone(c.zone);
    ASSERT_TRUE(opened.zone) << opened.error;
    const ClassicZoneFields fields =
        classic_zone_fields(*opened.zone, c.latitude, noon_utc(c.y, c.m, c.d));
    EXPECT_EQ(fields.standard_zone, c.standard_zone);
    EXPECT_EQ(fields.dst_observed, c.dst_observed);
    EXPECT_EQ(fields.daylight_now, c.daylight_now);
  }
}

TEST(SiteZone, TheCommandLineZoneWinsOverTheFilesZone) {
  SiteConfig site;
  site.database_zone = "Europe/Berlin";
  RunState run;
  EXPECT_EQ(choose_screen_zone(run, site, "/x/varnel.cfg"), "");
  ASSERT_NE(run.zone, nullptr);
  EXPECT_EQ(run.zone, run.file_zone.get());
  EXPECT_EQ(run.zone->name(), "Europe/Berlin");

  const ZoneOpen london = open_zone("Europe/London");
  run.command_line_zone = london.zone.get();
  EXPECT_EQ(choose_screen_zone(run, site, "/x/varnel.cfg"), "");
  EXPECT_EQ(run.zone, london.zone.get());
  EXPECT_EQ(run.file_zone, nullptr);

  // Without a tz= line the screens keep the five numbers' classic rule.
  run.command_line_zone = nullptr;
  site.database_zone.clear();
  EXPECT_EQ(choose_screen_zone(run, site, "/x/varnel.cfg"), "");
  EXPECT_EQ(run.zone, nullptr);

  // A zone the database does not know: a message naming the file.
  site.database_zone = "Europe/Atlantis";
  const std::string error = choose_screen_zone(run, site, "/x/varnel.cfg");
  EXPECT_EQ(run.zone, nullptr);
  EXPECT_NE(error.find("The configuration file /x/varnel.cfg names a zone on its tz= line"),
            std::string::npos)
      << error;
  EXPECT_NE(error.find("unknown time zone 'Europe/Atlantis'"), std::string::npos) << error;
  EXPECT_NE(error.find("start VARNEL with the switch C"), std::string::npos) << error;
}

TEST(SiteZone, ASetupNamesZonesOfTheDatabaseOnly) {
  for (const char* name : {"Europe/Berlin", "US/Eastern", "UTC", "Asia/Kathmandu"}) {
    const auto zone = open_database_zone(name);
    ASSERT_NE(zone, nullptr) << name;
    EXPECT_EQ(zone->name(), name);
  }
  for (const char* name : {"", "+05:45", "-3", "UTC+3", "Z", "Europe/Atlantis", "Europe",
                           "../../etc/passwd", "europe/berlin"}) {
    EXPECT_EQ(open_database_zone(name), nullptr) << name;
  }
}

class ZoneNames : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "varnel-zones-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }
  std::string dir_;
};

TEST_F(ZoneNames, FromTheDatabasesListsZonesAndLinksSorted) {
  write("tzdata.zi",
        "# version 2025b\n"
        "R E 1981 ma - Mar lastSu 1u 1 S\n"
        "Z Europe/Berlin 0:53:28 - LMT 1893 Ap\n"
        "1 E CE%sT\n"
        "Z America/New_York -4:56:2 - LMT 1883 N 18 17u\n"
        "L America/New_York US/Eastern\n"
        "L Europe/Berlin Arctic/Longyearbyen\n");
  write("zone1970.tab", "#codes\tcoordinates\tTZ\tcomments\nDE\t+5230+01322\tEurope/Paris\n");
  EXPECT_EQ(database_zone_names(dir_),
            (std::vector<std::string>{"America/New_York", "Arctic/Longyearbyen", "Europe/Berlin",
                                      "US/Eastern"}));
  // Without tzdata.zi, zone1970.tab's third column.
  fs::remove(dir_ + "/tzdata.zi");
  EXPECT_EQ(database_zone_names(dir_), std::vector<std::string>{"Europe/Paris"});
  fs::remove(dir_ + "/zone1970.tab");
  EXPECT_TRUE(database_zone_names(dir_).empty());
  // A list that is no plain file is not read (a FIFO would hang the setup).
  ASSERT_EQ(mkfifo((dir_ + "/tzdata.zi").c_str(), 0644), 0);
  EXPECT_TRUE(database_zone_names(dir_).empty());
}

TEST_F(ZoneNames, TheSystemsDatabase) {
  const std::vector<std::string> names = database_zone_names();
  EXPECT_GT(names.size(), 400u);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const char* name : {"Europe/Berlin", "US/Eastern", "Asia/Kathmandu", "UTC"}) {
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), name)) << name;
  }
  // Every name fits the setup's Zone name field.
  for (const std::string& name : names) EXPECT_LE(name.size(), 32u) << name;
}

TEST_F(ZoneNames, MatchingWhatWasTyped) {
  const std::vector<std::string> names = {"America/Argentina/Buenos_Aires",
                                          "America/Berlin_NH",
                                          "Asia/Tokyo",
                                          "Europe/Berlin",
                                          "Europe/Busingen",
                                          "UTC"};
  const struct {
    const char* typed;
    std::vector<std::string> matching;
  } cases[] = {
      {"Europe/", {"Europe/Berlin", "Europe/Busingen"}},
      {"  europe/b  ", {"Europe/Berlin", "Europe/Busingen"}},
      {"Berl", {"America/Berlin_NH", "Europe/Berlin"}},
      {"buenos", {"America/Argentina/Buenos_Aires"}},
      {"u", {"UTC"}},
      {"", names},
      {"   ", names},
      {"Mars/", names},  // nothing matches: every name
  };
  for (const auto& c : cases) EXPECT_EQ(zone_names_matching(names, c.typed), c.matching) << c.typed;
}

}  // namespace
}  // namespace varnel
