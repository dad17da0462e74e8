#pragma once
// Acting on events from the command line: --next prints the next event,
// --wait sleeps until it, --poll names the sky of the present moment. The
// event is the first one from now, or from the start of --date's local date
// (a --wait whose moment passed up to kMissedGraceSeconds ago returns at
// once; one longer ago is refused unless --run-missed is given).

#include "driver/cli_options.h"
#include "driver/export_run.h"

namespace varnel {

// True when the options ask for --next, --wait or --poll.
bool wants_event_run(const CliOptions& options);

// Runs --next, --wait or --poll at the site of the options (or of the
// configuration file); returns the exit status: 0 (for --poll --exit-status
// the sky's status), kExitNoEvent when no such event comes within
// kMostDaysAhead days, kExitMissed for a --wait whose moment is long past,
// kExitUsage or kExitConfig for a site that cannot be used.
int run_event_options(const CliOptions& options, const CliEnvironment& env);

}  // namespace varnel
