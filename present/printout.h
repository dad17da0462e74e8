#pragma once
// The short and long printouts: a page header (printer reset, title, site,
// column heads), then one line (short) or a block of four lines (long) per
// date, built from the date's kept texts, with a form feed after a fixed
// number of dates. Every line ends with LF then CR. A failed line is
// reported and abandons the printout for the rest of the run.
//
// The driver calls print_day after each date's results are complete, and
// end_print_run (or end_print_only under switch P) when the run's printout ends.
// Whenever an outcome says end_program, the failure report has asked the
// program to end (switch P): the caller ends it at once.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/printer.h"
#include "present/printerror.h"
#include "present/records.h"
#include "text/program_text.h"

namespace varnel {

inline constexpr std::string_view kPrinterReset = "\x1b@";
inline constexpr std::string_view kFormFeed = "\x0c";
inline constexpr std::string_view kPrintLineEnd = kLineEnd;

inline constexpr std::string_view kPrintTitle = kTitleText;
inline constexpr std::string_view kShortHeadSun =
    "        --------- SUN ---------    -------- MOON -------";
inline constexpr std::string_view kShortHeadColumns =
    "          RA    DEC   Sets  Twi    RA    DEC   Age    Phase         Rise   Set";
inline constexpr std::string_view kLongHeadColumns =
    "         RA      DEC    Rise   Twi    Azi    Set    Twi    Azi   HrDrk    EqnT";

// Dates on a page after the first: a page ends with the date that finds the
// count of dates since the last break at this limit (or past it).
inline constexpr int kLongPageLimit = 10;
inline constexpr int kShortPageLimit = 50;

// Where the printout goes and where its failures are reported.
struct PrinterLink {
  PrinterPort& port;
  PrinterErrorReport& errors;
  int printer_number = 1;
};

struct PrintOutcome {
  std::uint16_t status = 0;  // of the last send; 0 when it went out
  bool end_program = false;
};

struct HeaderOutcome {
  bool abort = false;  // an essential line failed: the printout is given up
  std::uint16_t status = 0;
  bool end_program = false;
};

// What print_day reads and updates.
struct PrintoutRecords {
  OutputState& output;  // print_mode (set to 0 when printing is abandoned), range_mode
  PrintState& page;
  const DayTexts& texts;
  const DateFields& date;
  const SiteConfig& site;
};

// "01/05/92": month, day and the last two digits of the year.
std::string printout_date_text(const DateFields& date);
// The lines of one date, without their line ends.
std::string long_jd_line(const DateFields& date);
std::string long_sun_line(const DayTexts& texts);
std::string long_moon_line(const DayTexts& texts);
std::string long_age_line(const DayTexts& texts);
std::string short_line(const DateFields& date, const DayTexts& texts);


HeaderOutcome print_header(PrintState& page, int print_mode, const SiteConfig& site,
                           PrinterLink& link);
PrintOutcome print_day(const PrintoutRecords& records, PrinterLink& link);

// The end of a run with a printout: form feed, then printer reset, each
// failure reported and the next send made all the same; then the job is
// closed (a spooler's failure at the close reported too).
PrintOutcome end_print_run(PrinterLink& link);
// The end of the switch-P printout: the form feed alone, then the close.
PrintOutcome end_print_only(PrinterLink& link);

}  // namespace varnel
