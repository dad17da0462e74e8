// The fields of the results screen: the cells each section of the formatter
// writes (characters and attributes at the exact columns) and the texts it
// keeps, in the normal run, without a screen (switch P), and the texts of
// the one line (switch N).

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "presenter_fixture.h"

namespace varnel {
namespace {

using astro::EventStatus;
using testing_present::kTextAttr;
using testing_present::kValueAttr;
using testing_present::PresenterFixture;
using testing_present::rising;
using testing_present::setting;

// googletest builds a new object for each test, so the screen, the switches and the kept texts of
// the fixture start afresh every time. Within a test they carry over from case to case, which is
// why several loops clear the page and reset the texts themselves. The formatter has two results
// to check: the cells it draws and the strings it leaves in the texts.
class FieldsTest : public ::testing::Test, protected PresenterFixture {
 protected:
  // Has to run before the formatter is called, because the mode is looked at while a field is
  // being shown: with no printout selected, the event times, azimuths, positions and the equation
  // of time are drawn but their texts stay as they were.
  void select_printout() { output.print_mode = kLongPrintout; }
};

// --- rise and set times ---------------------------------------------------

struct TimeCase {
  // Decimal hours. The cut is on the fraction times 60: 6.0834 gives 5.004 and so 05, and 18.7501
  // gives 45.006 and so 45. These values sit just above a whole minute, while 6.9999 and 9.9999
  // sit just below the next hour and must not reach it.
  float time;
  const char* hours;
  const char* minutes;
  const char* printout_form;
  const char* plain_form;
};

// Times are cut to the minute, never rounded: 6.9999 h is 6:59.
const TimeCase kTimeCases[] = {
    {6.9999f, " 6", "59", " 6:59", "6:59"}, {24.0f, "24", "00", "24:00", "24:00"},
    {6.0834f, " 6", "05", " 6:05", "6:05"}, {18.7501f, "18", "45", "18:45", "18:45"},
    {0.0f, " 0", "00", " 0:00", "0:00"},    {9.9999f, " 9", "59", " 9:59", "9:59"},
    {10.0f, "10", "00", "10:00", "10:00"},
};

// Ties a formatter call to the place and the texts it should fill, so one loop can test four
// routines. The two pointers to members are applied to the fixture's texts as texts.*time and
// texts.*azimuth; the calls are lambdas without captures, since a capturing one would not convert
// to a plain function pointer.
struct EventRoutine {
  const char* name;
  int row;
  int azimuth_col;
  void (*call)(ResultsFormatter&, float time, float azimuth);
  std::string DayTexts::*time;
  std::string DayTexts::*azimuth;
};

// The hours start in column 23 for all four, so that column is not in the table. The azimuth does
// differ: column 39 for the Sun and 40 for the Moon. The Moon's calls pass 1, the first event of
// its kind, which belongs on rows 18 and 20; a 2 would move the event one row down.
const EventRoutine kEventRoutines[] = {
    {"sunrise", 8, 39,
     [](ResultsFormatter& f, float t, float a) { f.show_sun_crossing(rising(t, a)); },
     &DayTexts::sunrise, &DayTexts::sunrise_azimuth_text},
    {"sunset", 10, 39,
     [](ResultsFormatter& f, float t, float a) { f.show_sun_crossing(setting(t, a)); },
     &DayTexts::sunset, &DayTexts::sunset_azimuth_text},
    {"moonrise", 18, 40,
     [](ResultsFormatter& f, float t, float a) { f.show_moon_crossing(rising(t, a), 1); },
     &DayTexts::moonrise, &DayTexts::moonrise_azimuth_text},
    {"moonset", 20, 40,
     [](ResultsFormatter& f, float t, float a) { f.show_moon_crossing(setting(t, a), 1); },
     &DayTexts::moonset, &DayTexts::moonset_azimuth_text},
};

TEST_F(FieldsTest, EventTimesAreCutToTheMinuteWithTheZoneInCapitals) {
  select_printout();
  // Given in small letters on purpose: the cells must show EDT, so the test fails if the
  // abbreviation is copied without being put in capitals.
  date.zone_abbrev = "edt";
  for (const EventRoutine& routine : kEventRoutines) {
    for (const TimeCase& c : kTimeCases) {
      SCOPED_TRACE(std::string(routine.name) + " at " + std::to_string(c.time));
      routine.call(results, c.time, 90.0f);
      EXPECT_TRUE(value_at(routine.row, 23, c.hours));
      EXPECT_TRUE(value_at(routine.row, 26, c.minutes));
      EXPECT_TRUE(value_at(routine.row, 29, "EDT"));
      // The separator column belongs to the frame.
      EXPECT_TRUE(field_is(0, routine.row, 25, " ", kTextAttr));
      EXPECT_EQ(texts.*routine.time, c.printout_form);
    }
  }
  // A refused number is reported on the console, so an empty console shows that no case above was
  // refused by a routine that checks.
  EXPECT_EQ(console_text(), "");
}

TEST_F(FieldsTest, AzimuthsAreRoundedToOneDecimal) {
  struct Case {
    float azimuth;
    const char* shown;
  };
  // A carry may widen the number (99.96 becomes 100.0), and 359.96 becomes 360.0 instead of
  // wrapping to 0.0. The single nearest to 102.45 is about 102.449997, yet 102.5 is expected: the
  // rounding has to start from the decimal number text, as rounding the binary value directly
  // would give 102.4.
  const Case cases[] = {{359.96f, "360.0"}, {99.96f, "100.0"},  {5.0f, "  5.0"},
                        {117.47f, "117.5"}, {242.58f, "242.6"}, {0.04f, "  0.0"},
                        {102.45f, "102.5"}};
  select_printout();
  for (const EventRoutine& routine : kEventRoutines) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(routine.name) + " azimuth " + c.shown);
      routine.call(results, 7.5f, c.azimuth);
      EXPECT_TRUE(value_at(routine.row, routine.azimuth_col, c.shown));
      EXPECT_EQ(texts.*routine.azimuth, c.shown);
    }
  }
}

