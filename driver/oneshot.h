#pragma once
// The one-shot runs of switches N and P: today's rise, set and twilight
// times as one line on standard output, or today's long printout. Neither
// shows a screen or needs a terminal.

#include <cstdio>
#include <string>

#include "astro/calendar.h"
#include "driver/run_state.h"
#include "platform/printer.h"
#include "screen/text_console.h"

namespace varnel {

struct OneShotIO {
  std::FILE* standard_output;  // the N line and its header lines
  TextConsole& console;        // messages, in line mode
  PrinterPort& printer;
};

// Runs the one-shot mode the options select for the date text today
// ("mm-dd-yyyy") with the configuration file at config_path. Returns the
// program's exit status.
int run_one_shot(const RunOptions& options, const std::string& config_path,
                 const astro::CalendarDate& today, OneShotIO io);

}  // namespace varnel
