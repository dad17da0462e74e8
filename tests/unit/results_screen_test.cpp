// Whole results screens computed by the engine and drawn by the formatter,
// checked field by field. The expected texts are made by the display rules
// from the engine's values for these dates (times cut to the minute, angles
// rounded on their decimal text):
//   January 1, 2000 at 33.82 N, 84.35 W, zone -5: sunrise 7.7148 h at
//   117.47 deg, sunset 17.6652 h at 242.58 deg, twilight 6.2289 and 19.1491 h
//   (darkness 11.0798 h), moonrise 3.1259 h at 102.53 deg, moonset 14.4330 h
//   at 255.42 deg; Sun at noon RA 281.517 deg (18.7678 h), Dec -23.014; Moon
//   RA 230.764 deg (15.3843 h), Dec -13.381; phase angle 310.4836 deg (age
//   25.4698 days), colongitude 220.547 deg; equation of time -3.3005 min.
//   70 N, 20 E, zone +1: June 21, 2000 the Sun stays up and twilight never
//   ends; December 21, 2000 it stays down, twilight 6.4374 to 16.8544 h.

#include <gtest/gtest.h>

#include <string>

#include "astro/compute.h"
#include "present/oneline.h"
#include "presenter_fixture.h"

namespace varnel {
namespace {

using testing_present::kTextAttr;
using testing_present::PresenterFixture;

constexpr std::uint8_t kDegree = 248;  // the degree sign of code page 437

class ResultsScreenTest : public ::testing::Test, protected PresenterFixture {
 protected:
  struct Site {
    double latitude, longitude;
    float zone;
    const char* abbreviation;
  };

  void compute(const Site& s, int month, int day, int year, std::int32_t jd) {
    set_date(month, day, year);
    date.zone_abbrev = s.abbreviation;
    astro::DayInput in;
    in.latitude = s.latitude;
    in.longitude = s.longitude;
    in.zone = s.zone;
    in.year = year;
    in.month = month;
    in.day = day;
    in.julian_day = jd;
    // The local midnight that ends the date, in days from 1980 January 0.0 UT.
    in.day_count = (jd - 2444239) - static_cast<double>(s.zone / 24) + 1.0;
    result = astro::compute_day(in);
    sun_status = static_cast<int>(result.sun.events.status);
    moon_status = static_cast<int>(result.moon.events.status);
  }
  void compute_and_show(const Site& s, int month, int day, int year, std::int32_t jd) {
    compute(s, month, day, year, jd);
    results.show(result);
  }