// The printout is left unselected here, in contrast to the tests above. The cells are filled as
// usual, 7.7148 h as 7:42, while both texts must still be empty.
TEST_F(FieldsTest, WithoutAPrintoutTheEventsAreShownButNotKept) {
  for (const EventRoutine& routine : kEventRoutines) {
    routine.call(results, 7.7148f, 117.47f);
    EXPECT_TRUE(value_at(routine.row, 23, " 7"));
    EXPECT_TRUE(value_at(routine.row, routine.azimuth_col, "117.5"));
    EXPECT_EQ(texts.*routine.time, "") << routine.name;
    EXPECT_EQ(texts.*routine.azimuth, "") << routine.name;
  }
}

TEST_F(FieldsTest, SecondMoonEventsGoOnTheRowBelowWithTheirOwnColonAndReplaceTheTexts) {
  select_printout();
  results.show_moon_crossing(rising(0.5f, 60.0f), 1);
  // The last argument chooses the row: 1 writes on row 18 or 20, 2 on the row below. Each kind has
  // one pair of texts for both events, so the order of the calls decides what is kept, and the
  // second call of a kind overwrites the first.
  results.show_moon_crossing(rising(23.91f, 61.04f), 2);
  results.show_moon_crossing(setting(12.25f, 290.0f), 1);
  results.show_moon_crossing(setting(23.5f, 291.0f), 2);

  // The first events stay where they were.
  EXPECT_TRUE(value_at(18, 23, " 0"));
  EXPECT_TRUE(value_at(18, 26, "30"));
  EXPECT_TRUE(value_at(18, 40, " 60.0"));
  EXPECT_TRUE(value_at(20, 23, "12"));
  EXPECT_TRUE(value_at(20, 26, "15"));
  // The second ones below, each with a yellow colon.
  EXPECT_TRUE(value_at(19, 23, "23"));
  // On rows 18 and 20 the separator column is the frame's and the formatter leaves it alone. The
  // row below has no such separator, so the formatter must write the colon itself, in the colour
  // of the values.
  EXPECT_TRUE(value_at(19, 25, ":"));
  EXPECT_TRUE(value_at(19, 26, "54"));
  EXPECT_TRUE(value_at(19, 29, "EST"));
  EXPECT_TRUE(value_at(19, 40, " 61.0"));
  EXPECT_TRUE(value_at(21, 23, "23"));
  EXPECT_TRUE(value_at(21, 25, ":"));
  EXPECT_TRUE(value_at(21, 26, "30"));
  EXPECT_TRUE(value_at(21, 40, "291.0"));
  // The printouts show the later event.
  EXPECT_EQ(texts.moonrise, "23:54");
  EXPECT_EQ(texts.moonrise_azimuth_text, " 61.0");
  EXPECT_EQ(texts.moonset, "23:30");
  EXPECT_EQ(texts.moonset_azimuth_text, "291.0");
}

// --- twilight and darkness ------------------------------------------------

astro::DayResult with_darkness(float hours) {
  // Sets one field and leaves the rest of the day at its defaults, which is enough because the
  // caller reads nothing but the darkness text from the result.
  astro::DayResult day;
  day.twilight.darkness = hours;
  return day;
}

