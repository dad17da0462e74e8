#include "present/names.h"

#include <string_view>

namespace varnel {
namespace {

constexpr std::string_view kMonthCells =
    "January  February March    April    May      June     July     August   SeptemberOctober  "
    "November December ";
constexpr std::string_view kDayCells =
    "Sunday   Monday   Tuesday  WednesdayThursday Friday   Saturday";
static_assert(kMonthCells.size() == 108 && kDayCells.size() == 62);

// Days before the first of month m in a common year, less 28 x (m - 1).
constexpr std::string_view kMonthOffsets = "000303060811131619212426";

constexpr std::size_t kCellWidth = 9;

// Cell n of a table of 9-character cells (the last may be shorter), without
// its trailing blanks.
std::string cell(std::string_view table, int n) {
  std::string_view text = table.substr((n - 1) * kCellWidth, kCellWidth);
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace

std::string month_name(std::int16_t month) {
  if (month < 1 || month > 12) return {};
  return cell(kMonthCells, month);
}

std::string day_name(std::int16_t weekday_number) {
  if (weekday_number < 1 || weekday_number > 7) return {};
  return cell(kDayCells, weekday_number);
}

std::int16_t weekday(std::int16_t month, std::int16_t day, std::int16_t year) {
  if (month < 1 || month > 12) return 0;
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  const std::size_t at = 2 * static_cast<std::size_t>(month - 1);
  const int offset = (kMonthOffsets[at] - '0') * 10 + (kMonthOffsets[at + 1] - '0');
  std::int32_t day_of_year = 28 * (month - 1) + offset + day;
  if (leap && month > 2) ++day_of_year;
  // About 803 000 by 2200: the count needs 32 bits. Years are positive, so
  // integer division is the floor here.
  const std::int32_t before = year - 1;
  const std::int32_t count = 365 * static_cast<std::int32_t>(year) + before / 4 - before / 100 +
                             before / 400 + day_of_year;
  return static_cast<std::int16_t>((count + 6) % 7 + 1);
}

}  // namespace varnel
