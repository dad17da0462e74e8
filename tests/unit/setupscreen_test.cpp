#include "driver/setupscreen.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "driver/config.h"
#include "driver/zone.h"
#include "tests/support/testing.h"
#include "tests/unit/screen_rig.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

using namespace keys;  // the named keys: kEnter, kEsc, kUp, kF1 ...

class SetupScreenTest : public testing_screens::ScreenRig {
 protected:
  // A site loaded from a file as at start-up (the load counts that run).
  void load(const std::string& line) {
    write(run.config_path, line);
    bool missing = false;
    float pause = 0;
    ASSERT_TRUE(load_config(run.config_path, site, pause, missing).ok());
    ASSERT_FALSE(missing);
  }

  void type_text(const std::string& text) {
    for (char c : text) type({std::string(1, c)});
  }

  SetupResult setup(bool& need_setup) {
    const SetupResult result = run_setup_screen(ctx, need_setup, title_pause);
    EXPECT_EQ(script.pending(), 0u) << "keys left unread";
    return result;
  }
  SetupResult setup() {
    bool need_setup = false;
    return setup(need_setup);
  }

  int bells() { return console.take_bells(); }

  float title_pause = -0.5f;
};

constexpr const char* kAtlanta = "33.82,-84.35,-5,1,3\r\n";

TEST_F(SetupScreenTest, FirstRunAcceptingTheDefaultsStoresAtlantaAndCountsTheRun) {
  bool need_setup = true;
  type({kEnter, kF10});  // the list starts on Eastern
  EXPECT_EQ(setup(need_setup), SetupResult::kSaved);

  EXPECT_EQ(read(run.config_path), "33.82,-84.35,-5,1,1\r\n");
  EXPECT_FALSE(need_setup);
  EXPECT_EQ(title_pause, -2.0f);
  EXPECT_EQ(site.zone_name, "Eastern");
  EXPECT_EQ(site.zone_abbrev, "EST");
  EXPECT_EQ(site.latitude_text, "+33:49");
  EXPECT_EQ(site.longitude_text, " -84:21");
  EXPECT_EQ(site.run_count, 1);
  EXPECT_EQ(bells(), 0);

  // The named-zone panel with its fields in white on black.
  EXPECT_EQ(text_at(16, 42, 6), "+33:49");
  EXPECT_EQ(text_at(18, 42, 7), "- 84:21");
  EXPECT_EQ(text_at(21, 42, 1), "Y");
  EXPECT_EQ(attrs_at(16, 42, 6), std::vector<int>(6, 0x0F));
  // The bar stays on the chosen zone.
  EXPECT_EQ(attrs_at(9, 34, 13), std::vector<int>(13, 0x79));
}

TEST_F(SetupScreenTest, EscOnAFirstRunQuitsWithoutWritingAFile) {
  const std::vector<std::vector<std::string>> ways = {{kEsc}, {kEnter, kEsc}};
  for (const auto& keys_typed : ways) {
    bool need_setup = true;
    type(keys_typed);
    EXPECT_EQ(setup(need_setup), SetupResult::kQuit);
    EXPECT_TRUE(need_setup);
    EXPECT_FALSE(fs::exists(run.config_path));
    EXPECT_EQ(console.attribute(), 0x07) << "the normal colours are set again";
  }
}

TEST_F(SetupScreenTest, EscKeepsTheFileByteForByteAndTheSiteInMemory) {
  load("40,10,1,0,3\r\n");  // an international zone, +1 Hours
  const std::string before = read(run.config_path);
  const SiteConfig loaded = site;
  // Esc on the list; Esc on the form after choosing Pacific and typing.
  const std::vector<std::vector<std::string>> ways = {{kEsc}, {"p", "-", "9", kEsc}};
  for (const auto& keys_typed : ways) {
    type(keys_typed);
    EXPECT_EQ(setup(), SetupResult::kCancelled);
    EXPECT_EQ(read(run.config_path), before);
    EXPECT_EQ(site.standard_zone, loaded.standard_zone);
    EXPECT_TRUE(site.international_zone);
    EXPECT_EQ(site.dst_observed, loaded.dst_observed);
    EXPECT_EQ(site.zone_name, "+1 Hours");
  }
}

