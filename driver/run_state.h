#pragma once
// The driver's state of one program run and the options of its command line.

#include <cstdint>
#include <string>

#include "present/records.h"

namespace varnel {

class TimeZone;

// What the command line set.
struct RunOptions {
  std::int16_t twilightAngle = 18;  // degrees of the Sun below the horizon
  bool oneLine = false;             // switch N: today's times on standard output
  bool printOnly = false;           // switch P: today's long printout, no screen
  bool quickStart = false;          // switch L: no title sequence
  bool reconfigure = false;         // switch C: the setup screen runs first
  bool snowSuppression = false;     // switch S: wait for the display's retrace
  bool monochrome = false;          // switch M: the monochrome scheme and images
};

// One instance for the whole run, owned by the program object. The site
// (SiteConfig) is kept beside it.
struct RunState {
  std::string homeDir;      // directory of the program, ending in "/", or empty
  std::string configPath;   // the configuration file read and written back
  std::int16_t printerNumber = 1;
  float titlePause = -0.5f;  // seconds per title wait, negative so a wait keeps it
  std::uint8_t exitAttribute = 0x07;
  bool needSetup = false;
  bool devHost = false;  // never set by this build

  // printMode, rangeMode, pauseEach, the N and P flags.
  OutputState output;
  ColorScheme colors;

  std::int32_t beginJd = 0, endJd = 0;  // Julian day numbers of the run's first and last date
  // --tz of a screen run: each date's offset and abbreviation come from this
  // zone instead of the configuration's rule; null for the configuration's.
  const TimeZone* zone = nullptr;
  DateFields date;      // holds currentJd, the Julian day number of the date being computed
  double dayCount = 0;  // D handed to the engine (astro::day_count_at_date_end)

  DayTexts dayTexts;
  PrintState print;
};

}  // namespace varnel
