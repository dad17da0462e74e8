#pragma once
// Every status the program exits with, in one place. The classic modes end
// with 0 or 1; the command line for scripts uses the sysexits statuses, and
// --poll --exit-status names the sky by its status.

#include <array>
#include <string_view>

namespace varnel {

enum ExitStatus : int {
  kExitOk = 0,
  // A bad classic switch, a damaged configuration file, no terminal for the
  // screens, a one-shot output that could not be written or printed.
  kExitFailure = 1,
  // --poll --exit-status: the sky at the present moment.
  kExitPollDay = 2,
  kExitPollNight = 3,
  kExitPollTwilight = 4,
  kExitUsage = 64,    // EX_USAGE: bad option or value
  kExitNoEvent = 65,  // EX_DATAERR: no such event within the search at this site
  kExitOutput = 74,   // EX_IOERR: the output could not be written
  kExitMissed = 75,   // EX_TEMPFAIL: --wait found its moment long past
  kExitConfig = 78,   // EX_CONFIG: no usable configuration
  // 128 + SIGHUP: the status a shell reports for a program ended by a hangup;
  // the screens end with it when their terminal goes away.
  kExitHangup = 129,
  // The reader of the output went away (a pipe into `head`): the run ends at
  // once without a message, with the status a death by SIGPIPE shows in the
  // shell, as the system's own tools do.
  kExitClosedPipe = 128 + 13,
};

// What each status means, in increasing order: the --help text lists them.
struct ExitStatusMeaning {
  ExitStatus status;
  std::string_view meaning;
};
inline constexpr std::array<ExitStatusMeaning, 12> kExitStatusMeanings = {{
    {kExitOk, "done"},
    {kExitFailure, "a bad classic switch or configuration file, no terminal"},
    {kExitPollDay, "--poll --exit-status: day"},
    {kExitPollNight, "--poll --exit-status: night"},
    {kExitPollTwilight, "--poll --exit-status: twilight"},
    {kExitUsage, "a bad option or value"},
    {kExitNoEvent, "no such event within 366 days at the site"},
    {kExitOutput, "the output could not be written"},
    {kExitMissed, "--wait: the moment passed over 60 s ago (see --run-missed)"},
    {kExitConfig, "no usable configuration"},
    {kExitHangup, "the screens' terminal hung up"},
    {kExitClosedPipe, "the reader of the output went away (as by SIGPIPE)"},
}};

}  // namespace varnel
