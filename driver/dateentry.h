#pragma once
// The date-entry screen: the user enters one date or a range of dates,
// switches the printout, range and pause modes with the function keys, and
// reaches the help pages, the definitions and the setup screen from here.

#include <cstdint>
#include <string>

#include "astro/calendar.h"
#include "driver/screen_context.h"

namespace varnel {

enum class DateEntryResult {
  kAccepted,  // F10 (or F7): begin_jd and end_jd hold the dates to compute
  kQuit,      // F6 or Esc: the caller ends the program
};

// Runs the screen until the user accepts an entry or quits. today is the
// clock's date, the default of every date field. The modes
// the keys choose are left in ctx.run.output (print_mode, range_mode,
// pause_each); F2 runs the setup screen, which may replace ctx.site. For
// one date end_jd equals begin_jd.
DateEntryResult enter_dates(ScreenContext& ctx, const astro::CalendarDate& today,
                            std::int32_t& begin_jd, std::int32_t& end_jd);

}  // namespace varnel
