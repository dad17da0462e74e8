// The one line of switch N, from texts set directly and from the texts
// oneline_texts makes of a date's value.

#include "present/oneline.h"

#include <gtest/gtest.h>

#include "presenter_fixture.h"

namespace varnel {
namespace {

TEST(OneLine, JoinsTheTimesAndTheDarknessAndEndsWithLineFeedThenReturn) {
  DayTexts texts;
  texts.sunrise = "7:42";
  texts.morning_twilight_text = "6:13";
  texts.sunset = "17:39";
  texts.evening_twilight_text = "19:08";
  texts.moonrise = "3:07";
  texts.moonset = "14:25";
  texts.darkness_hours_text = "11.1";
  texts.moon_phase_text = "Waning Crescent";  // no part of the line
  EXPECT_EQ(one_line_text(texts),
            "Rise 7:42  Twi 6:13  Set 17:39  Twi 19:08   Rise 3:07  Set 14:25    11.1 Hrs\n\r");
}

TEST(OneLine, EventsThatDoNotHappenShowTheirDashes) {
  DayTexts texts;
  texts.sunrise = texts.sunset = "-----";
  texts.morning_twilight_text = texts.evening_twilight_text = "-----";
  texts.moonrise = "-----";
  texts.moonset = "11:20";
  // The text carries its own padding to four characters, so the expected line has five blanks
  // before 0.0 where the line above with 11.1 has four.
  texts.darkness_hours_text = " 0.0";
  EXPECT_EQ(one_line_text(texts),
            "Rise -----  Twi -----  Set -----  Twi -----   Rise -----  Set 11:20     0.0 Hrs\n\r");
}

TEST(OneLine, TheTextsOfADateMakeItsLine) {
  astro::DayResult day;
  day.sun.events.crossings.add(testing_present::rising(7.7148f, 117.47f));
  // Hours are cut to the minute, not rounded: 7.7148 is 7 hours and 42.9 minutes and shows as
  // 7:42, and 17.6652 gives 39.9 minutes and shows as 17:39.
  day.sun.events.crossings.add(testing_present::setting(17.6652f, 242.58f));
  day.twilight.events.crossings.add(testing_present::rising(6.2289f));
  day.twilight.events.crossings.add(testing_present::setting(19.1491f));
  // The darkness runs from dusk to the next dawn: 24 - 19.1491 + 6.2289 = 11.0798 hours, shown as
  // 11.1.
  day.twilight.darkness =
      astro::hours_of_darkness(astro::EventStatus::kBothFound, 6.2289f, 19.1491f);
  // With no rising, the only crossing added is the setting. It must still land in the Set column,
  // with dashes under Rise.
  day.moon.events.status = astro::EventStatus::kNoRising;
  day.moon.events.crossings.add(testing_present::setting(11.3471f, 267.42f));
  EXPECT_EQ(one_line_text(oneline_texts(day)),
            "Rise 7:42  Twi 6:13  Set 17:39  Twi 19:08   Rise -----  Set 11:20    11.1 Hrs\n\r");
}

}  // namespace
}  // namespace varnel