TEST_F(FieldsTest, TwilightGoesToTheRowOfItsEvent) {
  select_printout();
  // The kind of the crossing picks the row, 8 for a rising and 10 for a setting. The minutes are
  // cut as for the other events: 19.1491 h is 19 h and 8.95 min, shown as 08, where rounding would
  // give 09.
  results.show_twilight_crossing(rising(6.2289f));
  results.show_twilight_crossing(setting(19.1491f));

  EXPECT_TRUE(value_at(8, 57, " 6"));
  EXPECT_TRUE(value_at(8, 60, "13"));
  EXPECT_TRUE(value_at(8, 63, "EST"));
  EXPECT_TRUE(value_at(10, 57, "19"));
  EXPECT_TRUE(value_at(10, 60, "08"));
  EXPECT_TRUE(value_at(10, 63, "EST"));
  EXPECT_TRUE(field_is(0, 8, 59, " ", kTextAttr));
  EXPECT_EQ(texts.morning_twilight_text, " 6:13");
  EXPECT_EQ(texts.evening_twilight_text, "19:08");
}

TEST_F(FieldsTest, DarknessIsRoundedToOneDecimalAndKeptInEveryMode) {
  struct Case {
    float hours;
    // The cells and the kept text are listed apart because they differ below one hour: the screen
    // has a zero before the point, the text a blank.
    const char* shown;
    const char* kept;
  };
  const Case cases[] = {
      {9.46f, " 9.5", " 9.5"}, {23.96f, "24.0", "24.0"},
      {0.9f, " 0.9", "  .9"},  // below one hour the text has no leading zero
      {10.0f, "10.0", "10.0"}, {0.0f, " 0.0", " 0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    results.show_darkness(c.hours);
    EXPECT_TRUE(value_at(12, 57, c.shown));
    EXPECT_EQ(texts.darkness_hours_text, c.kept);
    // The one line takes a separate path through a whole day's result, and it must give the same
    // text as the screen's routine, down to the missing zero of 0.9.
    EXPECT_EQ(oneline_texts(with_darkness(c.hours)).darkness_hours_text, c.kept);
  }
}

// --- positions ------------------------------------------------------------

TEST_F(FieldsTest, RightAscensionsAreCutToTheMinute) {
  struct Case {
    // In degrees; 15 degrees make one hour. So 281.517 is 18.7678 h, and 0.7678 of an hour is
    // 46.07 minutes, shown as 18:46. 359.99 is 23.9993 h and has to stay at 23:59, for rounding
    // would make it 24:00.
    double ra;
    const char* hours;
    const char* minutes;
    const char* kept;
  };
  const Case cases[] = {
      {359.99, "23", "59", "23:59"},  {0.0, " 0", "00", " 0:00"},  {281.517, "18", "46", "18:46"},
      {230.764, "15", "23", "15:23"}, {15.0, " 1", "00", " 1:00"},
  };
  select_printout();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    results.show_sun_position(c.ra, 0.0);
    EXPECT_TRUE(value_at(12, 23, c.hours));
    EXPECT_TRUE(value_at(12, 26, c.minutes));
    EXPECT_EQ(texts.sun_ra_text, c.kept);
    // The age is there because the routine draws it together with the position; its value plays no
    // part in these checks.
    results.show_moon_position(c.ra, 0.0, astro::moon_age(100.0));
    EXPECT_TRUE(value_at(22, 23, c.hours));
    EXPECT_TRUE(value_at(22, 26, c.minutes));
    EXPECT_EQ(texts.moon_ra_text, c.kept);
  }
  // No zone after a right ascension.
  EXPECT_TRUE(field_is(0, 12, 29, "   ", kTextAttr));
}

TEST_F(FieldsTest, DeclinationsAreRoundedHalfAwayFromZeroToTwoDecimals) {
  struct Case {
    double dec;
    const char* shown;
  };
  // 5.125 is exact in binary, so it is a true tie and shows the direction of the rounding on both
  // signs. 9.995 is stored slightly below itself and still has to give 10.00, which needs rounding
  // from the decimal text. The sign stands directly before the first digit, and a negative value
  // that rounds to zero keeps its minus.
  const Case cases[] = {{23.4449, "+23.44"}, {-23.4451, "-23.45"}, {5.125, " +5.13"},
                        {-0.004, " -0.00"},  {0.0, " +0.00"},      {-23.014, "-23.01"},
                        {-5.125, " -5.13"},  {9.995, "+10.00"}};
  select_printout();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    results.show_sun_position(100.0, c.dec);
    EXPECT_TRUE(value_at(14, 23, c.shown));
    EXPECT_EQ(texts.sun_dec_text, c.shown);
    results.show_moon_position(100.0, c.dec, astro::moon_age(100.0));
    EXPECT_TRUE(value_at(22, 36, c.shown));
    EXPECT_EQ(texts.moon_dec_text, c.shown);
  }
}

