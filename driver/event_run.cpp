#include "driver/event_run.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "astro/calendar.h"
#include "driver/event_site.h"
#include "driver/next_event.h"
#include "present/date_text.h"

namespace varnel {
namespace {

// EX_DATAERR: the site's data give no such event within the search.
constexpr int kExitNoEvent = 65;

void report(std::FILE* err, const std::string& message) {
  std::fprintf(err, "varnel: %s\n", message.c_str());
}

// Writes a line to the output; 0, or 74 (reported) when it cannot be written.
int write_line(const CliEnvironment& env, const std::string& line) {
  // A closed pipe is a write error to report, not a signal that ends the run.
  std::signal(SIGPIPE, SIG_IGN);
  const bool written = std::fputs((line + "\n").c_str(), env.out) >= 0;
  if (std::fflush(env.out) != 0 || !written || std::ferror(env.out) != 0) {
    report(env.err, std::string("cannot write the output: ") + std::strerror(errno));
    return kExitOutput;
  }
  return kExitOk;
}

std::int32_t julian_day_of(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
  return julian_day_of_text(text);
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
  if (offset != 0) {
    const std::int64_t minutes = (offset < 0 ? -offset : offset) / 60;
    char text[16];
    std::snprintf(text, sizeof text, " %c%02d:%02d", offset < 0 ? '-' : '+',
                  static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
    words += text;
  }
  return words;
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
    return write_line(env, std::string(sky_state_name(sky_state_at(site, today, now))));
  }

  const SkyEvent event = options.next ? *options.next : *options.wait;
  const std::int64_t offset = options.event_offset.value_or(0);
  // From the start of --date's local date, else from now.
  std::int64_t not_before = now;
  std::int32_t first_day = julian_day_at(now, site.offset_at(now).seconds());
  if (options.date) {
    // "today" is the date on the zone's clock now, as for the exports (the
    // system's local date for the configuration's classic zone).
    DateArgument date = *options.date;
    if (date.today && zone->is_classic() && !parse_date_argument(env.today, date).empty()) {
      report(env.err, "today (" + env.today + ") is outside 1800-01-01 .. 2200-12-31");
      return kExitUsage;
    }
    if (!date.today) first_day = julian_day_of(date.date);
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
  const std::string moment = local_time_at(site, *found);
  if (options.next) return write_line(env, moment);

  if (isatty(fileno(env.err))) {
    std::fprintf(env.err, "varnel: waiting for %s at %s\n", event_words(event, offset).c_str(),
                 moment.c_str());
    std::fflush(env.err);
  }
  sleep_until(*found);
  return kExitOk;
}

}  // namespace varnel
