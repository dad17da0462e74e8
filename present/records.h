#pragma once
// The records shared by the driver and the presentation: the site, the date
// being computed, the output modes and colours, and the kept texts of a date.

#include <array>
#include <cstdint>
#include <string>

namespace varnel {

// Printout kind of a run.
enum OutputMode : int { kNoPrintout = 0, kLongPrintout = 1, kShortPrintout = 2 };

struct SiteConfig {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
  float standard_zone = 0;
  bool dst_observed = false;
  std::int16_t run_count = 0;
  std::string zone_name;
  std::string zone_abbrev;
  bool international_zone = false;
  std::string latitude_text;
  std::string longitude_text;
  // The zone the configuration file names on its "tz=" line (a zone of the
  // system's zone database, such as "Europe/Berlin"); empty when it names none.
  std::string database_zone;
};

// The date being computed: its calendar fields (set by prepare_date_fields)
// and the zone offset in effect on it with its abbreviation ("EDT"; empty
// for an international zone), as the screens and printouts show them.
struct DateFields {
  double month = 0, day = 0, year = 0;
  std::string month_text, day_text, year_text;  // "03", "05", "1991"
  std::int32_t current_jd = 0;
  float zone_in_effect = 0;  // hours added to UT
  std::string zone_abbrev;
};

struct ColorScheme {
  int normal_fg = 7, normal_bg = 0;
  int highlight_fg = 14, highlight_bg = 0;
  int bright_fg = 15, bright_bg = 0;
  int cursor_start = 6, cursor_end = 7;
  int insert_start = 4, insert_end = 7;
};

// The modes of the current run: what is kept and printed, and how.
struct OutputState {
  OutputMode print_mode = kNoPrintout;
  bool range_mode = false;
  bool pause_each = false;
  bool printer_only = false;   // switch P: printer errors end the program
  bool colour_display = true;  // a colour adapter and no switch M
};

// The 19 result texts of the current date. The first 17 are emptied before
// every run; colongitude_text and equation_of_time_text are only overwritten.
struct DayTexts {
  // The issues call these `twimorn`, `twieve`, `darkhrs`.
  // The issues call these `twimorn`, `twieve`, `darkhrs`.
  std::string morning_twilight_text, evening_twilight_text, sunrise, sunset, moonrise, moonset,
      darkness_hours_text;
  // The issues call these `moonra`, `moondec`, `sunra`, `sundec`, `moonage`, `moonphase`.
  // The issues call these `moonra`, `moondec`, `sunra`, `sundec`, `moonage`, `moonphase`.
  std::string moon_ra_text, moon_dec_text, sun_ra_text, sun_dec_text, moon_age_text,
      moon_phase_text;
  // The issues call these `sunriseazi`, `sunsetazi`, `moonriseazi`, `moonsetazi`.
  // The issues call these `sunriseazi`, `sunsetazi`, `moonriseazi`, `moonsetazi`.
  std::string sunrise_azimuth_text, sunset_azimuth_text, moonrise_azimuth_text,
      moonset_azimuth_text;
  // The issues call these `colongtext`, `eqntext`.
  // The issues call these `colongtext`, `eqntext`.
  std::string colongitude_text, equation_of_time_text;

  void clear_run_texts() {
    for (std::string* s :
         {&morning_twilight_text, &evening_twilight_text, &sunrise, &sunset, &moonrise, &moonset,
          &darkness_hours_text, &moon_ra_text, &moon_dec_text, &sun_ra_text, &sun_dec_text,
          &moon_age_text, &moon_phase_text, &sunrise_azimuth_text, &sunset_azimuth_text,
          &moonrise_azimuth_text, &moonset_azimuth_text}) {
      s->clear();
    }
  }
};

// Page state of the printout, kept for the whole program.
struct PrintState {
  bool header_printed = false;
  std::int16_t page_count = 0;
};

}  // namespace varnel