TEST_F(FieldsTest, MoonAgeFromThePhaseAngleIsKeptWithoutAPrintout) {
  struct Case {
    double phase;
    const char* shown;  // four cells from column 54
    const char* kept;
  };
  const Case cases[] = {
      {1.29, "0.0 ", " 0.0"},  // below 1.3 degrees: three characters only
      {1.3, " 0.1", " 0.1"},    {310.4836, "25.5", "25.5"},
      {359.99, "29.5", "29.5"}, {180.0, "14.8", "14.8"},  // 14.7653
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    // At 1.29 degrees three characters are written but four cells are read back. Without the
    // clearing, the fourth would hold whatever was there before, and the result would depend on
    // the order of the cases.
    video.clear(' ', kTextAttr);
    results.show_moon_position(200.0, -5.0, astro::moon_age(c.phase));
    EXPECT_EQ(text_at(0, 18, 54, 4), c.shown);
    // The colour is checked on three cells alone, since the fourth is not written in the shortest
    // case and keeps the colour of the cleared page.
    EXPECT_TRUE(value_at(18, 54, std::string(c.shown).substr(0, 3)));
    EXPECT_EQ(texts.moon_age_text, c.kept);
  }
  // Without a printout only the age is kept.
  EXPECT_EQ(texts.moon_ra_text, "");
  EXPECT_EQ(texts.moon_dec_text, "");
}

TEST_F(FieldsTest, PhaseNamesFollowTheWholeDegreesOfThePhaseAngle) {
  struct Case {
    double phase;
    const char* name;
  };
  // The angle loses its fraction before it is compared, so each name lasts up to the next whole
  // limit: 10.9 counts as 10 and is still New Moon, 11.0 is not. New Moon lies on both sides of
  // the wrap, from 351 up and from 0 to 10.
  const Case cases[] = {
      {0.0, "New Moon"},          {10.9, "New Moon"},        {11.0, "Waxing Crescent"},
      {80.99, "Waxing Crescent"}, {81.0, "First Quarter"},   {100.7, "First Quarter"},
      {101.0, "Waxing Gibbous"},  {170.9, "Waxing Gibbous"}, {171.0, "Full Moon"},
      {190.5, "Full Moon"},       {191.0, "Waning Gibbous"}, {260.9, "Waning Gibbous"},
      {261.0, "Last Quarter"},    {280.9, "Last Quarter"},   {281.0, "Waning Crescent"},
      {350.5, "Waning Crescent"}, {351.0, "New Moon"},       {359.99, "New Moon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    video.clear(' ', kTextAttr);
    results.show_phase(c.phase);
    const std::string name = c.name;
    EXPECT_TRUE(value_at(22, 49, name));
    // The name is drawn without padding in the value colour: the cell after it must still look
    // like the cleared page. This is also why the page is cleared for each case, as a longer name
    // would otherwise show behind a shorter one.
    EXPECT_TRUE(field_is(0, 22, 49 + static_cast<int>(name.size()), " ", kTextAttr));
    // The kept text, unlike the screen, is filled with blanks to 15 characters, the length of the
    // longest names, such as Waxing Crescent. A longer name in the table would make the
    // subtraction wrap around.
    EXPECT_EQ(texts.moon_phase_text, name + std::string(15 - name.size(), ' '));
  }
}

TEST_F(FieldsTest, ColongitudeDropsItsFraction) {
  struct Case {
    double colongitude;
    const char* shown;
  };
  // Cut, not rounded: 123.7 stays 123 and 5.99 stays 5. A full 360.0 is shown as it is and not
  // turned into 0.
  const Case cases[] = {
      {123.7, "123"}, {220.547, "220"}, {5.99, "  5"}, {360.0, "360"}, {0.4, "  0"}};
  select_printout();
  for (const Case& c : cases) {
    results.show_colongitude(c.colongitude);
    EXPECT_TRUE(value_at(20, 61, c.shown));
    EXPECT_EQ(texts.colongitude_text, c.shown);
  }
}

// --- equation of time -----------------------------------------------------

TEST_F(FieldsTest, EquationOfTimeShowsMinutesAndSeconds) {
  struct Case {
    // Decimal minutes with a sign. -3.3005 is 3 minutes and 0.3005 × 60 = 18.03 seconds, hence -3
    // and 18. The sign cannot come from the whole minutes as an integer: -0.2689 has 0 of them,
    // and its minus would be lost.
    float minutes;
    const char* minutes_shown;
    const char* seconds_shown;
    const char* kept;
  };
  const Case cases[] = {
      {-3.3005f, " -3", "18", " -3m 18s"},  // January 1, 2000
      {16.4677f, " 16", "28", " 16m 28s"},  // November 3, 2000
      {-0.2689f, " -0", "16", " -0m 16s"},  // December 25, 2000: the sign survives
      {-3.085f, " -3", "05", " -3m 05s"},  {0.2f, "  0", "12", "  0m 12s"},
      {-14.25f, "-14", "15", "-14m 15s"},
  };
  select_printout();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    results.show_equation_of_time(c.minutes);
    EXPECT_TRUE(value_at(14, 56, c.minutes_shown));
    EXPECT_TRUE(value_at(14, 61, c.seconds_shown));
    EXPECT_EQ(texts.equation_of_time_text, c.kept);
  }
}