struct ZoneChoice {
  const char* what;
  std::vector<std::string> keys;
  const char* file;
  const char* zone_name;
  int bar_row;
};

TEST_F(SetupScreenTest, ZoneChosenByHotKeyOrArrows) {
  // clang-format off
  const ZoneChoice cases[] = {
      {"hot key P", {"p", kF10}, "33.82,-84.35,-8,1,1\r\n", "Pacific", 12},
      {"hot key C", {"C", kF10}, "33.82,-84.35,-6,1,1\r\n", "Central", 10},
      {"two down from Eastern", {kDown, kDown, kEnter, kF10}, "33.82,-84.35,-7,1,1\r\n",
       "Mountain", 11},
      {"up from Eastern", {kUp, kEnter, kF10}, "33.82,-84.35,-4,1,1\r\n", "Atlantic", 8},
      // International: the Time Zone field starts from "EST" as -5 and the
      // daylight field from the stored flag; at 33.82 N the reload names it
      // Eastern again.
      {"hot key I", {"i", kF10}, "33.82,-84.35,-5,1,1\r\n", "Eastern", 13},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    load(kAtlanta);
    type(c.keys);
    EXPECT_EQ(setup(), SetupResult::kSaved);
    EXPECT_EQ(read(run.config_path), c.file);
    EXPECT_EQ(site.zone_name, c.zone_name);
    EXPECT_EQ(attrs_at(c.bar_row, 34, 13), std::vector<int>(13, 0x79));
    if (c.bar_row != 9) {
      // The row the list started on (Eastern) is plain again.
      std::vector<int> plain(13, 0x07);
      plain[0] = 0x03;
      EXPECT_EQ(attrs_at(9, 34, 13), plain);
    }
  }
}

TEST_F(SetupScreenTest, ListStartsOnTheLoadedZone) {
  struct Start {
    const char* line;
    int row;
  };
  const Start starts[] = {{"33.82,-84.35,-4,1,8\r\n", 8},
                          {"33.82,-84.35,-8,1,8\r\n", 12},
                          {"40,10,1,0,8\r\n", 13},
                          {"51.5,0,0,0,8\r\n", 13},  // "  0 Hours"
                          {"-33.9,151.2,10,0,8\r\n", 13}};
  for (const auto& s : starts) {
    SCOPED_TRACE(s.line);
    load(s.line);
    std::vector<int> bar_seen;
    on_wait = [&] {
      if (bar_seen.empty()) bar_seen = attrs_at(s.row, 34, 13);
    };
    type({kEsc});
    setup();
    EXPECT_EQ(bar_seen, std::vector<int>(13, 0x79));
  }
}

TEST_F(SetupScreenTest, TypedLatitudeAndLongitude) {
  load(kAtlanta);
  type({kEnter});
  type_text("-1245");  // -12:45 over +33:49
  type({kEnter});
  type_text("+15130");  // +151:30 over " -84:21"
  type({kF10});
  EXPECT_EQ(setup(), SetupResult::kSaved);
  EXPECT_EQ(read(run.config_path), "-12.75,151.5,-5,1,1\r\n");
  // South of latitude 18 the reload cannot name the zone.
  EXPECT_EQ(site.zone_name, "-5 Hours");
  EXPECT_EQ(site.latitude_text, "-12:45");
  EXPECT_EQ(site.longitude_text, "+151:30");
}

