#pragma once
// The date-entry screen: the user enters one date or a range of dates,
// switches the printout, range and pause modes with the function keys, and
// reaches the help pages, the definitions and the setup screen from here.

#include <cstdint>
#include <string>

#include "driver/screen_context.h"

namespace varnel {

enum class DateEntryResult {
  kAccepted,  // F10 (or F7): beginJd and endJd hold the dates to compute
  kQuit,      // F6 or Esc: the caller ends the program
};

// Runs the screen until the user accepts an entry or quits. today is the
// clock's date as "mm-dd-yyyy", the default of every date field. The modes
// the keys choose are left in ctx.run.output (printMode, rangeMode,
// pauseEach); F2 runs the setup screen, which may replace ctx.site. For
// one date endJd equals beginJd.
DateEntryResult dateentry(ScreenContext& ctx, const std::string& today, std::int32_t& beginJd,
                          std::int32_t& endJd);

}  // namespace varnel
