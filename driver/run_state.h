#pragma once
// The driver's state of one program run and the options of its command line.

#include <cstdint>
#include <memory>
#include <string>

#include "astro/observer.h"
#include "present/records.h"

namespace varnel {

class TimeZone;

// What the command line set.
struct RunOptions {
  std::int16_t twilight_angle =
      astro::kDefaultTwilightAngle;  // degrees of the Sun below the horizon
  bool one_line = false;             // switch N: today's times on standard output
  bool print_only = false;           // switch P: today's long printout, no screen
  bool quick_start = false;          // switch L: no title sequence
  bool reconfigure = false;          // switch C: the setup screen runs first
  bool snow_suppression = false;     // switch S: retrace waiting, nothing to do here
  bool monochrome = false;           // switch M: the monochrome scheme and images
};

// One instance for the whole run, owned by the program object. The site
// (SiteConfig) is kept beside it.
struct RunState {
  std::string home_dir;          // directory of the program, ending in "/", or empty
  std::string config_path;       // the configuration file read
  std::string config_save_path;  // where a save goes; empty: config_path
  std::int16_t printer_number = 1;
  float title_pause = -0.5f;  // seconds per title wait, negative so a wait keeps it
  std::uint8_t exit_attribute = 0x07;
  bool need_setup = false;

  // print_mode, range_mode, pause_each, the N and P flags.
  OutputState output;
  ColorScheme colors;

  std::int32_t begin_jd = 0, end_jd = 0;  // Julian day numbers of the run's first and last date
  // The zone of the screens: each date's offset and abbreviation come from
  // it instead of the configuration's classic rule; null for that rule. It
  // is command_line_zone when there is one, else file_zone (see
  // choose_screen_zone).
  const TimeZone* zone = nullptr;
  // --tz beside the classic switches; null without. It wins over the file's.
  const TimeZone* command_line_zone = nullptr;
  // The zone of the configuration file's tz= line, opened; null without one.
  std::shared_ptr<const TimeZone> file_zone;
  DateFields date;       // holds current_jd, the Julian day number of the date being computed
  double day_count = 0;  // D handed to the engine (astro::day_count_at_date_end)

  DayTexts day_texts;
  PrintState print;
};

}  // namespace varnel
