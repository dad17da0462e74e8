// Delta T against the values of the same model (Espenak-Meeus) that
// astronomy-engine publishes (tests/fixtures/sky_reference/delta_t.csv): at
// both ends of 1800-2200, inside each of the model's spans and on both
// sides of each boundary between them.

#include "astro/delta_t.h"

#include <gtest/gtest.h>

#include <string>

#include "astro/calendar.h"
#include "tests/engine/reference_table.h"

namespace varnel::astro {
namespace {

TEST(DeltaT, EspenakMeeusAtDecimalYears) {
  const testing::ReferenceTable table = testing::read_reference_table("delta_t.csv");
  const std::size_t year_column = table.column("decimal_year");
  const std::size_t value_column = table.column("delta_t_seconds");
  bool first = true;
  double first_year = 0, last_year = 0;
  for (const auto& row : table.rows) {
    const double year = std::stod(row[year_column]);
    // The Julian date whose decimal year is `year`: January 1, 2000, 0h
    // plus the mean Gregorian years.
    const double julian_date = 2451544.5 + (year - 2000) * 365.2425;
    EXPECT_NEAR(delta_t_seconds(julian_date), std::stod(row[value_column]), 1e-6)
        << "decimal year " << row[year_column];
    if (first) first_year = year;
    first = false;
    last_year = year;
  }
  EXPECT_LT(first_year, 1800.01);
  EXPECT_GE(last_year, 2200);
}

TEST(DeltaT, DecimalYearCountsFromJanuaryFirst) {
  // The model's year is the year at January 1, 0h UT (within the day that
  // the calendar's leap years move it from a mean year), and year +
  // (month - 0.5) / 12 in the middle of a month, taking the months as
  // twelfths of the year (within three days).
  for (const std::int32_t year : {1800, 1900, 1999, 2000, 2100, 2200}) {
    const double new_year = julian_day_number(1, 1, year) - 0.5;
    EXPECT_NEAR(decimal_year(new_year), year, 1.0 / 365) << year;
  }
  EXPECT_DOUBLE_EQ(decimal_year(2451544.5), 2000.0);  // 2000-01-01 0h UT
  struct Case {
    std::int32_t year, month;
  };
  for (const Case c : {Case{1800, 1}, Case{1800, 2}, Case{1859, 12}, Case{1900, 3}, Case{2000, 7},
                       Case{2150, 6}, Case{2200, 12}}) {
    const double the_fifteenth_at_noon = julian_day_number(c.month, 15, c.year);
    EXPECT_NEAR(decimal_year(the_fifteenth_at_noon), c.year + (c.month - 0.5) / 12, 3.0 / 365)
        << c.year << "-" << c.month;
  }
}

}  // namespace
}  // namespace varnel::astro