  static constexpr Site kAtlanta{33.82, -84.35, -5.0f, "EST"};
  static constexpr Site kNorthCape{70.0, 20.0, 1.0f, ""};
  astro::DayResult result;
  int sun_status = -1, moon_status = -1;
};

TEST_F(ResultsScreenTest, JanuaryFirst2000AtAtlanta) {
  output.print_mode = kShortPrintout;
  compute_and_show(kAtlanta, 1, 1, 2000, 2451545);
  ASSERT_EQ(sun_status, 0);
  ASSERT_EQ(moon_status, 0);

  EXPECT_TRUE(field_is(0, 4, 18, "Saturday, January 1, 2000", kTextAttr));
  EXPECT_TRUE(field_is(0, 4, 49, "J.D. ", kTextAttr));
  EXPECT_TRUE(value_at(4, 54, "2,451,545"));

  // The Sun block, with the frame's separators left between the fields.
  const struct {
    int row, col;
    const char* text;
  } values[] = {
      {8, 23, " 7"},      {8, 26, "42"},
      {8, 29, "EST"},     {8, 39, "117.5"},
      {8, 57, " 6"},      {8, 60, "13"},
      {8, 63, "EST"},     {10, 23, "17"},
      {10, 26, "39"},     {10, 29, "EST"},
      {10, 39, "242.6"},  {10, 57, "19"},
      {10, 60, "08"},     {10, 63, "EST"},
      {12, 23, "18"},     {12, 26, "46"},
      {12, 57, "11.1"},   {14, 23, "-23.01"},
      {14, 56, " -3"},    {14, 61, "18"},
      {18, 23, " 3"},     {18, 26, "07"},
      {18, 29, "EST"},    {18, 40, "102.5"},
      {18, 54, "25.5"},   {20, 23, "14"},
      {20, 26, "25"},     {20, 29, "EST"},
      {20, 40, "255.4"},  {20, 61, "220"},
      {22, 23, "15"},     {22, 26, "23"},
      {22, 36, "-13.38"}, {22, 49, "Waning Crescent"},
  };
  for (const auto& v : values) EXPECT_TRUE(value_at(v.row, v.col, v.text));
  for (int row : {8, 10, 12, 18, 20, 22}) EXPECT_TRUE(value_at(row, 25, ":")) << row;
  EXPECT_TRUE(value_at(8, 59, ":"));
  EXPECT_TRUE(value_at(14, 59, "m"));
  EXPECT_TRUE(value_at(14, 63, "s"));
  EXPECT_EQ(video.character(0, 8, 44), kDegree);
  EXPECT_EQ(video.character(0, 18, 45), kDegree);
  EXPECT_EQ(video.character(0, 20, 64), kDegree);
  // No second events: the rows under the events stay blank.
  EXPECT_EQ(text_at(0, 19, 17, 28), std::string(28, ' '));
  EXPECT_EQ(text_at(0, 21, 17, 28), std::string(28, ' '));
  EXPECT_EQ(text_at(0, 25, 22, 16), "F3 - Definitions");

  EXPECT_EQ(texts.sunrise, " 7:42");
  EXPECT_EQ(texts.sunrise_azimuth_text, "117.5");
  EXPECT_EQ(texts.sunset, "17:39");
  EXPECT_EQ(texts.sunset_azimuth_text, "242.6");
  EXPECT_EQ(texts.morning_twilight_text, " 6:13");
  EXPECT_EQ(texts.evening_twilight_text, "19:08");
  EXPECT_EQ(texts.darkness_hours_text, "11.1");
  EXPECT_EQ(texts.sun_ra_text, "18:46");
  EXPECT_EQ(texts.sun_dec_text, "-23.01");
  EXPECT_EQ(texts.equation_of_time_text, " -3m 18s");
  EXPECT_EQ(texts.moonrise, " 3:07");
  EXPECT_EQ(texts.moonrise_azimuth_text, "102.5");
  EXPECT_EQ(texts.moonset, "14:25");
  EXPECT_EQ(texts.moonset_azimuth_text, "255.4");
  EXPECT_EQ(texts.moon_ra_text, "15:23");
  EXPECT_EQ(texts.moon_dec_text, "-13.38");
  EXPECT_EQ(texts.moon_age_text, "25.5");
  EXPECT_EQ(texts.moon_phase_text, "Waning Crescent");
  EXPECT_EQ(texts.colongitude_text, "220");
  EXPECT_EQ(console_text(), "");
}

TEST_F(ResultsScreenTest, JanuaryFirst2000UnderSwitchN) {
  compute(kAtlanta, 1, 1, 2000, 2451545);
  EXPECT_EQ(oneline_header(date) + one_line_text(oneline_texts(result)),
            "VARNEL Version 3.6\n\r"
            "Saturday, January 1, 2000\n\r"
            "                   Sun                              Moon            Dark\n\r" +
                std::string(76, '-') + "\n\r" +
                "Rise 7:42  Twi 6:13  Set 17:39  Twi 19:08   Rise 3:07  Set 14:25    11.1 Hrs\n\r");
  EXPECT_EQ(page_bytes(0), PresenterFixture().page_bytes(0));
}

TEST_F(ResultsScreenTest, MidsummerNightAt70NorthIsUpAllDayAndTwilightNeverEnds) {
  output.print_mode = kLongPrintout;
  compute_and_show(kNorthCape, 6, 21, 2000, 2451717);
  ASSERT_EQ(sun_status, 4);
  EXPECT_TRUE(value_at(9, 24, "Up all day"));
  EXPECT_EQ(text_at(0, 8, 17, 29), std::string(29, ' '));
  EXPECT_EQ(text_at(0, 10, 17, 29), std::string(29, ' '));
  EXPECT_EQ(text_at(0, 8, 58, 4), "Does");
  EXPECT_EQ(text_at(0, 10, 58, 4), "End ");
  EXPECT_TRUE(value_at(12, 57, " 0.0"));
  EXPECT_EQ(texts.sunrise, "-----");
  EXPECT_EQ(texts.sunset_azimuth_text, "-----");
  EXPECT_EQ(texts.morning_twilight_text, "-----");
  EXPECT_EQ(texts.evening_twilight_text, "-----");
  EXPECT_EQ(texts.darkness_hours_text, " 0.0");
}

TEST_F(ResultsScreenTest, MidwinterAt70NorthIsDownAllDayWithItsTwilightShown) {
  output.print_mode = kLongPrintout;
  compute_and_show(kNorthCape, 12, 21, 2000, 2451900);
  ASSERT_EQ(sun_status, 3);
  EXPECT_TRUE(value_at(9, 24, "Down all day"));
  EXPECT_TRUE(value_at(8, 57, " 6"));
  EXPECT_TRUE(value_at(8, 60, "26"));
  EXPECT_TRUE(value_at(10, 57, "16"));
  EXPECT_TRUE(value_at(10, 60, "51"));
  EXPECT_TRUE(value_at(12, 57, "13.6"));
  EXPECT_EQ(texts.sunrise, "-----");
  EXPECT_EQ(texts.morning_twilight_text, " 6:26");
  EXPECT_EQ(texts.evening_twilight_text, "16:51");
  EXPECT_EQ(texts.darkness_hours_text, "13.6");
}

}  // namespace
}  // namespace varnel
