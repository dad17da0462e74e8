// The system's own zone, for a site given by --lat/--lon alone: the TZ
// variable in each of its forms, else the local time file (a link into the
// zone database, a copy of a zone file, none at all). Every case here uses
// a zone database and a local time file made in a temporary folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/export_run.h"
#include "driver/zone.h"
#include "tests/unit/zone_fixture.h"

namespace varnel {
namespace {

constexpr std::int64_t kJuly2027 = 1814400000;     // 2027-07-01 (about)
constexpr std::int64_t kJanuary2027 = 1799539200;  // 2027-01-10

std::string system_file(const char* name) {
  std::ifstream in(std::string("/usr/share/zoneinfo/") + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class SystemZone : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    zoneinfo_ = dir_.path() + "/zoneinfo";
    dir_.write("zoneinfo/Europe/Paris", system_file("Europe/Paris"));
    dir_.write("zoneinfo/Asia/Tokyo", system_file("Asia/Tokyo"));
    dir_.write("zoneinfo/Broken/Zone", system_file("Asia/Tokyo").substr(0, 60));
    std::filesystem::create_directories(dir_.path() + "/etc");
    localtime_ = dir_.path() + "/etc/localtime";
  }

  SystemZoneSource source(std::optional<std::string> tz) const {
    return {std::move(tz), localtime_, zoneinfo_};
  }

  // The zone's name and its offset in July and January ("Europe/Paris
  // +02:00 CEST +01:00 CET"), or the error.
  std::string opened(std::optional<std::string> tz) const {
    const ZoneOpen open = open_system_zone(source(std::move(tz)));
    if (!open.zone) return "error: " + open.error;
    const ZoneOffset july = open.zone->event_offset(kJuly2027, {}, {});
    const ZoneOffset january = open.zone->event_offset(kJanuary2027, {}, {});
    return open.zone->name() + " " + offset_text(july.minutes) + " " + july.abbreviation + " " +
           offset_text(january.minutes) + " " + january.abbreviation;
  }

  zone_fixture::TempDir dir_;
  std::string zoneinfo_, localtime_;
};

TEST_F(SystemZone, TheTzVariableInEachForm) {
  std::filesystem::create_symlink(zoneinfo_ + "/Asia/Tokyo", localtime_);
  struct Case {
    std::string tz;
    std::string zone;
  };
  const std::string tokyo = "Asia/Tokyo +09:00 JST +09:00 JST";
  for (const Case& c : std::vector<Case>{
           {"Europe/Paris", "Europe/Paris +02:00 CEST +01:00 CET"},
           {":Europe/Paris", "Europe/Paris +02:00 CEST +01:00 CET"},
           {zoneinfo_ + "/Europe/Paris", "Europe/Paris +02:00 CEST +01:00 CET"},
           {":" + zoneinfo_ + "/./Europe/Paris", "Europe/Paris +02:00 CEST +01:00 CET"},
           // A rule of its own; its signs are those of POSIX (west positive).
           {"EST5EDT,M3.2.0,M11.1.0", "EST5EDT,M3.2.0,M11.1.0 -04:00 EDT -05:00 EST"},
           {"UTC-3", "UTC-3 +03:00 UTC +03:00 UTC"},
           {"<+0545>-5:45", "<+0545>-5:45 +05:45 +0545 +05:45 +0545"},
           // Empty is UTC; ":" alone and the local time file's own path are that file.
           {"", "UTC +00:00 UTC +00:00 UTC"},
           {":", tokyo},
           {localtime_, tokyo},
           {":" + localtime_, tokyo},
           // Faults say which zone could not be used.
           {"Mars/Olympus", "error: the TZ variable ('Mars/Olympus') names no zone of " +
                                zoneinfo_ +
                                " and is not a zone rule such as EST5EDT,M3.2.0,M11.1.0"},
           {"../zoneinfo/Europe/Paris",
            "error: the TZ variable ('../zoneinfo/Europe/Paris') names "
            "no zone of " +
                zoneinfo_ + " and is not a zone rule such as EST5EDT,M3.2.0,M11.1.0"},
           {"/nonexistent/Zone", "error: the TZ variable ('/nonexistent/Zone') names no zone file"},
       }) {
    EXPECT_EQ(opened(c.tz), c.zone) << "TZ=" << c.tz;
  }
  const std::string damaged = opened("Broken/Zone");
  EXPECT_EQ(damaged.rfind("error: the zone file of 'Broken/Zone' (", 0), 0u) << damaged;
  EXPECT_NE(damaged.find("is damaged"), std::string::npos) << damaged;
}

TEST_F(SystemZone, TheLocalTimeFileWithoutTz) {
  // No local time file: UTC.
  EXPECT_EQ(opened(std::nullopt), "UTC +00:00 UTC +00:00 UTC");
  // A link into the database names the zone as the database does, also
  // when the link is relative.
  std::filesystem::create_symlink(zoneinfo_ + "/Europe/Paris", localtime_);
  EXPECT_EQ(opened(std::nullopt), "Europe/Paris +02:00 CEST +01:00 CET");
  std::filesystem::remove(localtime_);
  std::filesystem::create_symlink("../zoneinfo/Asia/Tokyo", localtime_);
  EXPECT_EQ(opened(std::nullopt), "Asia/Tokyo +09:00 JST +09:00 JST");
  // A link to a zone file outside the database, or a copy: the file itself,
  // named by its path.
  std::filesystem::remove(localtime_);
  const std::string outside = dir_.write("elsewhere/Paris", system_file("Europe/Paris"));
  std::filesystem::create_symlink(outside, localtime_);
  EXPECT_EQ(opened(std::nullopt), localtime_ + " +02:00 CEST +01:00 CET");
  std::filesystem::remove(localtime_);
  dir_.write("etc/localtime", system_file("Europe/Paris"));
  EXPECT_EQ(opened(std::nullopt), localtime_ + " +02:00 CEST +01:00 CET");
  // A link to nothing: UTC; a damaged file: refused.
  std::filesystem::remove(localtime_);
  std::filesystem::create_symlink(dir_.path() + "/nothing", localtime_);
  EXPECT_EQ(opened(std::nullopt), "UTC +00:00 UTC +00:00 UTC");
  std::filesystem::remove(localtime_);
  dir_.write("etc/localtime", system_file("Europe/Paris").substr(0, 100));
  EXPECT_EQ(opened(std::nullopt).rfind("error: the zone file of '" + localtime_ + "'", 0), 0u);
}

TEST_F(SystemZone, ASiteWithoutAZoneTakesTheSystems) {
  const auto run = [&](std::optional<std::string> tz) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    CliEnvironment env;
    env.config_path = "/nonexistent/varnel.cfg";
    env.today = {2027, 3, 14};
    env.out = out;
    env.err = err;
    env.zoneinfo_dir = zoneinfo_;
    env.localtime_path = localtime_;
    env.tz_variable = std::move(tz);
    env.threads = 1;
    const std::vector<const char*> args = {"--lat",  "35.68",      "--lon",    "139.77",
                                           "--date", "2027-07-01", "--format", "csv"};
    const int status = run_cli(args, env);
    std::string text = "status " + std::to_string(status) + "\n";
    for (std::FILE* file : {out, err}) {
      std::rewind(file);
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, n);
      }
      std::fclose(file);
    }
    return text;
  };
  const std::string tokyo = run("Asia/Tokyo");
  EXPECT_EQ(tokyo.rfind("status 0\n", 0), 0u) << tokyo;
  EXPECT_NE(tokyo.find(",Asia/Tokyo,"), std::string::npos) << tokyo;
  EXPECT_NE(tokyo.find("2027-07-01T04:"), std::string::npos) << tokyo;  // sunrise, JST
  EXPECT_NE(tokyo.find("+09:00"), std::string::npos) << tokyo;
  // Without TZ and without a local time file: UTC, named so.
  const std::string utc = run(std::nullopt);
  EXPECT_EQ(utc.rfind("status 0\n", 0), 0u) << utc;
  EXPECT_NE(utc.find(",UTC,"), std::string::npos) << utc;
  // A TZ that names nothing: a configuration fault, said in one line.
  const std::string unknown = run("Mars/Olympus");
  EXPECT_EQ(
      unknown.rfind("status 78\nvarnel: the system's zone: the TZ variable ('Mars/Olympus')", 0),
      0u)
      << unknown;
  EXPECT_NE(unknown.find("; give --tz ZONE\n"), std::string::npos) << unknown;
}

}  // namespace
}  // namespace varnel
