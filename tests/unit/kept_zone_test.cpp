// The zone kept in the configuration file for the command line for scripts:
// a "tz=" line after the five numbers, read by kept_zone, ignored by the
// readers of the numbers and kept when the numbers are written again.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/config.h"
#include "driver/export_run.h"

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

TEST_F(KeptZone, NoneWithoutTheLine) {
  write("33.82,-84.35,-5,1,9\r\n");
  EXPECT_EQ(kept_zone(path_), "");
  // A "tz=" that is part of the first line is not a kept zone.
  write("tz=Europe/London\r\n");
  EXPECT_EQ(kept_zone(path_), "");
  EXPECT_EQ(kept_zone(dir_ + "/missing.cfg"), "");
}

TEST_F(KeptZone, RewritingTheNumbersKeepsTheLine) {
  write("33.82,-84.35,-5,1,3\r\ntz=Europe/London\n");
  SiteConfig site;
  float title_pause = 0;
  bool need_setup = false;
  ASSERT_TRUE(load_config(path_, site, title_pause, need_setup).ok());  // counts the run
  EXPECT_EQ(read(), "33.82,-84.35,-5,1,4\r\ntz=Europe/London\n");
  // Lines that are not a kept zone are not carried over.
  write("33.82,-84.35,-5,1,3\r\njunk\r\n");
  ASSERT_TRUE(load_config(path_, site, title_pause, need_setup).ok());
  EXPECT_EQ(read(), "33.82,-84.35,-5,1,4\r\n");
}

}  // namespace
}  // namespace varnel
