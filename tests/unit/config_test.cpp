/*
 * Runs the site configuration code against real files in a temporary directory: parsing the five
 * numbers, rewriting the run count, saving, choosing where the file is read and saved, and
 * clearing leftovers. The fixture makes one directory per test, and its helpers write raw bytes,
 * read them back and list names, so a test can check the result, the exact file contents and that
 * no extra file remains. Where file permissions decide the outcome, the check runs through
 * as_unprivileged, since root would pass them by. Each test writes its input first, calls the
 * code, then compares both the returned values and the disk.
 */
#include "driver/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "platform/files.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class ConfigFiles : public ::testing::Test {
 protected:
  // mkdtemp puts the unique name into the buffer it is given, which is why pattern is a writable
  // string and is used again afterwards. dir_ gets its final slash here, and the other helpers
  // rely on it when they join names by plain concatenation.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "varnel-config-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
    // mkdtemp creates the directory with mode 0700. With 0755 another user may enter it and read
    // its files but not write there, which the child process of as_unprivileged depends on when
    // the tests run as root.
    chmod(dir_.c_str(), 0755);
  }
  // as_unprivileged may have left dir_ at 0555, where nothing can be deleted, so the owner's
  // rights are added back before the removal. The overloads taking an error_code are used so that
  // a failed clean-up does not throw.
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }

  std::string path(const std::string& name = "varnel.cfg") const { return dir_ + name; }

  // Binary mode keeps carriage returns, NUL and 0x1A bytes exactly as given, and truncation drops
  // a longer earlier content. The stream closes on return, so the bytes are in the file before the
  // code under test opens it.
  static void write(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // Returns the bytes without any line-end translation, so tests can compare whole files. A file
  // that cannot be opened gives an empty string, not an error.
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Lists hidden names too, which is how a leftover temporary file such as ".varnel.cfg.new-..."
  // would show up. The set makes the comparison independent of directory order.
  std::set<std::string> entries(const std::string& where) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(where)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Runs check as a user without special rights, so that permissions bite:
  // in a child process that gives up root when the tests run as root (the
  // test directory stays root's and so is not writable for that user).
  void as_unprivileged(const std::function<bool()>& check, const std::string& read_only_dir) {
    // An ordinary user is already subject to permissions, so taking the write bit from the
    // directory is enough and check can run in this process. The directory stays at 0555
    // afterwards.
    if (geteuid() != 0) {
      chmod(read_only_dir.c_str(), 0555);
      EXPECT_TRUE(check());
      return;
    }
    // Giving up root cannot be undone, so it happens in the child that EXPECT_EXIT starts. The
    // group goes first, because setgid would be refused once the user is no longer root. Exit code
    // 2 means the rights could not be dropped and 1 that check returned false. The parent sees
    // just this code, which is why checks return one bool instead of using EXPECT macros. _Exit
    // ends the child without running the fixture's TearDown.
    EXPECT_EXIT(
        {
          if (setgid(65534) != 0 || setuid(65534) != 0) std::_Exit(2);
          std::_Exit(check() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }

  std::string dir_;
};

// Leaves run_count out, because save_config and site_config_line take the count as a separate
// argument.
SiteConfig site_of(double latitude, double longitude, float zone, std::int16_t dst) {
  SiteConfig site;
  site.latitude = latitude;
  site.longitude = longitude;
  site.standard_zone = zone;
  site.dst_observed = dst;
  return site;
}

TEST_F(ConfigFiles, ReadsTheFileInEveryFormItMayCome) {
  // Commas, blanks and line ends all separate numbers, "D" works as an exponent letter (3.382D1 is
  // 33.82), and text after the fifth number is ignored, as is a closing 0x1A byte. The last case
  // sits on the limits: latitude -90, longitude 180 and zone 14 are still accepted.
  const struct {
    const char* bytes;
    double latitude, longitude;
    float zone;
    int dst, count;
  } cases[] = {
      {"33.82,-84.35,-5,1,3\r\n", 33.82, -84.35, -5, 1, 3},
      {"33.82, -84.35 , -5,1,  3\r\n", 33.82, -84.35, -5, 1, 3},
      {"  33.82 -84.35 -5 1 3\r\n", 33.82, -84.35, -5, 1, 3},
      {"033.82,-084.35,-05,01,03\r\n", 33.82, -84.35, -5, 1, 3},
      {"3.382D1,-8.435E1,-5D0,1,3\r\n", 33.82, -84.35, -5, 1, 3},
      {"+33.82,-84.35,-5.,1,3", 33.82, -84.35, -5, 1, 3},
      {"33.82\r\n-84.35\r\n-5\r\n1\r\n3\r\n", 33.82, -84.35, -5, 1, 3},
      {"33.82,-84.35,-5,1,3\r\n\x1a", 33.82, -84.35, -5, 1, 3},
      {".5,-.25,5.5,0,8\r\n", 0.5, -0.25, 5.5f, 0, 8},
      {"-90,180,14,0,0,extra words\r\n", -90, 180, 14, 0, 0},
  };
  for (const auto& c : cases) {
    write(path(), c.bytes);
    SiteConfig site;
    const ConfigResult result = read_one_shot_config(path(), site);
    ASSERT_TRUE(result.ok()) << c.bytes << ": " << result.message;
    // Exact equality is intended: every spelling has to give the same double as the C++ literal,
    // so a parser that gathers rounding errors while scaling by the exponent would fail here.
    EXPECT_EQ(site.latitude, c.latitude) << c.bytes;
    EXPECT_EQ(site.longitude, c.longitude) << c.bytes;
    EXPECT_EQ(site.standard_zone, c.zone) << c.bytes;
    EXPECT_EQ(site.dst_observed, c.dst) << c.bytes;
    EXPECT_EQ(site.run_count, c.count) << c.bytes;
  }
}

TEST_F(ConfigFiles, OneShotReaderNamesTheZoneAsTheScreenRunAndWritesNothing) {
  const std::string bytes = "3.382D1,-84.35,-5,1,3\r\n";
  write(path(), bytes);
  SiteConfig site;
  // Both fields start with values that are wrong for this site, so the checks below show that the
  // reader sets them itself instead of leaving what was there.
  site.zone_abbrev = "XYZ";
  site.international_zone = true;
  ASSERT_TRUE(read_one_shot_config(path(), site).ok());
  EXPECT_EQ(site.latitude_text, "+33:49");
  EXPECT_EQ(site.longitude_text, " -84:21");
  EXPECT_FALSE(site.international_zone);
  EXPECT_EQ(site.zone_abbrev, "EST");
  EXPECT_EQ(site.zone_name, "Eastern");
  // The count 3 is below eight, so load_config would have rewritten this file with 33.82 and a
  // count of 4. The one-shot reader must leave even the 3.382D1 spelling alone.
  EXPECT_EQ(read(path()), bytes);

  // Any other zone is an International one, as load_config names it.
  write(path(), "-33.87,151.22,10,1,3\r\n");
  SiteConfig sydney;
  ASSERT_TRUE(read_one_shot_config(path(), sydney).ok());
  EXPECT_TRUE(sydney.international_zone);
  EXPECT_EQ(sydney.zone_name, "+10 Hours");

  SiteConfig none;
  EXPECT_EQ(read_one_shot_config(path("absent.cfg"), none).status, ConfigStatus::kMissing);
  EXPECT_EQ(kUnableToOpenConfig, "Unable to open VARNEL.CFG");
}

TEST_F(ConfigFiles, DegreeMinuteTexts) {
  // width counts the places for the sign and degrees, before the colon. Minutes are rounded: 0.01
  // degrees is 0.6 minutes and gives 1. They do not carry into the degrees: 33.999 has 59.94
  // minutes and gives "+33:60", not "+34:00". The sign survives when the degrees are 0, as in "
  // -0:15", while an angle of exactly 0 gets no sign.
  const struct {
    double angle;
    std::size_t width;
    const char* text;
  } cases[] = {
      {33.82, 3, "+33:49"}, {-84.35, 4, " -84:21"}, {0, 3, "  0:00"},          {0, 4, "   0:00"},
      {-0.25, 3, " -0:15"}, {-5.5, 3, " -5:30"},    {33.999, 3, "+33:60"},     {90, 3, "+90:00"},
      {-180, 4, "-180:00"}, {0.01, 4, "  +0:01"},   {-122.4194, 4, "-122:25"},
  };
  for (const auto& c : cases) EXPECT_EQ(degrees_minutes_text(c.angle, c.width), c.text) << c.angle;
}

// Each start with a count from 0 to 7 adds one and writes the file back in its standard form. For
// count 2 the input "3.382D1, -84.35, -5, 1, 2" becomes "33.82,-84.35,-5,1,3". The title pause
// moves from -0.5 to -2, and count 7 is the last to be raised, giving 8.
TEST_F(ConfigFiles, RunCountBelowEightIsRaisedAndWrittenBack) {
  for (int count = 0; count < 8; ++count) {
    write(path(), "3.382D1, -84.35, -5, 1, " + std::to_string(count) + "\r\n");
    SiteConfig site;
    float title_pause = -0.5f;
    bool need_setup = false;
    const ConfigResult result = load_config(path(), site, title_pause, need_setup);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_FALSE(need_setup);
    EXPECT_EQ(title_pause, -2.0f) << count;
    EXPECT_EQ(site.run_count, count + 1);
    EXPECT_EQ(read(path()), "33.82,-84.35,-5,1," + std::to_string(count + 1) + "\r\n");
    EXPECT_EQ(entries(dir_), std::set<std::string>{"varnel.cfg"}) << "no temporary file left";
  }
}

// From eight on nothing is written, so the file keeps spellings that a save would change, such as
// the D exponent, blanks as separators and a missing line end. The title pause stays at the
// caller's value as well.
TEST_F(ConfigFiles, RunCountOfEightLeavesTheFileUntouched) {
  for (const char* bytes : {"33.82,-84.35,-5,1,8\r\n", "3.382D1 -84.35 -5 1 8", "1,2,3,0,9\r\n"}) {
    write(path(), bytes);
    SiteConfig site;
    float title_pause = -0.5f;
    bool need_setup = false;
    ASSERT_TRUE(load_config(path(), site, title_pause, need_setup).ok());
    EXPECT_EQ(title_pause, -0.5f) << bytes;
    EXPECT_EQ(read(path()), bytes);
  }
}

// A missing file counts as ok(), so a caller has to look at need_setup or the status to learn that
// no site was read. The site and the title pause keep their earlier values, and no file is
// created.
TEST_F(ConfigFiles, MissingFileIsTheSetupCase) {
  SiteConfig site = site_of(1, 2, 3, 1);
  float title_pause = -0.5f;
  bool need_setup = false;
  const ConfigResult result = load_config(path(), site, title_pause, need_setup);
  EXPECT_EQ(result.status, ConfigStatus::kMissing);
  EXPECT_TRUE(result.ok());
  EXPECT_TRUE(need_setup);
  EXPECT_EQ(site.latitude, 1);
  EXPECT_EQ(title_pause, -0.5f);
  EXPECT_TRUE(entries(dir_).empty());
}

TEST_F(ConfigFiles, BadFilesFailWithTheFileNamedAndLeftAsItWas) {
  // Two commas in a row are a missing number, not one separator, and semicolons do not separate at
  // all. 1E999 and 1D400 are too large for a double and are refused as not finite. A daylight-time
  // flag of .5 must fail instead of being cut to 0.
  const struct {
    const char* bytes;
    const char* fault;  // part of the message
  } cases[] = {
      {"", "is empty"},
      {"  \r\n\r\n", "is empty"},
      {"33.82,-84.35,-5,1\r\n", "fewer than five numbers"},
      {"33.82,-84.35\r\n", "fewer than five numbers"},
      {"33.82,abc,-5,1,3\r\n", "\"abc\" for the longitude"},
      {"33.82;-84.35;-5;1;3\r\n", "not a number"},
      {"33.82,,-5,1,3\r\n", "no number for the longitude"},
      {"33.82,-84.35,-5,1,3x\r\n", "\"3x\" for the run count"},
      {"1E999,-84.35,-5,1,3\r\n", "latitude that is not a finite number"},
      {"33.82,-84.35,-5,1,1D400\r\n", "run count that is not a finite number"},
      {"95,-84.35,-5,1,3\r\n", "latitude 95, outside -90 to 90"},
      {"-90.5,-84.35,-5,1,3\r\n", "latitude -90.5"},
      {"33.82,-181,-5,1,3\r\n", "longitude -181, outside -180 to 180"},
      {"33.82,-84.35,-13,1,3\r\n", "time zone -13"},
      {"33.82,-84.35,15,1,3\r\n", "time zone 15"},
      {"33.82,-84.35,-5,2,3\r\n", "daylight-time flag 2, which must be 0 or 1"},
      {"33.82,-84.35,-5,.5,3\r\n", "daylight-time flag .5"},
      {"33.82,-84.35,-5,1,40000\r\n", "run count 40000"},
  };
  for (const auto& c : cases) {
    write(path(), c.bytes);
    SiteConfig site;
    float title_pause = -0.5f;
    bool need_setup = false;
    const ConfigResult loaded = load_config(path(), site, title_pause, need_setup);
    EXPECT_EQ(loaded.status, ConfigStatus::kFailed) << c.bytes;
    EXPECT_NE(loaded.message.find(path()), std::string::npos) << loaded.message;
    EXPECT_NE(loaded.message.find(c.fault), std::string::npos) << loaded.message;
    EXPECT_FALSE(need_setup) << c.bytes;
    EXPECT_EQ(title_pause, -0.5f) << c.bytes;
    // Several of these inputs carry the count 3, which would cause a rewrite if the line were
    // good. The values therefore have to be checked before the count is raised and saved.
    EXPECT_EQ(read(path()), c.bytes) << "the file must stay as it was";

    SiteConfig one_shot;
    // From here to the end of the loop body the name read means this result and hides the
    // fixture's helper, so the file comparison has to stand above it.
    const ConfigResult read = read_one_shot_config(path(), one_shot);
    EXPECT_EQ(read.status, ConfigStatus::kFailed) << c.bytes;
    EXPECT_EQ(read.message, loaded.message);
  }
}

// Anything but a plain file is refused as a damaged file, at once: a FIFO
// with no writer must not hang the start-up.
TEST_F(ConfigFiles, OnlyAPlainFileIsRead) {
  const std::string directory = path("directory.cfg");
  fs::create_directory(directory);
  const std::string fifo = path("fifo.cfg");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // /dev/null would read as an empty file, so the expected message shows that the kind of file is
  // checked before its content. The same wording is required for all three kinds and from both
  // readers.
  for (const std::string& file : {directory, fifo, std::string("/dev/null")}) {
    SiteConfig site;
    float title_pause = -0.5f;
    bool need_setup = false;
    const ConfigResult result = load_config(file, site, title_pause, need_setup);
    EXPECT_EQ(result.status, ConfigStatus::kFailed) << file;
    EXPECT_NE(result.message.find(file + " is not a plain file. Correct it, or start VARNEL"),
              std::string::npos)
        << result.message;
    EXPECT_FALSE(need_setup);
    SiteConfig one_shot;
    EXPECT_EQ(read_one_shot_config(file, one_shot).message, result.message);
  }
  // Neither reader may have replaced the FIFO with a plain file or removed it.
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A NUL or another control byte inside a number makes the file damaged (it
// must not end the number early and pass), and the message quotes the bad
// value shortened, its control bytes written out.
TEST_F(ConfigFiles, ControlBytesInANumberAreDamage) {
  using namespace std::string_literals;
  // The bytes are std::string values with the s suffix where they contain a NUL, since a C string
  // would end there. Literals are split after an escape so that the next digit is not taken into
  // it: "\0" followed by "5" is two bytes, while "\05" would be one.
  const struct {
    std::string bytes;
    const char* quoted;  // the message's quotation of the bad value
  } cases[] = {
      {"33.82,-84\0"s
       "5,-5,1,9\r\n",
       "\"-84\\x005\" for the longitude"},
      {"33.82,-84.35,-5\0,1,9\r\n"s, "\"-5\\x00\" for the time zone"},
      {"33.82\x01,-84.35,-5,1,9\r\n", "\"33.82\\x01\" for the latitude"},
      {"33.82,-84.35,-5,1,\x1b]2;HACKED\x07\r\n", "\"\\x1b]2;HACKED\\x07\" for the run count"},
      {"33.82,-84.35,-5,\x7f"
       "1,9\r\n",
       "\"\\x7f"
       "1\" for the daylight-time flag"},
      {"33.82,1e\x0b"
       "5,-5,1,9\r\n",
       "\"1e\\x0b"
       "5\" for the longitude"},
      {"33.82," + std::string(60000, 'x') + ",-5,1,9\r\n",
       "\"xxxxxxxxxxxxxxxxxxxxxxxx...\" for the longitude"},
  };
  for (const auto& c : cases) {
    write(path(), c.bytes);
    SiteConfig site;
    float title_pause = -0.5f;
    bool need_setup = false;
    const ConfigResult result = load_config(path(), site, title_pause, need_setup);
    EXPECT_EQ(result.status, ConfigStatus::kFailed) << c.quoted;
    EXPECT_NE(result.message.find(c.quoted), std::string::npos) << c.quoted << result.message;
    EXPECT_NE(result.message.find("start VARNEL with the switch C"), std::string::npos);
    // One value here is 60000 characters long, so this bound holds only if the message shortens
    // what it quotes.
    EXPECT_LT(result.message.size(), 300u);
    // Where char is signed, a byte from 0x80 up is negative and would look smaller than 0x20. The
    // cast makes the test reject just the control bytes.
    for (char byte : result.message) {
      EXPECT_TRUE(static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7f) << result.message;
    }
    EXPECT_EQ(read(path()), c.bytes);
  }
}

TEST_F(ConfigFiles, ZoneNaming) {
  // A zone from -4 to -8 gets its American name only above latitude 18: 18.01 with -8 is
  // "Pacific", while 18.0 with -5 is "-5 Hours". The name and the abbreviation treat a positive
  // zone differently: 5.5 gives "+5.5 Hours" but " 5.5", and 0 gives "  0 Hours" and " 0".
  const struct {
    double latitude;
    float zone;
    const char* name;
    const char* abbrev;
    int international;
  } cases[] = {
      {33.82, -5, "Eastern", "EST", 0}, {45, -4, "Atlantic", "AST", 0},
      {41.9, -6, "Central", "CST", 0},  {39.7, -7, "Mountain", "MST", 0},
      {18.01, -8, "Pacific", "PST", 0}, {18.0, -5, "-5 Hours", "-5", 1},
      {-33, -5, "-5 Hours", "-5", 1},   {40, -5.5f, "-5.5 Hours", "-5.5", 1},
      {51.5, 0, "  0 Hours", " 0", 1},  {28.6, 5.5f, "+5.5 Hours", " 5.5", 1},
      {-34.6, -3, "-3 Hours", "-3", 1}, {21.3, -10, "-10 Hours", "-10", 1},
  };
  for (const auto& c : cases) {
    SiteConfig site = site_of(c.latitude, -84.35, c.zone, 1);
    // Saving with a count of 8 keeps load_config from rewriting the file, so this test depends on
    // the naming alone. The flag set to true below must be cleared for a named zone.
    ASSERT_TRUE(save_config(path(), site, 8).ok());
    SiteConfig loaded;
    loaded.international_zone = true;
    float title_pause = -0.5f;
    bool need_setup = false;
    ASSERT_TRUE(load_config(path(), loaded, title_pause, need_setup).ok());
    EXPECT_EQ(loaded.zone_name, c.name) << c.latitude << " " << c.zone;
    EXPECT_EQ(loaded.zone_abbrev, c.abbrev) << c.latitude << " " << c.zone;
    EXPECT_EQ(loaded.international_zone, c.international) << c.latitude << " " << c.zone;
  }
}

TEST_F(ConfigFiles, SaveWritesTheOneLineAndReplacesTheOldFile) {
  // The old content is longer than the new line, so a save that wrote over it without cutting the
  // file would leave a tail. Numbers are written without a leading zero (0.5 becomes ".5"), and a
  // count of 0 is stored as it is.
  write(path(), "old contents that are longer than the new line\r\n");
  ASSERT_TRUE(save_config(path(), site_of(33.82, -84.35, -5, 1), 3).ok());
  EXPECT_EQ(read(path()), "33.82,-84.35,-5,1,3\r\n");
  ASSERT_TRUE(save_config(path(), site_of(0.5, -0.25, -5.5f, 0), 0).ok());
  EXPECT_EQ(read(path()), ".5,-.25,-5.5,0,0\r\n");
  EXPECT_EQ(entries(dir_), std::set<std::string>{"varnel.cfg"});
  EXPECT_EQ(site_config_line(site_of(-33.87, 151.21, 10, 0), 8), "-33.87,151.21,10,0,8\r\n");
}

// Both directory levels, config and varnel, are absent here, so the save has to create the whole
// chain.
TEST_F(ConfigFiles, SaveCreatesTheMissingPerUserDirectory) {
  const std::string file = dir_ + "config/varnel/varnel.cfg";
  ASSERT_TRUE(save_config(file, site_of(33.82, -84.35, -5, 1), 0).ok());
  EXPECT_EQ(read(file), "33.82,-84.35,-5,1,0\r\n");
}

TEST_F(ConfigFiles, SaveThatCannotCreateItsFileFailsWithItsCode) {
  // A path below a plain file cannot be created by any user, so this failure also occurs when the
  // tests run as root, without as_unprivileged.
  write(path("plain"), "");
  const std::string file = path("plain") + "/varnel.cfg";  // under a file, not a directory
  const ConfigResult result = save_config(file, site_of(33.82, -84.35, -5, 1), 0);
  EXPECT_EQ(result.status, ConfigStatus::kFailed);
  EXPECT_EQ(result.replace_code, kPathNotFound);
  EXPECT_NE(result.message.find(file), std::string::npos) << result.message;
  EXPECT_NE(result.message.find("old file is kept"), std::string::npos) << result.message;
  EXPECT_EQ(setup_error_text(kPathNotFound), "Error code  3  returned by Setup routine.");
  EXPECT_EQ(setup_error_text(kAccessDenied), "Error code  5  returned by Setup routine.");
}

// The count only lengthens the title's waits: when it cannot be written
// back, the site is still loaded, with a warning and the file untouched.
TEST_F(ConfigFiles, RunCountRewriteInAReadOnlyDirectoryOnlyWarns) {
  const std::string bytes = "33.82,-84.35,-5,1,2\r\n";
  write(path(), bytes);
  // The mode is set explicitly so that the unprivileged user can read the file whatever the umask
  // was. The failure must come from the directory, where no temporary file can be made.
  chmod(path().c_str(), 0644);
  const std::string file = path();
  const std::string dir = dir_;
  as_unprivileged(
      [&] {
        SiteConfig site;
        float title_pause = -0.5f;
        bool need_setup = false;
        const ConfigResult result = load_config(file, site, title_pause, need_setup);
        // The count stays 2, the number still in the file, although the title pause has already
        // moved to -2. In a writable directory the same start would give 3. Everything is joined
        // into one bool because the check may run in the child process.
        return result.status == ConfigStatus::kDone && result.message.empty() &&
               result.setup_error_line == "Error code  5  returned by Setup routine." &&
               result.warning == "The run count cannot be saved in " + file +
                                     ": Permission denied. VARNEL goes on with " + file +
                                     " as it is." &&
               site.latitude == 33.82 && site.run_count == 2 && site.zone_name == "Eastern" &&
               title_pause == -2.0f && !need_setup && read(file) == bytes &&
               entries(dir) == std::set<std::string>{"varnel.cfg"};
      },
      dir_);
}

// The three steps build on each other: with no file the lower-case name is chosen, an upper-case
// file alone is kept for reading and saving, and once both exist the lower-case one wins. The
// program directory is writable, so env does not come into play.
TEST_F(ConfigFiles, PathPrefersTheLowerCaseNameAndKeepsAnOldUpperCaseOne) {
  const ConfigEnvironment env{dir_ + "xdg", dir_ + "home"};
  auto both = [&](const std::string& file) {
    const ConfigPaths paths = config_paths(dir_, env);
    return paths.read == file && paths.save == file;
  };
  EXPECT_TRUE(both(path("varnel.cfg"))) << "a new file";
  write(path("VARNEL.CFG"), "33.82,-84.35,-5,1,3\r\n");
  EXPECT_TRUE(both(path("VARNEL.CFG"))) << "written back under its own name";
  write(path("varnel.cfg"), "33.82,-84.35,-5,1,3\r\n");
  EXPECT_TRUE(both(path("varnel.cfg")));
}

// The first value wins only when it is an absolute path; an empty or relative one falls back to
// .config under the second. A final slash is not doubled, and with neither value the result is
// empty, meaning that there is no user directory.
TEST_F(ConfigFiles, UserDirectoryFromTheEnvironment) {
  EXPECT_EQ(user_config_directory({"/x/cfg", "/home/u"}), "/x/cfg/varnel/");
  EXPECT_EQ(user_config_directory({"/x/cfg/", "/home/u"}), "/x/cfg/varnel/");
  EXPECT_EQ(user_config_directory({"", "/home/u"}), "/home/u/.config/varnel/");
  EXPECT_EQ(user_config_directory({"relative", "/home/u"}), "/home/u/.config/varnel/");
  EXPECT_EQ(user_config_directory({"", ""}), "");
}

TEST_F(ConfigFiles, UnwritableProgramDirectorySavesToTheUserDirectory) {
  const ConfigEnvironment env{dir_ + "xdg", dir_ + "home"};
  write(path("plain"), "");
  const std::string plain = path("plain") + "/";  // a "directory" no one can write, not even root
  ConfigPaths paths = config_paths(plain, env);
  EXPECT_EQ(paths.save, dir_ + "xdg/varnel/varnel.cfg");
  EXPECT_EQ(paths.read, paths.save);
  EXPECT_EQ(config_paths(plain, {"", dir_ + "home"}).save, dir_ + "home/.config/varnel/varnel.cfg");
  // The preference for an existing upper-case name holds in the user directory too. Before this
  // file existed, read and save both named the lower-case file there, although it was absent.
  fs::create_directories(dir_ + "xdg/varnel");
  write(dir_ + "xdg/varnel/VARNEL.CFG", "");
  paths = config_paths(plain, env);
  EXPECT_EQ(paths.save, dir_ + "xdg/varnel/VARNEL.CFG");
  EXPECT_EQ(paths.read, paths.save);

  // A real read-only program directory: a file there is read where it is,
  // and saving goes to the user's directory, whose file then comes first.
  const std::string program = dir_ + "bin/";
  fs::create_directory(program);
  chmod(program.c_str(), 0755);
  write(program + "varnel.cfg", "33.82,-84.35,-5,1,8\r\n");
  chmod((program + "varnel.cfg").c_str(), 0644);
  // With the upper-case file gone the user directory holds no configuration, so the first check
  // below must read the program's file while saving already goes to the user's.
  fs::remove(dir_ + "xdg/varnel/VARNEL.CFG");
  const std::string user = dir_ + "xdg/varnel/varnel.cfg";
  const std::string program_file = program + "varnel.cfg";
  as_unprivileged(
      [&] {
        const ConfigPaths before = config_paths(program, env);
        return before.read == program_file && before.save == user;
      },
      program);
  write(user, "40,10,1,0,8\r\n");
  as_unprivileged(
      [&] {
        const ConfigPaths after = config_paths(program, env);
        return after.read == user && after.save == user;
      },
      program);
  // A writable folder that is not a bin/ one without a file of its own
  // reads the user's file and saves beside the program.
  const std::string unpacked = dir_ + "varnel-3.6/";
  fs::create_directory(unpacked);
  paths = config_paths(unpacked, env);
  EXPECT_EQ(paths.read, user);
  EXPECT_EQ(paths.save, unpacked + "varnel.cfg");
}

// An installed program keeps its site in the user's folder, even where it
// could write its own: root in /usr/bin, a user in ~/.local/bin (a per-user
// install). A file left beside it is read until the user's folder has one.
TEST_F(ConfigFiles, InstalledProgramKeepsItsSiteInTheUserDirectory) {
  // What decides is the last component of the path, which must be exactly bin or sbin, with or
  // without a final slash. A bin further up, as in /usr/bin/varnel/, does not count, nor do names
  // that merely contain it, such as binder or cabin.
  for (const char* dir : {"/usr/bin/", "/usr/bin", "/usr/local/bin/", "/bin/", "/usr/sbin/",
                          "/home/u/.local/bin/", "/opt/varnel/bin", "bin/"}) {
    EXPECT_TRUE(is_installed_program_directory(dir)) << dir;
  }
  for (const char* dir :
       {"", "/", "/usr/bin/varnel/", "/usr/", "build/driver/", "/home/u/binder/", "/tmp/cabin/"}) {
    EXPECT_FALSE(is_installed_program_directory(dir)) << dir;
  }
  const ConfigEnvironment env{dir_ + "xdg", dir_ + "home"};
  EXPECT_EQ(config_paths("/usr/bin/", env).save, dir_ + "xdg/varnel/varnel.cfg");
  EXPECT_EQ(config_paths("/usr/local/bin/", {"", dir_ + "home"}).save,
            dir_ + "home/.config/varnel/varnel.cfg");
  // With no user folder known, the program's folder is all there is.
  EXPECT_EQ(config_paths("/usr/bin/", {"", ""}).save, "/usr/bin/varnel.cfg");

  // A writable ~/.local/bin: saves go to the user's folder whatever is
  // beside the program; its file is read while the user's folder has none.
  const std::string bin = dir_ + "home/.local/bin/";
  const std::string user = dir_ + "xdg/varnel/varnel.cfg";
  fs::create_directories(bin);
  // Neither place has a file yet, so read names the user's file although it does not exist. The
  // steps below add the program's file and then the user's, and save must stay the same
  // throughout.
  ConfigPaths paths = config_paths(bin, env);
  EXPECT_EQ(paths.save, user);
  EXPECT_EQ(paths.read, user);
  write(bin + "varnel.cfg", "52.52,13.4,1,0,8\r\n");
  paths = config_paths(bin, env);
  EXPECT_EQ(paths.save, user);
  EXPECT_EQ(paths.read, bin + "varnel.cfg");
  fs::create_directories(dir_ + "xdg/varnel");
  write(user, "52.52,13.4,1,0,8\r\ntz=Europe/Berlin\r\n");
  paths = config_paths(bin, env);
  EXPECT_EQ(paths.save, user);
  EXPECT_EQ(paths.read, user);
}

// The first save of an installed program copies the file it read, every
// line, into the user's folder; the file beside the program stays as it was.
TEST_F(ConfigFiles, TheFirstSaveElsewhereTakesEveryLineAlong) {
  const std::string kept = "52.52,13.4,1,1,3\r\ntz=Europe/Berlin\r\n# my roof\r\n";
  write(path("old.cfg"), kept);
  const std::string user = dir_ + "xdg/varnel/varnel.cfg";
  SiteConfig site;
  float title_pause = -0.5f;
  bool need_setup = false;
  // This form of load_config takes the file to read and the file to save separately. The raised
  // count, 4, goes to the second, whose directory has to be created first, while the first keeps
  // its 3.
  ASSERT_TRUE(load_config(path("old.cfg"), user, site, title_pause, need_setup).ok());
  EXPECT_EQ(read(user), "52.52,13.4,1,1,4\r\ntz=Europe/Berlin\r\n# my roof\r\n");
  EXPECT_EQ(read(path("old.cfg")), kept);
  EXPECT_EQ(site.database_zone, "Europe/Berlin");
}

// A symbolic link stays a link: the file it points to gets the new line
// (its temporary file is made beside that file). A file with other hard
// links is rewritten where it is, so every name sees the new site.
TEST_F(ConfigFiles, SaveThroughLinks) {
  fs::create_directory(path("sites"));
  const std::string target = path("sites/atlanta.cfg");
  write(target, "1,2,3,0,8\r\n");
  // A relative target is resolved from the directory of the link, not from the working directory,
  // so this link leads into the sites folder beside it. The second link uses the full path, which
  // makes the chain mix both kinds.
  fs::create_symlink("sites/atlanta.cfg", path("varnel.cfg"));
  fs::create_symlink(path("varnel.cfg"), path("second.cfg"));  // a chain of two
  ASSERT_TRUE(save_config(path("second.cfg"), site_of(33.82, -84.35, -5, 1), 0).ok());
  EXPECT_TRUE(fs::is_symlink(path("varnel.cfg")));
  EXPECT_TRUE(fs::is_symlink(path("second.cfg")));
  EXPECT_EQ(read(target), "33.82,-84.35,-5,1,0\r\n");
  EXPECT_EQ(entries(path("sites")), std::set<std::string>{"atlanta.cfg"});

  // A link to a file not there yet: the save creates it.
  fs::create_symlink("sites/new.cfg", path("dangling.cfg"));
  ASSERT_TRUE(save_config(path("dangling.cfg"), site_of(1, 2, 3, 0), 4).ok());
  EXPECT_TRUE(fs::is_symlink(path("dangling.cfg")));
  EXPECT_EQ(read(path("sites/new.cfg")), "1,2,3,0,4\r\n");

  const std::string shared = path("shared.cfg");
  write(shared, "33.825,-84.35,-5,1,3\r\n");
  // Replacing the file by renaming a new one over it would cut the tie to its other name and could
  // change its mode. The unusual mode 0640 and the link count of 2 show that the same file was
  // written again.
  chmod(shared.c_str(), 0640);
  fs::create_hard_link(shared, path("other-name.cfg"));
  ASSERT_TRUE(save_config(shared, site_of(1, 2, 3, 0), 0).ok());
  EXPECT_EQ(read(shared), "1,2,3,0,0\r\n");
  EXPECT_EQ(read(path("other-name.cfg")), "1,2,3,0,0\r\n");
  EXPECT_EQ(fs::hard_link_count(shared), 2u);
  EXPECT_EQ(fs::status(shared).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The first rewrite made the line shorter and needed the file cut to length; this one makes it
  // longer. Both must read back whole through the other name.
  ASSERT_TRUE(save_config(shared, site_of(33.82, -84.35, -5.5f, 1), 12).ok());
  EXPECT_EQ(read(path("other-name.cfg")), "33.82,-84.35,-5.5,1,12\r\n");
}

// A rewrite cut short between its write and its cut to length leaves the
// new line followed by the old line's tail; the reader takes the new site.
TEST_F(ConfigFiles, NewLineFollowedByTheOldTailReadsAsTheNewSite) {
  write(path(),
        "1,2,3,0,0\r\n"
        "84.35,-5,1,3\r\n");
  SiteConfig site;
  ASSERT_TRUE(read_one_shot_config(path(), site).ok());
  EXPECT_EQ(site.latitude, 1);
  EXPECT_EQ(site.standard_zone, 3);
  EXPECT_EQ(site.run_count, 0);
}

// What an interrupted save left (".varnel.cfg.new-<pid>-<n>" of a process
// that is gone) is removed; a save still under way and other files stay.
TEST_F(ConfigFiles, StaleTemporaryFilesAreRemoved) {
  write(path(), "33.82,-84.35,-5,1,3\r\n");
  // The child ends at once and is then waited for. Until it is reaped its process number still
  // exists, so without waitpid the file named after it could pass for one of a running process.
  const pid_t gone = fork();
  if (gone == 0) std::_Exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string running = std::to_string(getppid());
  const std::string stale = ".varnel.cfg.new-" + std::to_string(gone) + "-0";
  const std::string own = ".varnel.cfg.new-" + std::to_string(getpid()) + "-3";
  // These names must survive: one of a living process (the parent), one whose process part is not
  // a number, one without the final counter, one that belongs to another file, and one without the
  // leading dot.
  const std::set<std::string> kept = {"varnel.cfg",
                                      ".varnel.cfg.new-" + running + "-0",
                                      ".varnel.cfg.new-x-0",
                                      ".varnel.cfg.new-12",
                                      ".other.cfg.new-" + std::to_string(gone) + "-0",
                                      "varnel.cfg.new-" + std::to_string(gone) + "-0"};
  for (const std::string& name : kept) {
    if (name != "varnel.cfg") write(path(name), "x");
  }
  write(path(stale), "33.82,");
  // A leftover bearing this process's own number is removed as well, although the process is
  // alive. It is missing from kept for that reason.
  write(path(own), "");
  remove_stale_temporaries(path());
  EXPECT_EQ(entries(dir_), kept);
  EXPECT_EQ(read(path()), "33.82,-84.35,-5,1,3\r\n");

  // Through a link: the leftovers lie beside the file it points to.
  fs::create_directory(path("sites"));
  write(path("sites/home.cfg"), "33.82,-84.35,-5,1,3\r\n");
  write(path("sites/.home.cfg.new-" + std::to_string(gone) + "-1"), "");
  fs::create_symlink("sites/home.cfg", path("link.cfg"));
  remove_stale_temporaries(path("link.cfg"));
  EXPECT_EQ(entries(path("sites")), std::set<std::string>{"home.cfg"});
}

TEST_F(ConfigFiles, HomeDirIsTheDirectoryOfTheRunningProgram) {
  // On Linux /proc/self/exe links to the running program. parent_path gives no final slash, so it
  // is added to match the form that the other path functions use.
  const std::string expected = fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(home_directory(), expected);
}

}  // namespace
}  // namespace varnel