TEST_F(FieldsTest, EquationOfTimeTextIsOnlyOverwrittenWhenAPrintoutIsSelected) {
  // A text that 16.4677 could not produce, so that a write without a printout selected would be
  // noticed. The cells must change all the same.
  texts.equation_of_time_text = " -1m 01s";
  results.show_equation_of_time(16.4677f);
  EXPECT_TRUE(value_at(14, 56, " 16"));
  EXPECT_EQ(texts.equation_of_time_text, " -1m 01s");
}

// --- missing events -------------------------------------------------------

TEST_F(FieldsTest, NoticesCoverTheMissingEventsAndMarkTheirTexts) {
  struct Case {
    bool sun;
    EventStatus status;
    int row;
    const char* notice;
    int notice_col;
    // Which texts become dashes. A status for one event must leave the other event's texts empty,
    // and the two all-day statuses mark both. No printout is selected here, so the marks do not
    // depend on one.
    bool rise_missing, set_missing;
  };
  const Case cases[] = {
      {true, EventStatus::kNoRising, 8, "Does not rise", 18, true, false},
      {true, EventStatus::kNoSetting, 10, "Does not set", 18, false, true},
      {true, EventStatus::kBelowAllDay, 9, "Down all day", 24, true, true},
      {true, EventStatus::kAboveAllDay, 9, "Up all day", 24, true, true},
      {false, EventStatus::kNoRising, 18, "Does not rise", 18, true, false},
      {false, EventStatus::kNoSetting, 20, "Does not set", 17, false, true},
      {false, EventStatus::kBelowAllDay, 19, "Down all day", 24, true, true},
      {false, EventStatus::kAboveAllDay, 19, "Up all day", 24, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sun ? "Sun: " : "Moon: ") + c.notice);
    video.clear(' ', kTextAttr);
    // Without this reset the dashes of one case would remain for the next: the first marks the
    // sunrise, which the second expects to be empty.
    texts = DayTexts{};
    if (c.sun) {
      results.show_no_sun(c.status);
    } else {
      results.show_no_moon(c.status);
    }
    EXPECT_TRUE(field_is(0, c.row, c.notice_col, c.notice, kValueAttr));
    const char* rise = c.rise_missing ? "-----" : "";
    const char* set = c.set_missing ? "-----" : "";
    EXPECT_EQ(c.sun ? texts.sunrise : texts.moonrise, rise);
    EXPECT_EQ(c.sun ? texts.sunrise_azimuth_text : texts.moonrise_azimuth_text, rise);
    EXPECT_EQ(c.sun ? texts.sunset : texts.moonset, set);
    EXPECT_EQ(c.sun ? texts.sunset_azimuth_text : texts.moonset_azimuth_text, set);
  }
}

TEST_F(FieldsTest, DoesNotSetCoversTheWholeSetLineUpToItsDegreeSign) {
  struct Case {
    bool sun;
    int row;
    int notice_col;
    int degree_col;  // the frame's degree sign after the azimuth
  };
  const Case cases[] = {{true, 10, 18, 44}, {false, 20, 17, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sun ? "Sun" : "Moon");
    results.show_header(2451545);
    // Checked before the notice is drawn, because the blanks expected afterwards mean something
    // only if a degree sign stood there.
    ASSERT_EQ(video.character(0, c.row, c.degree_col), 248);  // the frame's degree sign
    if (c.sun) {
      results.show_sun_crossing(setting(17.6652f, 242.58f));
      results.show_no_sun(EventStatus::kNoSetting);
    } else {
      results.show_moon_crossing(setting(11.3471f, 267.42f), 1);
      results.show_no_moon(EventStatus::kNoSetting);
    }
    EXPECT_TRUE(field_is(0, c.row, c.notice_col, "Does not set", kValueAttr));
    // The notice is 12 characters long. For the Sun it ends before column 30, so blanks are
    // expected from 30 to 44, which is 15 cells including the degree sign; for the Moon from 29 to
    // 45, which is 17.
    const int end = c.notice_col + 12;
    EXPECT_TRUE(field_is(0, c.row, end, std::string(c.degree_col - end + 1, ' '), kTextAttr));
  }
}

