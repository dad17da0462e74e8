#pragma once
// The engine tests' reference tables (tests/fixtures/sky_reference/, made by
// tests/tools/make_sky_reference.js): CSV with '#' comment lines and one
// header line of column names.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/calendar.h"

namespace varnel::astro::testing {

struct ReferenceTable {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;

  // The index of a column by its name; fails the test when there is none.
  std::size_t column(const std::string& name) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i] == name) return i;
    }
    ADD_FAILURE() << "no column " << name;
    return 0;
  }
};

inline std::vector<std::string> split_csv_line(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  return fields;
}

// The table tests/fixtures/sky_reference/<name>; every row has as many
// fields as the header.
inline ReferenceTable read_reference_table(const std::string& name) {
  const std::string path = std::string(VARNEL_FIXTURES) + "/sky_reference/" + name;
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  ReferenceTable table;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (table.columns.empty()) {
      table.columns = split_csv_line(line);
      continue;
    }
    table.rows.push_back(split_csv_line(line));
    EXPECT_EQ(table.rows.back().size(), table.columns.size()) << path << ": " << line;
  }
  EXPECT_FALSE(table.rows.empty()) << path << " has no rows";
  return table;
}

// 0h UT of January 1 of a year as a Unix instant.
inline std::int64_t unix_seconds_of_new_year(std::int32_t year) {
  constexpr std::int64_t kJulianDayOf1970 = 2440588;
  return (julian_day_number(1, 1, year) - kJulianDayOf1970) * std::int64_t{86400};
}

}  // namespace varnel::astro::testing