TEST_F(SetupScreenTest, AnglesFromDegreesAndMinutes) {
  struct AngleCase {
    const char* typed;  // over the latitude field, from its first position
    const char* file;
  };
  // clang-format off
  const AngleCase cases[] = {
      {"-0030", "-.5,-84.35,-5,1,1\r\n"},     {"+0030", ".5,-84.35,-5,1,1\r\n"},
      {"+3360", "34,-84.35,-5,1,1\r\n"},      {"+3300", "33,-84.35,-5,1,1\r\n"},
      {"- 510", "-5.17,-84.35,-5,1,1\r\n"},   {"+4001", "40.02,-84.35,-5,1,1\r\n"},
      {"-9000", "-90,-84.35,-5,1,1\r\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    load(kAtlanta);
    type({kEnter});
    type_text(c.typed);
    type({kF10});
    EXPECT_EQ(setup(), SetupResult::kSaved);
    EXPECT_EQ(read(run.config_path), c.file);
  }
  EXPECT_EQ(compose_angle(" -84", "21"), -84.35);
  EXPECT_EQ(compose_angle("-00", "00"), 0.0);
  EXPECT_EQ(compose_angle("+12", ""), 12.0);
  EXPECT_EQ(compose_angle("  0", "45"), 0.75);
}

TEST_F(SetupScreenTest, EasternSouthOfLatitude18IsNamedByItsOffset) {
  load(kAtlanta);
  type({"e"});
  type_text("+1700");
  type({kF10});
  EXPECT_EQ(setup(), SetupResult::kSaved);
  EXPECT_EQ(read(run.config_path), "17,-84.35,-5,1,1\r\n");
  EXPECT_EQ(site.zone_name, "-5 Hours");
  EXPECT_TRUE(site.international_zone);
}

TEST_F(SetupScreenTest, InternationalZoneRoundsToTheNearestHalfHour) {
  struct ZoneCase {
    const char* typed;  // over the Time Zone field ("-5" at first)
    const char* file;
  };
  // clang-format off
  const ZoneCase cases[] = {
      {"-5.3", "33.82,-84.35,-5.5,1,1\r\n"},
      {"-5.25", "33.82,-84.35,-5,1,1\r\n"},
      {"+5.75", "33.82,-84.35,6,1,1\r\n"},
      {"+12", "33.82,-84.35,12,1,1\r\n"},
      {"-12", "33.82,-84.35,-12,1,1\r\n"},
      {"+13", "33.82,-84.35,13,1,1\r\n"},  // Samoa, Tonga
      {"+14", "33.82,-84.35,14,1,1\r\n"},  // Kiribati's Line Islands
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    load(kAtlanta);
    type({"i", kEnter, kEnter, kEnter});
    type_text(c.typed);
    type({kF10});
    EXPECT_EQ(setup(), SetupResult::kSaved);
    EXPECT_EQ(read(run.config_path), c.file);
    EXPECT_EQ(bells(), 0);
  }
  EXPECT_EQ(half_hour_zone(-5.3), -5.5f);
  EXPECT_EQ(half_hour_zone(-5.25), -5.0f);
  EXPECT_EQ(half_hour_zone(5.75), 6.0f);
  EXPECT_EQ(half_hour_zone(5.25), 5.5f);
}

TEST_F(SetupScreenTest, InternationalPanelPlacesItsFields) {
  load("40,10,1,0,3\r\n");
  type({kEnter, kF10});  // the list starts on International
  EXPECT_EQ(setup(), SetupResult::kSaved);
  EXPECT_EQ(text_at(18, 27, 6), "+40:00");
  EXPECT_EQ(text_at(21, 26, 7), " +10:00");
  EXPECT_EQ(text_at(18, 73, 1), "N");
  EXPECT_EQ(text_at(21, 51, 5), "+1   ");
  EXPECT_EQ(read(run.config_path), "40,10,1,0,1\r\n");
}

TEST_F(SetupScreenTest, TimeZoneFieldStartsFromTheAbbreviation) {
  struct Start {
    const char* abbrev;
    float zone;
    const char* text;
  };
  // clang-format off
  const Start starts[] = {
      {"AST", -4, "-4"},   {"ADT", -4, "-4"},   {"EST", -5, "-5"}, {"EDT", -5, "-5"},
      {"CST", -6, "-6"},   {"CDT", -6, "-6"},   {"MST", -7, "-7"}, {"MDT", -7, "-7"},
      {"PST", -8, "-8"},   {"PDT", -8, "-8"},   {" 5.5", 5.5f, "+5.5"},
      {" 0", 0, " 0"},     {"-3", -3, "-3"},    {"-9.5", -9.5f, "-9.5"},
      // Emptied by the date loop for an international zone: from the offset.
      {"", 5.5f, "+5.5"},  {"", -3, "-3"},      {"", 0, " 0"},
  };
  // clang-format on
  for (const auto& s : starts) {
    SCOPED_TRACE(s.abbrev);
    EXPECT_EQ(zone_field_text(s.abbrev, s.zone), s.text);
  }

  // On the screen, after a run of dates emptied the abbreviation.
  load("-33.9,151.2,5.5,0,8\r\n");
  site.zone_abbrev.clear();
  std::string shown;
  on_wait = [&] { shown = text_at(21, 51, 5); };
  type({kEnter, kEsc});
  setup();
  EXPECT_EQ(shown, "+5.5 ");
}

// Reopened, the daylight field starts from the stored flag, so a save made
// to correct the latitude keeps it (Arizona: Mountain without daylight time;
// Sydney: International with daylight time in effect). A first run offers
// "Y" for a named zone and "N" for International.
TEST_F(SetupScreenTest, DaylightFieldStartsFromTheStoredFlag) {
  const struct {
    const char* what;
    const char* stored;  // "" for a first run
    std::vector<std::string> keys;
    int row, col;
    const char* shown;
    const char* file;
  } cases[] = {
      {"Arizona",
       "33.45,-112.07,-7,0,8\r\n",
       {kEnter, kF10},
       21,
       42,
       "N",
       "33.45,-112.07,-7,0,1\r\n"},
      {"Atlanta",
       "33.82,-84.35,-5,1,8\r\n",
       {kEnter, kF10},
       21,
       42,
       "Y",
       "33.82,-84.35,-5,1,1\r\n"},
      {"Sydney",
       "-33.87,151.22,10,1,8\r\n",
       {kEnter, kF10},
       18,
       73,
       "Y",
       "-33.87,151.22,10,1,1\r\n"},
      {"Tokyo", "35.68,139.77,9,0,8\r\n", {kEnter, kF10}, 18, 73, "N", "35.68,139.77,9,0,1\r\n"},
      {"Sydney choosing a named zone",
       "-33.87,151.22,10,1,8\r\n",
       {"p", kF10},
       21,
       42,
       "Y",
       "-33.87,151.22,-8,1,1\r\n"},
      {"first run, named zone", "", {kEnter, kF10}, 21, 42, "Y", "33.82,-84.35,-5,1,1\r\n"},
      {"first run, International", "", {"i", kF10}, 18, 73, "N", "33.82,-84.35,-5,0,1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool need_setup = *c.stored == '\0';
    if (!need_setup) load(c.stored);
    type(c.keys);
    EXPECT_EQ(setup(need_setup), SetupResult::kSaved);
    EXPECT_EQ(text_at(c.row, c.col, 1), c.shown);
    EXPECT_EQ(read(run.config_path), c.file);
  }
}

struct FailedCheck {
  const char* what;
  std::vector<std::string> keys;  // after choosing Eastern
  int bells;
  const char* file;
};

TEST_F(SetupScreenTest, FailedChecksReturnToTheirField) {
  // clang-format off
  const FailedCheck cases[] = {
      {"latitude degrees above 90",
       {"+", "9", "5", "0", "0", kF10, "+", "4", "5", kF10}, 1, "45,-84.35,-5,1,1\r\n"},
      {"latitude minutes above 60",
       {"+", "3", "3", "6", "1", kF10, "+", "3", "3", "5", "9", kF10}, 1,
       "33.98,-84.35,-5,1,1\r\n"},
      {"latitude of 90 and some minutes is no place",
       {"+", "9", "0", "3", "0", kF10, "+", "9", "0", "0", "0", kF10}, 1,
       "90,-84.35,-5,1,1\r\n"},
      {"longitude degrees below -180",
       {kEnter, "-", "1", "8", "1", "0", "0", kF10, "-", "1", "7", "0", "0", "0", kF10}, 1,
       "33.82,-170,-5,1,1\r\n"},
      {"longitude of 180 and some minutes is no place",
       {kEnter, "+", "1", "8", "0", "3", "0", kF10, "+", "1", "8", "0", "0", "0", kF10}, 1,
       "33.82,180,-5,1,1\r\n"},
      {"an X in the daylight field, no beep",
       {kEnter, kEnter, "x", kF10, "n", kF10}, 0, "33.82,-84.35,-5,0,1\r\n"},
      {"an empty daylight field, no beep",
       {kEnter, kEnter, kCtrlEnd, kF10, "y", kF10}, 0, "33.82,-84.35,-5,1,1\r\n"},
      {"latitude is checked before longitude",
       {"+", "9", "9", kEnter, "-", "9", "9", "9", kF10, "+", "1", "0", kF10, "-", "0", "8",
        "4", kF10},
       2, "10.82,-84.35,-5,1,1\r\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    load(kAtlanta);
    type({kEnter});
    type(c.keys);
    EXPECT_EQ(setup(), SetupResult::kSaved);
    EXPECT_EQ(bells(), c.bells);
    EXPECT_EQ(sound.count(), 0) << "no editor buzz";
    EXPECT_EQ(read(run.config_path), c.file);
  }
}

TEST_F(SetupScreenTest, TimeZoneOutOfRangeBeepsAndReturnsToItsField) {
  for (const char* outside : {"+15", "-13", "+14.5"}) {
    SCOPED_TRACE(outside);
    load(kAtlanta);
    type({"i", kEnter, kEnter, kEnter});
    type_text(outside);
    type({kF10, kCtrlEnd});
    type_text("+3");
    type({kF10});
    EXPECT_EQ(setup(), SetupResult::kSaved);
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(read(run.config_path), "33.82,-84.35,3,1,1\r\n");
    EXPECT_EQ(site.zone_name, "+3 Hours");
  }
}

// A file read from a folder the program cannot write is saved to the
// fallback folder, which from then on is the file read; Esc saves nowhere.
TEST_F(SetupScreenTest, SavesToTheSavePathAndReadsFromThereAfterwards) {
  load(kAtlanta);
  const std::string program_file = run.config_path;
  const std::string before = read(program_file);
  run.config_save_path = dir + "user/varnel/varnel.cfg";
  type({kEsc});
  EXPECT_EQ(setup(), SetupResult::kCancelled);
  EXPECT_FALSE(fs::exists(run.config_save_path));
  EXPECT_EQ(run.config_path, program_file);

  type({"p", kF10});
  EXPECT_EQ(setup(), SetupResult::kSaved);
  EXPECT_EQ(read(run.config_save_path), "33.82,-84.35,-8,1,1\r\n");
  EXPECT_EQ(read(program_file), before);
  EXPECT_EQ(run.config_path, run.config_save_path);
  EXPECT_EQ(site.zone_name, "Pacific");
}

TEST_F(SetupScreenTest, F1ShowsTheSetupHelpAndStartsAgainAtTheList) {
  load(kAtlanta);
  std::vector<std::string> titles;
  on_wait = [&] { titles.push_back(text_at(9, 27, 29)); };
  // F1 on the list; then F1 on the form, which drops what was typed there.
  type({kF1, kEsc, "p", "-", "1", kF1, kEsc, kEnter, kF10});
  EXPECT_EQ(setup(), SetupResult::kSaved);
  EXPECT_EQ(read(run.config_path), "33.82,-84.35,-5,1,1\r\n");
  int help_pages = 0;
  for (const auto& t : titles) help_pages += t == "HELP FOR THE SETUP SCREEN - I";
  EXPECT_EQ(help_pages, 2);
}

TEST_F(SetupScreenTest, ListColoursAndCursorByAdapter) {
  struct Adapter {
    bool colour;
    std::uint8_t item, hot, bar;
    int cursor_start, cursor_end;
  };
  const Adapter adapters[] = {{true, 0x07, 0x03, 0x79, 6, 7}, {false, 0x07, 0x0F, 0x78, 12, 13}};
  for (const auto& a : adapters) {
    SCOPED_TRACE(a.colour);
    load(kAtlanta);
    run.output.colour_display = a.colour;
    type({kDown, kEnter, kEsc});
    setup();
    std::vector<int> plain(13, a.item);
    plain[0] = a.hot;
    EXPECT_EQ(attrs_at(9, 34, 13), plain);
    EXPECT_EQ(attrs_at(8, 34, 13), plain);
    EXPECT_EQ(attrs_at(10, 34, 13), std::vector<int>(13, a.bar));
    EXPECT_EQ(run.colors.cursor_start, a.cursor_start);
    EXPECT_EQ(run.colors.cursor_end, a.cursor_end);
  }
}

TEST_F(SetupScreenTest, AFailedSaveSaysSoAndKeepsTheOldSite) {
  load(kAtlanta);
  const SiteConfig loaded = site;
  // A directory that cannot be made: its parent is a plain file.
  write(dir + "plain", "");
  run.config_path = dir + "plain/varnel.cfg";
  std::vector<std::string> lines;
  on_wait = [&] { lines.push_back(text_at(11, 7, 24)); };
  type({"p", kF10, "x", kEsc});
  EXPECT_EQ(setup(), SetupResult::kCancelled);
  EXPECT_EQ(bells(), 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "The setup was not saved."), lines.end());
  EXPECT_EQ(site.standard_zone, loaded.standard_zone);
  EXPECT_EQ(site.zone_name, "Eastern");
  // The key after the message went back to the form, with the panel whole.
  EXPECT_EQ(text_at(16, 27, 14), "Your latitude:");
  EXPECT_EQ(read(dir + "varnel.cfg"), "33.82,-84.35,-5,1,4\r\n");
}

// Beside the Time Zone field stands, live as it is typed, the offset it
// will be saved as: "0" typed over the "-5" of Atlanta overtypes the sign
// and reads +5, which the screen shows before F10 saves it.
TEST_F(SetupScreenTest, TheTimeZoneFieldShowsWhatWillBeSaved) {
  const struct {
    const char* typed;  // over "-5", from the field's first position
    const char* shown;
    const char* file;  // "" when the check refuses it
  } cases[] = {
      {"", "UTC-05:00", "33.82,-84.35,-5,1,1\r\n"},
      {"0", "UTC+05:00", "33.82,-84.35,5,1,1\r\n"},
      {"-", "UTC-05:00", "33.82,-84.35,-5,1,1\r\n"},
      {"-0", "UTC+00:00", "33.82,-84.35,0,1,1\r\n"},
      {"-5.3", "UTC-05:30", "33.82,-84.35,-5.5,1,1\r\n"},
      {"+5.75", "UTC+06:00", "33.82,-84.35,6,1,1\r\n"},
      {"+14", "UTC+14:00", "33.82,-84.35,14,1,1\r\n"},
      {" 0", "UTC+00:00", "33.82,-84.35,0,1,1\r\n"},
      {"+15", "outside -12..+14", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    load(kAtlanta);
    std::vector<std::string> shown;
    on_wait = [&] { shown.push_back(text_at(21, 57, 17)); };
    type({"i", kEnter, kEnter, kEnter});
    type_text(c.typed);
    type({*c.file == '\0' ? kEsc : kF10});
    setup();
    // Shown once the panel is up, and after the last key typed, before F10.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[1], "UTC-05:00        ");
    std::string want = c.shown;
    want.resize(17, ' ');
    EXPECT_EQ(shown.back(), want);
    if (*c.file != '\0') {
      EXPECT_EQ(read(run.config_path), c.file);
    } else {
      EXPECT_EQ(read(run.config_path), "33.82,-84.35,-5,1,4\r\n") << "nothing saved";
    }
  }
}

// International with a Zone name: the zone of the database is kept on the
// file's tz= line (every other line kept), the five numbers get its
// standard offset and daylight answer, and the screens run in it. The
// zones here keep one offset all year, so the answer does not depend on
// the day the test runs.
TEST_F(SetupScreenTest, AZoneNameIsSavedOnTheTzLineAndTheScreensUseIt) {
  const struct {
    const char* loaded;
    const char* name;
    const char* file;
    const char* saved_offset;
    const char* offset_field;
  } cases[] = {
      {"35.68,139.77,9,1,8\r\n# roof\r\n", "Asia/Tokyo",
       "35.68,139.77,9,0,1\r\ntz=Asia/Tokyo\r\n# roof\r\n", "UTC+09:00", "+9   "},
      {"27.7,85.32,5.5,0,8\r\n", "Asia/Kathmandu", "27.7,85.32,5.75,0,1\r\ntz=Asia/Kathmandu\r\n",
       "UTC+05:45", "+5.75"},
      // A zone line there already is replaced where it stands.
      {"35.68,139.77,9,0,8\r\n# a\r\ntz=Europe/Paris\r\n# b\r\n", "Asia/Tokyo",
       "35.68,139.77,9,0,1\r\n# a\r\ntz=Asia/Tokyo\r\n# b\r\n", "UTC+09:00", "+9   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.loaded);
    site.database_zone.clear();  // typed anew below
    std::string daylight, offset, saved, state;
    on_wait = [&] {
      daylight = text_at(18, 73, 1);
      offset = text_at(21, 51, 5);
      saved = text_at(21, 57, 9);
      state = text_at(24, 27, 52);
    };
    // International, then Enter from the latitude to the Zone name.
    type({"i", kEnter, kEnter, kEnter, kEnter});
    type_text(c.name);
    type({kF10});
    EXPECT_EQ(setup(), SetupResult::kSaved);
    EXPECT_EQ(read(run.config_path), c.file);
    EXPECT_EQ(bells(), 0);
    // Before F10, the fields the zone fills in and what it stands for.
    EXPECT_EQ(daylight, "N");
    EXPECT_EQ(saved, c.saved_offset);
    EXPECT_EQ(state.substr(0, 13), "now " + std::string(c.saved_offset));
    EXPECT_EQ(offset, c.offset_field);
    EXPECT_EQ(site.database_zone, c.name);
    ASSERT_NE(run.zone, nullptr);
    EXPECT_EQ(run.zone->name(), c.name);
  }
}

TEST_F(SetupScreenTest, AZoneNameFillsInTheZoneFieldsWhichTheCursorThenSkips) {
  load("35.68,139.77,9,0,8\r\ntz=Asia/Tokyo\r\n");
  std::vector<int> daylight_attr;
  on_wait = [&] { daylight_attr = attrs_at(18, 73, 1); };
  // The list starts on International; the form on the Zone name, filled in.
  // Enter twice goes from the latitude past the longitude to the Zone name,
  // skipping the daylight and Time Zone fields; emptying it gives them back.
  type({kEnter, kEnter, kEnter, kCtrlEnd, kF10});
  EXPECT_EQ(setup(), SetupResult::kSaved);
  EXPECT_EQ(read(run.config_path), "35.68,139.77,9,0,1\r\n");
  EXPECT_EQ(site.database_zone, "");
  EXPECT_EQ(run.zone, nullptr);
  EXPECT_EQ(daylight_attr, std::vector<int>{0x0F}) << "the daylight field is the user's again";

  load("35.68,139.77,9,0,8\r\ntz=Asia/Tokyo\r\n");
  std::string name;
  on_wait = [&] {
    name = text_at(23, 27, 12);
    daylight_attr = attrs_at(18, 73, 1);
  };
  type({kEnter, kEsc});
  setup();
  EXPECT_EQ(name, "Asia/Tokyo  ");
  EXPECT_EQ(daylight_attr, std::vector<int>{0x0B}) << "filled in by the zone";
}

TEST_F(SetupScreenTest, ANamedListZoneDropsTheTzLineAndKeepsTheOthers) {
  load("33.82,-84.35,-5,1,8\r\ntz=America/New_York\r\n# roof\r\n");
  EXPECT_EQ(site.database_zone, "America/New_York");
  std::vector<int> bar;
  on_wait = [&] {
    if (bar.empty()) bar = attrs_at(13, 34, 13);
  };
  type({"e", kF10});
  EXPECT_EQ(setup(), SetupResult::kSaved);
  EXPECT_EQ(bar, std::vector<int>(13, 0x79)) << "the list starts on International";
  EXPECT_EQ(read(run.config_path), "33.82,-84.35,-5,1,1\r\n# roof\r\n");
  EXPECT_EQ(site.database_zone, "");
  EXPECT_EQ(site.zone_name, "Eastern");
  EXPECT_EQ(run.zone, nullptr);
}

TEST_F(SetupScreenTest, ANameThatIsNoZoneOfTheDatabaseBeepsAndReturnsToItsField) {
  for (const char* wrong : {"Mars/Olympus", "+05:45", "asia/tokyo"}) {
    SCOPED_TRACE(wrong);
    load("35.68,139.77,9,0,8\r\n");
    std::string state;
    on_wait = [&] {
      if (state.empty() && text_at(23, 27, 1) != " ") state = text_at(24, 27, 49);
    };
    type({kEnter, kEnter, kEnter, kEnter, kEnter});
    type_text(wrong);
    type({kF10, kCtrlEnd});
    type_text("Asia/Tokyo");
    type({kF10});
    EXPECT_EQ(setup(), SetupResult::kSaved);
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(state, "no such zone in the zone database (F2 lists them)");
    EXPECT_EQ(read(run.config_path), "35.68,139.77,9,0,1\r\ntz=Asia/Tokyo\r\n");
  }
}

// F2 on the International panel lists the zones that begin as the Zone name
// does; Enter takes the one under the bar, Esc leaves the name as it was.
TEST_F(SetupScreenTest, F2PicksTheZoneFromTheDatabasesList) {
  load("35.68,139.77,9,0,8\r\n");
  std::vector<std::string> titles;
  std::string row_before;
  on_wait = [&] {
    if (row_before.empty()) row_before = text_at(3, 1, 80);
    titles.push_back(text_at(3, 27, 28));
  };
  type({kEnter, kEnter, kEnter, kEnter, kEnter});
  type_text("asia/tok");
  type({kF2, kEsc});  // back: the typed text stays
  type({kF2, kEnter, kF10});
  EXPECT_EQ(setup(), SetupResult::kSaved);
  EXPECT_EQ(read(run.config_path), "35.68,139.77,9,0,1\r\ntz=Asia/Tokyo\r\n");
  EXPECT_EQ(std::count(titles.begin(), titles.end(), " Zones of the zone database "), 2);
  // The list is gone again: the screen under it is back.
  EXPECT_EQ(text_at(3, 1, 80), row_before);
}

// After dates computed in a zone of the database (--tz), the abbreviation
// is that zone's ("BST"), which says nothing of the standard offset: the
// Time Zone field starts from the stored offset.
TEST_F(SetupScreenTest, TimeZoneFieldAfterARunInAZoneOfTheDatabase) {
  load("51.5,-0.12,0,0,8\r\n");
  const ZoneOpen london = open_zone("Europe/London");
  run.command_line_zone = london.zone.get();
  run.zone = run.command_line_zone;
  site.zone_abbrev = "BST";
  std::string shown;
  on_wait = [&] { shown = text_at(21, 51, 5); };
  type({kEnter, kF10});
  EXPECT_EQ(setup(), SetupResult::kSaved);
  EXPECT_EQ(shown, " 0   ");
  EXPECT_EQ(read(run.config_path), "51.5,-.12,0,0,1\r\n");
  // The command line's zone still wins.
  EXPECT_EQ(run.zone, london.zone.get());
}

}  // namespace
}  // namespace varnel
