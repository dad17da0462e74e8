#include "driver/event_run.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "astro/calendar.h"
#include "driver/event_site.h"
#include "driver/next_event.h"

namespace varnel {
namespace {

constexpr std::int64_t kSecondsPerMinute = 60;

void report(std::FILE* err, const std::string& message) {
  std::fprintf(err, "varnel: %s\n", message.c_str());
}

// Writes a line to the output; 0, or 74 (reported) when it cannot be
// written. A reader that went away ends the run quietly, as SIGPIPE does.
int write_line(const CliEnvironment& env, const std::string& line) {
  const bool written = std::fputs((line + "\n").c_str(), env.out) >= 0;
  if (std::fflush(env.out) != 0 || !written || std::ferror(env.out) != 0) {
    if (errno == EPIPE) return kExitClosedPipe;
    report(env.err, std::string("cannot write the output: ") + std::strerror(errno));
    return kExitOutput;
  }
  return kExitOk;
}

// Sleeps until the instant on the wall clock. The deadline is absolute, so a
// suspended machine or a clock set forward ends the wait as soon as the
// moment has come; one already past returns at once.
void sleep_until(std::int64_t instant) {
  const timespec deadline{static_cast<std::time_t>(instant), 0};
  while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

std::string event_words(SkyEvent event, std::int64_t offset) {
  std::string words(sky_event_name(event));
  if (offset != 0) words += " " + event_offset_text(offset);
  return words;
}

// "2 min", "19 h 58 min", "3 days": how long ago a missed moment was.
std::string elapsed_text(std::int64_t seconds) {
  constexpr std::int64_t kHour = 3600, kDay = 86400;
  if (seconds < kHour) return std::to_string(seconds / kSecondsPerMinute) + " min";
  if (seconds < 2 * kDay) {
    return std::to_string(seconds / kHour) + " h " +
           std::to_string(seconds % kHour / kSecondsPerMinute) + " min";
  }
  return std::to_string(seconds / kDay) + " days";
}

// The status of --wait when its moment came at `moment` and it is `now`:
// 0 within the grace (or with --run-missed), else kExitMissed, reported.
int wait_outcome(const CliOptions& options, const CliEnvironment& env, SkyEvent event,
                 std::int64_t offset, std::int64_t moment, const std::string& moment_text,
                 std::int64_t now) {
  if (options.run_missed || now - moment <= kMissedGraceSeconds) return kExitOk;
  report(env.err, event_words(event, offset) + " at " + moment_text + " passed " +
                      elapsed_text(now - moment) + " ago: missed (--run-missed goes on anyway)");
  return kExitMissed;
}

// The sky as --poll --exit-status gives it.
int poll_status(SkyState state) {
  switch (state) {
    case SkyState::kDay:
      return kExitPollDay;
    case SkyState::kTwilight:
      return kExitPollTwilight;
    case SkyState::kNight:
      return kExitPollNight;
  }
  return kExitPollNight;
}

}  // namespace

bool wants_event_run(const CliOptions& options) {
  return options.next || options.wait || options.poll;
}

int run_event_options(const CliOptions& options, const CliEnvironment& env) {
  CliSite opened;
  std::string message;
  if (const int status = open_cli_site(options, env, opened, message); status != kExitOk) {
    report(env.err, message);
    return status;
  }
  const std::shared_ptr<const TimeZone> zone(std::move(opened.zone));
  const EventSite site =
      zoned_event_site(opened.latitude, opened.longitude, zone, opened.twilight_angle);
  const std::int64_t now = std::time(nullptr);

  if (options.poll) {
    const std::int32_t today = julian_day_at(now, site.offset_at(now).seconds());
    const SkyState state = sky_state_at(site, today, now);
    const int written = write_line(env, std::string(sky_state_name(state)));
    if (written != kExitOk || !options.exit_status) return written;
    return poll_status(state);
  }

  const SkyEvent event = options.next ? *options.next : *options.wait;
  const std::int64_t offset = options.event_offset.value_or(0);
  // From the start of --date's local date, else from now.
  std::int64_t not_before = now;
  std::int32_t first_day = julian_day_at(now, site.offset_at(now).seconds());
  if (options.date) {
    // "today" is the date on the zone's clock now, as for the exports (the
    // system's local date for the configuration's classic zone).
    const CalendarDate today = zone->is_classic() ? env.today : calendar_date_of(first_day);
    CalendarDate date;
    if (const std::string error = resolve_date(*options.date, today, date); !error.empty()) {
      report(env.err, "--date: " + error);
      return kExitUsage;
    }
    first_day = julian_day_number(date);
    not_before = site.compute(first_day).midnight_utc;
  }

  const std::optional<std::int64_t> found =
      find_next_event(site, first_day, not_before, event, offset);
  const std::string from = local_time_at(site, not_before);
  if (!found) {
    report(env.err, "no " + std::string(sky_event_name(event)) + " within " +
                        std::to_string(kMostDaysAhead) + " days after " + from.substr(0, 10) +
                        " at this site");
    return kExitNoEvent;
  }
  // Seconds are written only when the offset asked for them.
  const std::string moment = local_time_at(site, *found, offset % kSecondsPerMinute != 0);
  if (options.next) return write_line(env, moment);

  // A moment long past is refused before the wait, and again after it when
  // the machine slept through the moment.
  if (const int status = wait_outcome(options, env, event, offset, *found, moment, now);
      status != kExitOk) {
    return status;
  }
  if (isatty(fileno(env.err))) {
    std::fprintf(env.err, "varnel: waiting for %s at %s\n", event_words(event, offset).c_str(),
                 moment.c_str());
    std::fflush(env.err);
  }
  sleep_until(*found);
  return wait_outcome(options, env, event, offset, *found, moment, std::time(nullptr));
}

}  // namespace varnel
