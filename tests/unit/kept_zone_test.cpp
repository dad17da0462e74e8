// The zone kept in the configuration file: a "tz=" line after the five
// numbers, read by the file's one reader into SiteConfig::database_zone,
// and kept, with every other later line, when the numbers are written again.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/config.h"

namespace varnel {
namespace {

class KeptZone : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/varnel-kept-zone-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/varnel.cfg";
  }
  void TearDown() override {
    std::remove(path_.c_str());
    rmdir(dir_.c_str());
  }
  void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string read() {
    std::ifstream file(path_, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // The zone the one reader finds; "" for none, "(fault)" when it refuses the file.
  std::string kept_zone(const std::string& path) {
    SiteConfig site;
    const ConfigResult result = read_site_config(path, site);
    return result.ok() ? site.database_zone : "(fault)";
  }

  std::string dir_, path_;
};

TEST_F(KeptZone, ReadByTheCommandLineIgnoredByTheReaders) {
  write("33.82,-84.35,-5,1,9\r\ntz=America/New_York\r\n");
  EXPECT_EQ(kept_zone(path_), "America/New_York");
  SiteConfig site;
  ASSERT_TRUE(read_site_config(path_, site).ok());
  EXPECT_DOUBLE_EQ(site.latitude, 33.82);
  EXPECT_EQ(site.zone_name, "Eastern");
  EXPECT_EQ(site.zone_abbrev, "EST");
  SiteConfig oneshot;
  EXPECT_TRUE(read_one_shot_config(path_, oneshot).ok());
  // read_site_config never counts a run.
  EXPECT_EQ(read(), "33.82,-84.35,-5,1,9\r\ntz=America/New_York\r\n");
}

TEST_F(KeptZone, TheFirstZoneLineAfterTheNumbers) {
  const struct {
    const char* bytes;
    const char* zone;
  } cases[] = {
      {"33.82,-84.35,-5,1,9\r\n", ""},
      {"33.82,-84.35,-5,1,9", ""},
      {"33.82,-84.35,-5,1,9\r\n# roof\r\ntz= Europe/Berlin \r\ntz=Asia/Tokyo\r\n", "Europe/Berlin"},
      {"33.82,-84.35,-5,1,9\r\ntz=+05:45", "+05:45"},
      {"33.82,-84.35,-5,1,9\r\ntz=\r\n", ""},
      // The numbers may run over lines; the zone line comes after the fifth.
      {"33.82\r\n-84.35\r\n-5\r\n1\r\n9\r\ntz=America/New_York\r\n", "America/New_York"},
      // A "tz=" on the numbers' line is not a zone line.
      {"33.82,-84.35,-5,1,9 tz=Europe/London\r\n", ""},
      // A zone line that can name no zone is damage, as a bad number is.
      {"33.82,-84.35,-5,1,9\r\ntz=Europe/\x1b]2;x\x07\r\n", "(fault)"},
      {"33.82,-84.35,-5,1,9\r\ntz=Europe/New York\r\n", "(fault)"},
  };
  for (const auto& c : cases) {
    write(c.bytes);
    EXPECT_EQ(kept_zone(path_), c.zone) << c.bytes;
  }
  // Not a configuration at all: no zone either.
  write("tz=Europe/London\r\n");
  EXPECT_EQ(kept_zone(path_), "(fault)");
  SiteConfig site;
  EXPECT_EQ(read_site_config(dir_ + "/missing.cfg", site).status, ConfigStatus::kMissing);
  EXPECT_EQ(site.database_zone, "");
}

// A file that is no plain file or holds far more than a site is refused at
// once by the one reader, whoever asks: no wait on a FIFO with no writer,
// no endless read of a device. Each read runs in a child process under a
// time limit, so a reader that hangs fails the test instead of stopping it.
TEST_F(KeptZone, TheReaderRefusesAFifoADeviceAndAHugeFile) {
  const std::string fifo = dir_ + "/fifo.cfg";
  const std::string zero = dir_ + "/zero.cfg";
  const std::string huge = dir_ + "/huge.cfg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  std::ofstream(huge, std::ios::binary) << "52.52,13.4,1,0,8\r\ntz=Europe/Berlin\r\n"
                                        << std::string(kMostConfigBytes, '#');
  const struct {
    std::string file;
    const char* fault;
  } cases[] = {{fifo, " is not a plain file."},
               {zero, " is not a plain file."},
               {huge, " is too large for a configuration file (64 KiB or more)."}};
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          alarm(20);
          SiteConfig site;
          const ConfigResult result = read_site_config(c.file, site);
          const bool refused = result.status == ConfigStatus::kFailed &&
                               result.message.find(c.file + c.fault) != std::string::npos;
          std::_Exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.file;
  }
  // Just below the limit the file is read.
  std::ofstream(huge, std::ios::binary | std::ios::trunc)
      << "52.52,13.4,1,0,8\r\ntz=Europe/Berlin\r\n"
      << std::string(kMostConfigBytes - 40, '#');
  EXPECT_EQ(kept_zone(huge), "Europe/Berlin");
  std::remove(fifo.c_str());
  std::remove(zero.c_str());
  std::remove(huge.c_str());
}

// A save writes the numbers' line; the run count's rewrite keeps every line
// after it as it is, and the setup's save writes the tz= line and keeps the
// others.
TEST_F(KeptZone, SavesKeepEveryLineTheyDoNotWrite) {
  write("33.82,-84.35,-5,1,3\r\ntz=Europe/London\n");
  SiteConfig site;
  float title_pause = 0;
  bool need_setup = false;
  ASSERT_TRUE(load_config(path_, site, title_pause, need_setup).ok());  // counts the run
  EXPECT_EQ(read(), "33.82,-84.35,-5,1,4\r\ntz=Europe/London\n");
  write("33.82,-84.35,-5,1,3\r\n# the roof\r\n\x1a");
  ASSERT_TRUE(load_config(path_, site, title_pause, need_setup).ok());
  EXPECT_EQ(read(), "33.82,-84.35,-5,1,4\r\n# the roof\r\n\x1a");
  // The numbers' line is written anew whole; numbers over lines become one.
  write("33.82\r\n-84.35 -5\r\n1 3 old words\r\ntz=Asia/Tokyo\r\n");
  ASSERT_TRUE(load_config(path_, site, title_pause, need_setup).ok());
  EXPECT_EQ(read(), "33.82,-84.35,-5,1,4\r\ntz=Asia/Tokyo\r\n");

  const struct {
    const char* before;
    const char* zone;
    const char* after;
  } setups[] = {
      {"1,2,3,0,8\r\n", "Europe/Berlin", "1,2,3,0,0\r\ntz=Europe/Berlin\r\n"},
      {"1,2,3,0,8", "Europe/Berlin", "1,2,3,0,0\r\ntz=Europe/Berlin\r\n"},
      {"1,2,3,0,8\r\n# a\r\ntz=Asia/Tokyo\r\n# b\r\ntz=UTC\r\n", "Europe/Berlin",
       "1,2,3,0,0\r\n# a\r\ntz=Europe/Berlin\r\n# b\r\n"},
      {"1,2,3,0,8\r\n# a\r\ntz=Asia/Tokyo\r\n# b\r\n", "", "1,2,3,0,0\r\n# a\r\n# b\r\n"},
      {"1,2,3,0,8\r\n\x1a", "Asia/Tokyo", "1,2,3,0,0\r\ntz=Asia/Tokyo\r\n\x1a"},
      // A setup over a file whose numbers are damaged keeps the lines after
      // its first.
      {"1,x,3,0,8\r\n# a\r\n", "", "1,2,3,0,0\r\n# a\r\n"},
  };
  for (const auto& c : setups) {
    write(c.before);
    SiteConfig entry;
    entry.latitude = 1;
    entry.longitude = 2;
    entry.standard_zone = 3;
    entry.database_zone = c.zone;
    ASSERT_TRUE(save_config(path_, entry, 0, ZoneLine::kFromSite).ok());
    EXPECT_EQ(read(), c.after) << c.before;
  }
}

}  // namespace
}  // namespace varnel
