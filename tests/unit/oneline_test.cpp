// The one line of switch N, from texts set directly and from the texts the
// show routines keep in the one-line mode.

#include "present/oneline.h"

#include <gtest/gtest.h>

#include "presenter_fixture.h"

namespace varnel {
namespace {

using testing_present::PresenterFixture;

TEST(OneLine, JoinsTheTimesAndTheDarknessAndEndsWithLineFeedThenReturn) {
  DayTexts texts;
  texts.sunrise = "7:42";
  texts.twimorn = "6:13";
  texts.sunset = "17:39";
  texts.twieve = "19:08";
  texts.moonrise = "3:07";
  texts.moonset = "14:25";
  texts.darkhrs = "11.1";
  texts.moonphase = "Waning Crescent";  // no part of the line
  EXPECT_EQ(onelinetext(texts),
            "Rise 7:42  Twi 6:13  Set 17:39  Twi 19:08   Rise 3:07  Set 14:25    11.1 Hrs\n\r");
}

TEST(OneLine, EventsThatDoNotHappenShowTheirDashes) {
  DayTexts texts;
  texts.sunrise = texts.sunset = "-----";
  texts.twimorn = texts.twieve = "-----";
  texts.moonrise = "-----";
  texts.moonset = "11:20";
  texts.darkhrs = " 0.0";
  EXPECT_EQ(onelinetext(texts),
            "Rise -----  Twi -----  Set -----  Twi -----   Rise -----  Set 11:20     0.0 Hrs\n\r");
}

class OneLineRun : public ::testing::Test, protected PresenterFixture {};

TEST_F(OneLineRun, TheShowRoutinesKeepThePlainTimesOfTheLine) {
  output.oneLine = true;
  presenter.showtimsunrise(7.7148f, 117.47f);
  presenter.showtimsunset(17.6652f, 242.58f);
  float morning = 6.2289f, evening = 0.0f;
  int which = 1;
  presenter.showtwilite(morning, evening, which);
  evening = 19.1491f;
  presenter.showtwilite(morning, evening, which);
  presenter.showdark(morning, evening, 0);
  presenter.showtimmoonset(11.3471f, 267.42f, 0, 1);
  presenter.shownomoon(1);
  EXPECT_EQ(onelinetext(texts),
            "Rise 7:42  Twi 6:13  Set 17:39  Twi 19:08   Rise -----  Set 11:20    11.1 Hrs\n\r");
}

}  // namespace
}  // namespace varnel
