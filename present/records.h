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
  float standardZone = 0;
  float zoneInEffect = 0;
  std::int16_t dstObserved = 0;
  std::int16_t runCount = 0;
  std::string zoneName;
  std::string zoneAbbrev;
  std::int16_t internationalZone = 0;
  std::string latitudeText;
  std::string longitudeText;
};

// The calendar fields of the date being computed, set by dayprep.
struct DateFields {
  double month = 0, day = 0, year = 0;
  std::string monthText, dayText, yearText;  // "03", "05", "1991"
  std::int32_t currentJd = 0;
};

struct ColorScheme {
  int normalFg = 7, normalBg = 0;
  int highlightFg = 14, highlightBg = 0;
  int brightFg = 15, brightBg = 0;
  int cursorStart = 6, cursorEnd = 7;
  int insertStart = 4, insertEnd = 7;
};

// The modes of the current run: what is kept and printed, and how.
struct OutputState {
  int printMode = kNoPrintout;  // OutputMode
  bool rangeMode = false;
  bool pauseEach = false;
  bool oneLine = false;      // switch N
  bool printerOnly = false;  // switch P: printer errors end the program
  int videoPage = 0;         // the page the setup and date-entry screens write to
  int videoSegment = 0xB800;
};

// The 19 result texts of the current date. The first 17 are emptied before
// every run; colongtext and eqntext are only overwritten.
struct DayTexts {
  std::string twimorn, twieve, sunrise, sunset, moonrise, moonset, darkhrs;
  std::string moonra, moondec, sunra, sundec, moonage, moonphase;
  std::string sunriseazi, sunsetazi, moonriseazi, moonsetazi;
  std::string colongtext, eqntext;

  void clear_run_texts() {
    for (std::string* s : {&twimorn, &twieve, &sunrise, &sunset, &moonrise, &moonset, &darkhrs,
                           &moonra, &moondec, &sunra, &sundec, &moonage, &moonphase, &sunriseazi,
                           &sunsetazi, &moonriseazi, &moonsetazi}) {
      s->clear();
    }
  }
};

// Page state of the printout, kept for the whole program.
struct PrintState {
  bool headerPrinted = false;
  std::int16_t pageCount = 0;
};

}  // namespace varnel
