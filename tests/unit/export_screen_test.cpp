// The exports carry the results screen's values: for dates across the whole
// range at sites with every kind of day (polar day and night, two moonrises,
// half-hour zones), each value of the export record equals the cells the
// results formatter writes for the same DayResult; where a notice covers a
// twilight time that happened, the export still has it.

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "astro/calendar.h"
#include "astro/compute.h"
#include "present/date_text.h"
#include "present/export_record.h"
#include "presenter_fixture.h"

namespace varnel {
namespace {

using testing_present::PresenterFixture;

struct Site {
  const char* name;
  double latitude, longitude;
  float zone;
};

constexpr Site kSites[] = {
    {"Atlanta", 33.82, -84.35, -5},    {"70N 20E", 70, 20, 1},
    {"Sydney", -33.87, 151.21, 10},    {"Delhi", 28.61, 77.21, 5.5f},
    {"Fairbanks", 64.84, -147.72, -9}, {"85S", -85, 0, 0},
};

constexpr std::int32_t kFirstDay = 2378497;  // 1800-01-01
constexpr std::int32_t kLastDay = 2524958;   // 2200-12-31
constexpr std::int32_t kStride = 97;         // about 1500 dates per site, every season

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A number cell as the export writes it: no blanks, no "+", a zero before a bare point.
std::string number_cell(const std::string& cell) {
  std::string out = trimmed(cell);
  if (!out.empty() && out.front() == '+') out.erase(0, 1);
  const std::size_t digits = !out.empty() && out.front() == '-' ? 1 : 0;
  if (out.size() > digits && out[digits] == '.') out.insert(digits, "0");
  return out;
}

class ScreenCells {
 public:
  explicit ScreenCells(const PresenterFixture& f) : f_(f) {}
  std::string text(int row, int col, int len) const { return f_.text_at(0, row, col, len); }
  // "h:mm" of a time field, or "" when its cells hold no time.
  std::string clock(int row, int col) const {
    const std::string hours = trimmed(text(row, col, 2));
    const std::string minutes = text(row, col + 3, 2);
    if (hours.empty() || !std::isdigit(static_cast<unsigned char>(hours.back())) ||
        !std::isdigit(static_cast<unsigned char>(minutes[0])) ||
        !std::isdigit(static_cast<unsigned char>(minutes[1])) || text(row, col + 2, 1) != ":") {
      return {};
    }
    return hours + ":" + minutes;
  }

 private:
  const PresenterFixture& f_;
};

std::string clock_of(const std::optional<ExportEvent>& event) {
  if (!event) return {};
  const int m = event->shown_minutes;
  return std::to_string(m / 60) + ":" + (m % 60 < 10 ? "0" : "") + std::to_string(m % 60);
}

TEST(ExportScreen, EveryValueEqualsTheResultsScreen) {
  int compared = 0;
  for (const Site& site : kSites) {
    for (std::int32_t jd = kFirstDay; jd <= kLastDay; jd += kStride) {
      const std::string date = text_of_julian_day(jd);  // mm-dd-yyyy
      const int month = std::stoi(date.substr(0, 2));
      const int day = std::stoi(date.substr(3, 2));
      const int year = std::stoi(date.substr(6, 4));
      astro::DayInput in;
      in.latitude = site.latitude;
      in.longitude = site.longitude;
      in.zone = site.zone;
      in.year = year;
      in.month = month;
      in.day = day;
      in.julian_day = jd;
      in.day_count = astro::day_count_at_date_end(jd, site.zone);
      const astro::DayResult result = astro::compute_day(in);

      auto f = std::make_unique<PresenterFixture>();
      f->set_date(month, day, year);
      f->results.show(result);
      const ScreenCells cells(*f);
      const ExportRecord r = export_record(result);
      SCOPED_TRACE(std::string(site.name) + " " + date);

      EXPECT_EQ(clock_of(r.sunrise), cells.clock(8, 23));
      EXPECT_EQ(clock_of(r.sunset), cells.clock(10, 23));
      if (r.sunrise) {
        EXPECT_EQ(r.sunrise->azimuth, number_cell(cells.text(8, 39, 5)));
      }
      if (r.sunset) {
        EXPECT_EQ(r.sunset->azimuth, number_cell(cells.text(10, 39, 5)));
      }
      if (r.twilight_state == "rises_and_sets") {
        EXPECT_EQ(clock_of(r.twilight_begin), cells.clock(8, 57));
        EXPECT_EQ(clock_of(r.twilight_end), cells.clock(10, 57));
      } else {
        // The screen's notice covers both fields; the export keeps the one
        // that happened.
        EXPECT_EQ(cells.clock(8, 57), "");
        EXPECT_EQ(cells.clock(10, 57), "");
        EXPECT_EQ(r.twilight_begin.has_value(), r.twilight_state == "no_set");
        EXPECT_EQ(r.twilight_end.has_value(), r.twilight_state == "no_rise");
      }
      EXPECT_EQ(r.darkness, number_cell(cells.text(12, 57, 4)));
      EXPECT_EQ(r.sun_ra, cells.clock(12, 23));
      EXPECT_EQ(r.sun_dec, number_cell(cells.text(14, 23, 6)));
      EXPECT_EQ(r.equation_of_time,
                trimmed(cells.text(14, 56, 3)) + "m " + cells.text(14, 61, 2) + "s");
      const int rows[] = {18, 19, 20, 21};
      const std::optional<ExportEvent>* moon[] = {&r.moonrise[0], &r.moonrise[1], &r.moonset[0],
                                                  &r.moonset[1]};
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(clock_of(*moon[i]), cells.clock(rows[i], 23)) << "moon row " << rows[i];
        if (*moon[i]) {
          EXPECT_EQ((*moon[i])->azimuth, number_cell(cells.text(rows[i], 40, 5)))
              << "moon row " << rows[i];
        }
      }
      EXPECT_EQ(r.moon_ra, cells.clock(22, 23));
      EXPECT_EQ(r.moon_dec, number_cell(cells.text(22, 36, 6)));
      EXPECT_EQ(r.moon_age, number_cell(cells.text(18, 54, 4)));
      EXPECT_EQ(r.moon_phase, trimmed(cells.text(22, 49, 15)));
      EXPECT_EQ(r.colongitude, number_cell(cells.text(20, 61, 3)));
      ++compared;
      if (::testing::Test::HasFailure()) return;  // one date's report is enough
    }
  }
  EXPECT_GT(compared, 8000);
}

}  // namespace
}  // namespace varnel
