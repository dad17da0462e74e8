/*
 * Writes offsets and instants as ISO 8601 text, digit by digit into small character arrays. The
 * text of an instant is its local date, then its clock time, then the text of the offset that was
 * added to it.
 */
#include "driver/zone_offset.h"

#include <cstdlib>

#include "driver/cli_options.h"

namespace varnel {
std::string offset_text(int minutes) {
  const int magnitude = std::abs(minutes);
  const int hours = magnitude / 60 % 100;
  const int rest = magnitude % 60;
  // The sign comes from the whole minutes, not from the hours, so -30 gives "-00:30"; zero gets
  // '+'.
  const char text[] = {minutes < 0 ? '-' : '+',
                       static_cast<char>('0' + hours / 10),
                       static_cast<char>('0' + hours % 10),
                       ':',
                       static_cast<char>('0' + rest / 10),
                       static_cast<char>('0' + rest % 10)};
  return std::string(text, sizeof text);
}

std::string local_time_text(std::int64_t utc_seconds, int offset_minutes, bool with_seconds) {
  // Written by hand: this text is made several times for every date of a range.
  const std::int64_t local = utc_seconds + std::int64_t{offset_minutes} * 60;
  const std::int64_t days = julian_day_at(local, 0) - kUnixEpochJulianDay;
  // What is left after the whole local days; the clock digits below need it within 0..86399.
  const auto second_of_day = static_cast<int>(local - days * kSecondsPerDay);
  const int minute_of_day = second_of_day / 60;
  std::string text = iso_date_text(date_of_days_since_1970(days));
  // 07:42 is minute 462: 462 / 600 = 0, 462 / 60 % 10 = 7, 462 % 60 / 10 = 4, 462 % 10 = 2.
  // Without with_seconds the seconds are dropped, not rounded.
  const char clock[] = {'T',
                        static_cast<char>('0' + minute_of_day / 600),
                        static_cast<char>('0' + minute_of_day / 60 % 10),
                        ':',
                        static_cast<char>('0' + minute_of_day % 60 / 10),
                        static_cast<char>('0' + minute_of_day % 10)};
  text.append(clock, sizeof clock);
  if (with_seconds) {
    const int second = second_of_day % 60;
    const char seconds[] = {':', static_cast<char>('0' + second / 10),
                            static_cast<char>('0' + second % 10)};
    text.append(seconds, sizeof seconds);
  }
  text += offset_text(offset_minutes);
  return text;
}

}  // namespace varnel