TEST_F(FieldsTest, ANoticeLeavesTheOtherEventOfTheDay) {
  results.show_sun_crossing(setting(17.6652f, 242.58f));
  results.show_no_sun(EventStatus::kNoRising);
  EXPECT_TRUE(field_is(0, 8, 17, " ", kTextAttr));
  EXPECT_TRUE(field_is(0, 8, 18, "Does not rise", kValueAttr));
  EXPECT_TRUE(value_at(10, 23, "17"));
  EXPECT_TRUE(value_at(10, 26, "39"));
  EXPECT_TRUE(value_at(10, 39, "242.6"));
}

TEST_F(FieldsTest, TwilightNoticesByStatus) {
  struct Case {
    EventStatus status;
    const char* lines[3];
  };
  // Four statuses share two notices: no beginning and below all day read as not occurring, no end
  // and above all day as not ending. Unlike the notices of the Sun and the Moon, each of them
  // marks both twilight texts, even where a single event is missing.
  const Case cases[] = {
      {EventStatus::kNoRising, {"Does ", "not  ", "Occur"}},
      {EventStatus::kBelowAllDay, {"Does ", "not  ", "Occur"}},
      {EventStatus::kNoSetting, {"Does", "not ", "End "}},
      {EventStatus::kAboveAllDay, {"Does", "not ", "End "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    video.clear(' ', kTextAttr);
    texts = DayTexts{};
    results.show_no_twilight(c.status);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(text_at(0, 8 + i, 58, static_cast<int>(std::string(c.lines[i]).size())),
                c.lines[i]);
    }
    EXPECT_EQ(texts.morning_twilight_text, "-----");
    EXPECT_EQ(texts.evening_twilight_text, "-----");
  }
}

// A twilight notice drawn over a time already shown (the only end of
// twilight of a date, the only beginning) leaves none of it beside the
// notice: the twilight field of its three rows, from the hours' first digit
// to the frame, is the notice and blanks.
TEST_F(FieldsTest, ATwilightNoticeBlanksTheTimesItCovers) {
  struct Case {
    astro::Crossing shown;
    EventStatus status;
    const char* lines[3];  // columns 57 to 71 of rows 8, 9 and 10
  };
  const Case cases[] = {
      {setting(23.7334f),
       EventStatus::kNoRising,
       {" Does          ", " not           ", " Occur         "}},
      {rising(1.8834f),
       EventStatus::kNoSetting,
       {" Does          ", " not           ", " End           "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[2]);
    date.zone_abbrev = "bst";
    results.show_header(2451545);
    results.show_twilight_crossing(c.shown);
    // Makes sure that the time and its zone were really drawn, on the row that fits the kind of
    // crossing. Otherwise a page that was blank from the start would pass the checks below.
    ASSERT_TRUE(value_at(c.shown.kind == astro::CrossingKind::kRising ? 8 : 10, 63, "BST"));
    results.show_no_twilight(c.status);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(text_at(0, 8 + i, 57, 15), c.lines[i]) << "row " << 8 + i;
      // Blanks in the colour of the frame's empty cells, the words in the notice's.
      for (int col = 57; col <= 71; ++col) {
        // The expected lines serve as a colour map too: each has 15 characters for columns 57 to
        // 71, so column minus 57 is the index into it.
        const bool word = c.lines[i][col - 57] != ' ';
        EXPECT_EQ(video.attribute(0, 8 + i, col), word ? kValueAttr : kTextAttr)
            << "row " << 8 + i << " col " << col;
      }
    }
    // The frame's border beyond the field is left as it is.
    EXPECT_EQ(video.character(0, 8, 72), video.character(0, 12, 72));
  }
}

TEST_F(FieldsTest, StatusesOtherThanOneToFourChangeNothing) {
  const std::vector<std::uint8_t> before = page_bytes(0);
  // An enum class can hold numbers that have no notice, so the routines must pass over them
  // without drawing or marking anything. The page is compared whole, since a stray write could
  // land in any row.
  for (int status : {0, 5, -1}) {
    results.show_no_sun(static_cast<EventStatus>(status));
    results.show_no_moon(static_cast<EventStatus>(status));
    results.show_no_twilight(static_cast<EventStatus>(status));
  }
  EXPECT_EQ(page_bytes(0), before);
  EXPECT_EQ(texts.sunrise, "");
  EXPECT_EQ(texts.moonset, "");
  EXPECT_EQ(texts.morning_twilight_text, "");
}

// --- formatting failures --------------------------------------------------

TEST_F(FieldsTest, ANumberTooLongToFormatIsReportedByTheRoutinesThatCheck) {
  // 1e30 has a 31-character number text: format_picture refuses it with code 1.
  select_printout();
  results.show_sun_crossing(rising(1e30f, 90.0f));
  results.show_sun_crossing(setting(1e30f, 90.0f));
  results.show_moon_crossing(rising(1e30f, 90.0f), 1);  // does not check
  results.show_moon_crossing(setting(1e30f, 90.0f), 1);
  results.show_colongitude(1e30);
  results.show_twilight_crossing(rising(1e30f));
  results.show_equation_of_time(1e30f);
  // Seven calls give six messages, as the moonrise routine makes none. The messages are joined in
  // the order of the calls, so changing that order above means changing this text. Their wording
  // differs slightly from routine to routine and is compared exactly, each ending in a line feed
  // and a bell.
  EXPECT_EQ(console_text(),
            "error  1  in showtimsunrise\n\a"
            "error  1  in showtimsunset\n\a"
            "error  1  in showtimmoonset\n\a"
            "error  1  in showcolong\n\a"
            "Error  1 in showtwilite\n\a"
            "error  1  in eqntime\n\a");
  // The routines go on with what was made: the minutes of such a value are 0.
  EXPECT_EQ(texts.sunrise, ":00");
  EXPECT_EQ(texts.morning_twilight_text, ":00");
  EXPECT_EQ(texts.equation_of_time_text, "m 00s");
  // The screen shows the overflow-free fields it could lay out.
  EXPECT_TRUE(value_at(8, 26, "00"));
}

TEST_F(FieldsTest, ValuesThatAreNotNumbersDoNotBreakTheFields) {
  select_printout();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  results.show_sun_crossing(rising(nan, inf));
  // Darkness computed from a value that is not a number has no fixed digits to expect, so further
  // down just the width of its text is checked: it still has to fill its four places.
  results.show_darkness(astro::hours_of_darkness(EventStatus::kBothFound, nan, inf));
  results.show_phase(std::numeric_limits<double>::quiet_NaN());
  results.show_moon_position(std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             astro::moon_age(std::numeric_limits<double>::quiet_NaN()));
  results.show_equation_of_time(nan);
  // With a phase that is not a number, the name and the age must come out as they do for phase 0,
  // not as an empty or broken text.
  EXPECT_EQ(texts.moon_phase_text, "New Moon       ");
  EXPECT_EQ(texts.moon_age_text, " 0.0");
  EXPECT_EQ(texts.darkness_hours_text.size(), 4u);
}

// --- the switches N and P -------------------------------------------------

// A date with every kind of field: two moonrises, no sunset (status 2).
astro::DayResult sample_day() {
  astro::DayResult day;
  day.sun.right_ascension = 281.517;
  day.sun.declination = -23.014;
  day.sun.equation_of_time = -3.3005f;
  day.sun.events.status = EventStatus::kBothFound;
  day.sun.events.crossings.add(rising(6.0834f, 117.47f));
  day.sun.events.crossings.add(setting(17.6652f, 242.58f));
  day.twilight.events.crossings.add(rising(6.2289f));
  day.twilight.events.crossings.add(setting(19.1491f));
  day.twilight.morning = 6.2289f;
  day.twilight.evening = 19.1491f;
  // Agrees with the two twilight times: 24 - (19.1491 - 6.2289) = 11.0798. The formatter is handed
  // this number ready made, so a test that changes the times has to change it as well.
  day.twilight.darkness = 11.0798f;
  day.moon.events.crossings.add(rising(3.1259f, 102.53f));
  day.moon.events.crossings.add(setting(14.4330f, 255.42f));
  // Added after the setting and later than the first rising, so that the day has two moonrises and
  // the tests can tell which one is kept.
  day.moon.events.crossings.add(rising(23.1259f, 102.53f));
  day.moon.phase = 310.4836;
  day.moon.age = astro::moon_age(day.moon.phase);
  return day;
}

TEST_F(FieldsTest, UnderSwitchNOnlyThePlainTimesAndTheDarknessAreKept) {
  // The result is a set of texts returned by value, with no screen or print mode passed in. Its
  // hours have no leading blank, 6:05 where the printout has a blank before the 6.
  const DayTexts kept = oneline_texts(sample_day());
  EXPECT_EQ(kept.sunrise, "6:05");
  EXPECT_EQ(kept.sunset, "17:39");
  EXPECT_EQ(kept.morning_twilight_text, "6:13");
  EXPECT_EQ(kept.evening_twilight_text, "19:08");
  EXPECT_EQ(kept.darkness_hours_text, "11.1");
  EXPECT_EQ(kept.moonrise, "23:07");  // the later of two
  EXPECT_EQ(kept.moonset, "14:25");
  EXPECT_EQ(kept.sunrise_azimuth_text, "");
  EXPECT_EQ(kept.sun_ra_text, "");
  EXPECT_EQ(kept.equation_of_time_text, "");
  EXPECT_EQ(kept.moon_phase_text, "");
}

TEST_F(FieldsTest, UnderSwitchNTheMissingEventsAreMarked) {
  astro::DayResult day;
  day.sun.events.status = EventStatus::kBelowAllDay;
  day.moon.events.status = EventStatus::kNoRising;
  day.moon.events.crossings.add(setting(11.3471f));
  day.twilight.events.status = EventStatus::kNoSetting;
  // The beginning of twilight did happen on this day, but the status decides: with no end of
  // twilight both texts are dashes, and 5:30 must not appear. The moonset above is different and
  // survives a missing moonrise.
  day.twilight.events.crossings.add(rising(5.5f));
  const DayTexts kept = oneline_texts(day);
  EXPECT_EQ(kept.sunrise, "-----");
  EXPECT_EQ(kept.sunset, "-----");
  EXPECT_EQ(kept.moonrise, "-----");
  EXPECT_EQ(kept.moonset, "11:20");
  EXPECT_EQ(kept.morning_twilight_text, "-----");
  EXPECT_EQ(kept.evening_twilight_text, "-----");
}

TEST_F(FieldsTest, UnderSwitchPTheTextsAreMadeAndNothingIsDrawn) {
  output.printer_only = true;
  output.print_mode = kLongPrintout;
  const std::vector<std::uint8_t> before0 = page_bytes(0);
  const std::vector<std::uint8_t> before1 = page_bytes(1);
  astro::DayResult day = sample_day();
  day.sun.events.status = EventStatus::kNoSetting;
  // Crossings are emptied before the new one is added, because add() would otherwise put it behind
  // the sunrise and sunset already in the sample.
  day.sun.events.crossings = {};
  day.sun.events.crossings.add(rising(7.7148f, 117.47f));
  day.moon.events.status = EventStatus::kAboveAllDay;
  day.moon.events.crossings = {};
  // The sample's twilight crossings are left in place, so the dashes expected below must come from
  // the status. The darkness keeps its 11.1, because it is read from its own field.
  day.twilight.events.status = EventStatus::kNoRising;
  texts_only.show(day);

  EXPECT_EQ(page_bytes(0), before0);
  EXPECT_EQ(page_bytes(1), before1);
  EXPECT_EQ(texts.sunrise, " 7:42");
  EXPECT_EQ(texts.sunrise_azimuth_text, "117.5");
  EXPECT_EQ(texts.sunset, "-----");
  EXPECT_EQ(texts.moonrise, "-----");
  EXPECT_EQ(texts.morning_twilight_text, "-----");
  EXPECT_EQ(texts.sun_ra_text, "18:46");
  EXPECT_EQ(texts.sun_dec_text, "-23.01");
  EXPECT_EQ(texts.equation_of_time_text, " -3m 18s");
  EXPECT_EQ(texts.darkness_hours_text, "11.1");
  EXPECT_EQ(texts.moon_phase_text, "Waning Crescent");
  EXPECT_EQ(texts.moon_age_text, "25.5");
  EXPECT_EQ(console_text(), "");
}

TEST_F(FieldsTest, MonochromeValuesUseTheBrightHighlight) {
  // Foreground 15 on a black background is the attribute 0x0F of a text screen. The colour is
  // changed after the fixture is built, so the formatter has to look it up when it draws.
  colors.highlight_fg = 15;
  results.show_sun_crossing(rising(7.7148f, 117.47f));
  EXPECT_TRUE(field_is(0, 8, 23, " 7", 0x0F));
  EXPECT_TRUE(field_is(0, 8, 39, "117.5", 0x0F));
}

}  // namespace
}  // namespace varnel
