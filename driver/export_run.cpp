#include "driver/export_run.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "astro/calendar.h"
#include "astro/compute.h"
#include "driver/chart_run.h"
#include "driver/civil_date.h"
#include "driver/cli_options.h"
#include "driver/config.h"
#include "driver/event_run.h"
#include "driver/ordered_blocks.h"
#include "driver/output_file.h"
#include "driver/zone.h"
#include "present/date_text.h"
#include "present/export_csv.h"
#include "present/export_format.h"
#include "present/export_ics.h"
#include "present/export_json.h"
#include "present/export_text.h"
#include "present/names.h"
#include "text/program_text.h"

namespace varnel {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

struct Failure {
  int status = kExitOk;
  std::string message;
};

void report(std::FILE* err, const std::string& message) {
  std::fprintf(err, "varnel: %s\n", message.c_str());
}

// Digits written by hand: these texts are made several times for every date
// of a range.
void append_digits(std::string& out, int value, int width) {
  char digits[8];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(digits, static_cast<std::size_t>(width));
}

std::string classic_date_text(const CalendarDate& d) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", d.month, d.day, d.year);
  return buffer;
}

// "2027-03-14T07:42-04:00" for an instant shown at an offset.
std::string local_time_text(std::int64_t utc_seconds, int offset_minutes) {
  const std::int64_t local = utc_seconds + static_cast<std::int64_t>(offset_minutes) * 60;
  const std::int64_t days = (local >= 0 ? local : local - (kSecondsPerDay - 1)) / kSecondsPerDay;
  const std::int64_t minute_of_day = (local - days * kSecondsPerDay) / 60;
  std::string text = iso_date_text(date_of_days_since_1970(days));
  text += 'T';
  append_digits(text, static_cast<int>(minute_of_day / 60), 2);
  text += ':';
  append_digits(text, static_cast<int>(minute_of_day % 60), 2);
  text += offset_text(offset_minutes);
  return text;
}

// The date's value on the calendar of the date-entry screen ("today" taken
// from the clock's text mm-dd-yyyy).
std::optional<CalendarDate> resolve(const DateArgument& argument, const std::string& today) {
  if (!argument.today) return argument.date;
  DateArgument parsed;
  if (!parse_date_argument(today, parsed).empty()) return std::nullopt;
  return parsed.date;
}

// While a file is written, Ctrl-C, SIGTERM and SIGHUP are held back and
// looked for between blocks of dates: the run then stops, its temporary file is
// removed, and the signal ends the program as it would have (the guard is
// destroyed after the output file, letting the held signal through).
class InterruptGuard {
 public:
  InterruptGuard() {
    sigemptyset(&held_);
    for (int signal : kSignals) sigaddset(&held_, signal);
    pthread_sigmask(SIG_BLOCK, &held_, &previous_);
  }
  ~InterruptGuard() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  bool interrupted() const {
    sigset_t pending;
    if (sigpending(&pending) != 0) return false;
    for (int signal : kSignals) {
      if (sigismember(&pending, signal) != 1 || sigismember(&previous_, signal) == 1) continue;
      // A signal the program was started ignoring (nohup, a background job) stays ignored.
      struct sigaction action {};
      if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) return true;
    }
    return false;
  }

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  sigset_t held_{};
  sigset_t previous_{};
};

// Today on the zone's clock, as "mm-dd-yyyy".
std::string zone_today(const TimeZone& zone) {
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  const ZoneOffset offset = zone.event_offset(now, {}, {});
  const std::int64_t local = now + static_cast<std::int64_t>(offset.minutes) * 60;
  const std::int64_t days = (local >= 0 ? local : local - (kSecondsPerDay - 1)) / kSecondsPerDay;
  return classic_date_text(date_of_days_since_1970(days));
}

// The run's site, zone and twilight angle.
struct RunSite {
  ExportSite site;
  std::unique_ptr<TimeZone> zone;
};

Failure open_site(const CliOptions& options, const CliEnvironment& env, RunSite& run) {
  std::optional<std::string> zone_text = options.zone;
  SiteConfig config;
  if (options.latitude) {
    run.site.latitude = *options.latitude;
    run.site.longitude = *options.longitude;
    if (!zone_text) {
      const std::string kept = kept_zone(env.config_path);
      if (kept.empty()) {
        return {kExitUsage,
                "--lat and --lon need --tz (or a line tz=ZONE in " + env.config_path + ")"};
      }
      zone_text = kept;
    }
  } else {
    const ConfigResult read = read_site_config(env.config_path, config);
    if (read.status == ConfigStatus::kMissing) {
      return {kExitConfig,
              "no site: the configuration file " + env.config_path +
                  " does not exist; run varnel once without options to set the site up, "
                  "or give --lat, --lon and --tz"};
    }
    if (!read.ok()) return {kExitConfig, read.message};
    run.site.latitude = config.latitude;
    run.site.longitude = config.longitude;
    if (!zone_text) {
      const std::string kept = kept_zone(env.config_path);
      if (!kept.empty()) zone_text = kept;
    }
  }
  if (zone_text) {
    ZoneOpen open = open_zone(*zone_text, env.zoneinfo_dir);
    if (!open.zone) {
      const bool kept = !options.zone;
      return {
          kept ? kExitConfig : kExitUsage,
          (kept ? "tz= line of " + env.config_path + ": " : std::string("--tz: ")) + open.error};
    }
    run.zone = std::move(open.zone);
  } else {
    run.zone = classic_zone(config);
  }
  run.site.zone_name = run.zone->name();
  run.site.latitude_text = export_number(run.site.latitude);
  run.site.longitude_text = export_number(run.site.longitude);
  run.site.twilight_angle = options.twilight.value_or(18);
  return {};
}

std::unique_ptr<ExportFormatter> make_formatter(ExportFormat format) {
  switch (format) {
    case ExportFormat::kJson:
      return std::make_unique<JsonExport>();
    case ExportFormat::kCsv:
      return std::make_unique<CsvExport>();
    case ExportFormat::kIcs: {
      char stamp[32];
      const std::time_t now = std::time(nullptr);
      std::tm utc{};
      gmtime_r(&now, &utc);
      std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
      return std::make_unique<IcsExport>(stamp);
    }
    case ExportFormat::kText:
    case ExportFormat::kSvg:  // the chart's; refused without --chart
      break;
  }
  return std::make_unique<TextExport>();
}

// Sets the event's instant and its time at the offset in effect then;
// same_offset says the whole date has the date's offset.
void set_event(ExportEvent& event, std::int64_t midnight_utc, const CalendarDate& date,
               const ZoneOffset& date_offset, const TimeZone& zone, bool same_offset) {
  event.utc_seconds = midnight_utc + static_cast<std::int64_t>(event.shown_minutes) * 60;
  const ZoneOffset offset =
      same_offset ? date_offset : zone.event_offset(event.utc_seconds, date, date_offset);
  event.time = local_time_text(event.utc_seconds, offset.minutes);
  event.offset = offset_text(offset.minutes);
  event.abbreviation = offset.abbreviation;
}

}  // namespace

int open_cli_site(const CliOptions& options, const CliEnvironment& env, CliSite& site,
                  std::string& message) {
  RunSite run;
  const Failure failure = open_site(options, env, run);
  if (failure.status != kExitOk) {
    message = failure.message;
    return failure.status;
  }
  site.latitude = run.site.latitude;
  site.longitude = run.site.longitude;
  site.twilight_angle = run.site.twilight_angle;
  site.zone = std::move(run.zone);
  return kExitOk;
}

std::string kept_zone(const std::string& config_path) {
  std::ifstream file(config_path);
  std::string line;
  bool first = true;
  while (std::getline(file, line)) {
    if (!first && line.rfind("tz=", 0) == 0) {
      std::string zone = line.substr(3);
      while (!zone.empty() && (zone.back() == '\r' || zone.back() == ' ')) zone.pop_back();
      return zone;
    }
    first = false;
  }
  return {};
}

namespace {

// What the zone says of one date: its offset, its midnight, and whether the
// day searched keeps that offset throughout.
struct DateZone {
  ZoneOffset offset;
  std::int64_t midnight_utc = 0;
  bool same_offset = false;
};

DateZone date_zone(const TimeZone& zone, const CalendarDate& date) {
  DateZone facts;
  facts.offset = zone.date_offset(date);
  facts.midnight_utc =
      days_since_1970(date) * kSecondsPerDay - static_cast<std::int64_t>(facts.offset.minutes) * 60;
  // Offsets change at most once a day: when the 24 hours searched begin and
  // end at the date's offset, every event of the date has it.
  constexpr std::int64_t kSearchedSeconds = 24 * 3600 + 60;  // up to the screen's 24:00
  facts.same_offset =
      zone.event_offset(facts.midnight_utc, date, facts.offset) == facts.offset &&
      zone.event_offset(facts.midnight_utc + kSearchedSeconds, date, facts.offset) == facts.offset;
  return facts;
}

// A date of a range with what the zone says of it; plain: the date and the
// dates beside it keep one offset, so the date is the 24 hours searched.
struct RangeDate {
  CalendarDate date;
  DateZone zone;
  bool plain = false;
  CivilDay civil;
};

// One date of the range as its record: its civil date, from its own search
// and its neighbours'. zone_lock is held for the zone's lookups of a date
// that is not plain (the C library's zone conversion takes a process-wide
// lock; the workers take it once per block, see make_block).
ExportRecord export_date(const RunSite& run, const RangeDate& before, const RangeDate& date,
                         const RangeDate& after, std::mutex& zone_lock) {
  const CivilDate civil =
      civil_date(before.civil, date.civil, after.civil,
                 {run.site.latitude, run.site.longitude, run.site.twilight_angle});
  ExportRecord record = export_record(civil.result, civil.skipped);
  const ZoneOffset& date_offset = date.zone.offset;
  record.date = iso_date_text(date.date);
  record.weekday = day_name(weekday(static_cast<std::int16_t>(date.date.month),
                                    static_cast<std::int16_t>(date.date.day),
                                    static_cast<std::int16_t>(date.date.year)));
  record.zone_offset = offset_text(date_offset.minutes);
  record.zone_abbreviation = date_offset.abbreviation;
  std::unique_lock<std::mutex> lock(zone_lock, std::defer_lock);
  if (!date.plain) lock.lock();
  for (ExportEvent* event : list_events(record)) {
    set_event(*event, civil.midnight_utc, date.date, date_offset, *run.zone, date.plain);
  }
  fill_screen_fields(record);
  return record;
}

}  // namespace

ArgumentRoute route_arguments(int argc, const char* const* argv) {
  ArgumentRoute route;
  route.args = {argv + (argc > 0 ? 1 : 0), static_cast<std::size_t>(argc > 1 ? argc - 1 : 0)};
  route.switches = {argc > 0 ? argv[0] : "varnel"};
  std::string zone_text;
  std::vector<const char*> others;
  const bool screen_zone = screen_zone_argument(route.args, zone_text, others);
  if (!screen_zone && has_long_option(route.args)) {
    route.scripts = true;
    return route;
  }
  route.switches.insert(route.switches.end(), others.begin(), others.end());
  if (screen_zone) {
    ZoneOpen opened = open_zone(zone_text);
    if (!opened.zone) route.error = "varnel: --tz: " + opened.error;
    route.screen_zone = std::move(opened.zone);
  }
  return route;
}

int run_cli(std::span<const char* const> args, const CliEnvironment& env) {
  const CliParse parse = parse_cli(args);
  if (!parse.ok()) {
    report(env.err, parse.error);
    return kExitUsage;
  }
  const CliOptions& options = parse.options;
  if (options.help || options.version) {
    const std::string text =
        options.help ? cli_help_text("varnel") : "varnel " + std::string(kVersion) + "\n";
    std::string error;
    std::unique_ptr<OutputFile> out = OutputFile::open({}, env.out, error);
    if (!out->write(text) || !out->commit(error)) {
      report(env.err, error);
      return kExitOutput;
    }
    return kExitOk;
  }

  if (wants_event_run(options)) return run_event_options(options, env);

  RunSite run;
  const Failure site_failure = open_site(options, env, run);
  if (site_failure.status != kExitOk) {
    report(env.err, site_failure.message);
    return site_failure.status;
  }

  // The dates: --date, --from/--to, or today: the date on the zone's clock
  // now (the system's local date for the configuration's classic zone).
  const std::string today = run.zone->is_classic() ? env.today : zone_today(*run.zone);
  const DateArgument today_argument{true, {}};
  const DateArgument& first_argument =
      options.date ? *options.date : (options.from ? *options.from : today_argument);
  const DateArgument& last_argument =
      options.date ? *options.date : (options.to ? *options.to : today_argument);
  const std::optional<CalendarDate> first = resolve(first_argument, today);
  const std::optional<CalendarDate> last = resolve(last_argument, today);
  if (!first || !last) {
    report(env.err, "today (" + today + ") is outside 1800-01-01 .. 2200-12-31");
    return kExitUsage;
  }
  const std::int64_t first_days = days_since_1970(*first);
  const std::int64_t last_days = days_since_1970(*last);
  if (first_days > last_days) {
    report(env.err, "--from " + iso_date_text(*first) + " is after --to " + iso_date_text(*last));
    return kExitUsage;
  }

  // A closed pipe is a write error to report, not a signal that ends the run.
  std::signal(SIGPIPE, SIG_IGN);
  if (options.chart) {
    ChartRun chart{chart_request(run.site.latitude, run.site.longitude, *run.zone, first->year,
                                 run.site.twilight_angle, env.today),
                   options.format == ExportFormat::kSvg, options.output.value_or(std::string()),
                   env.out};
    std::string error;
    const int status = run_chart(chart, error);
    if (status != kExitOk) report(env.err, error);
    return status;
  }
  std::optional<InterruptGuard> interrupts;
  if (options.output) interrupts.emplace();
  std::string error;
  std::unique_ptr<OutputFile> out =
      OutputFile::open(options.output.value_or(std::string()), env.out, error);
  if (!out) {
    report(env.err, error);
    return kExitOutput;
  }
  const std::unique_ptr<ExportFormatter> formatter = make_formatter(options.format);
  bool written = out->write(formatter->begin(run.site));
  const std::int32_t first_julian_day = julian_day_of_text(classic_date_text(*first));
  // The dates go in blocks to worker threads; the texts are written here in
  // date order, so the output is the same for any number of threads. The
  // workers only read the site, the zone and the formatter.
  constexpr std::int64_t kDatesPerBlock = 256;
  const std::int64_t date_count = last_days - first_days + 1;
  const auto block_count =
      static_cast<std::size_t>((date_count + kDatesPerBlock - 1) / kDatesPerBlock);
  std::mutex zone_lock;
  const bool classic = run.zone->is_classic();
  const auto make_block = [&](std::size_t block) {
    const std::int64_t from = static_cast<std::int64_t>(block) * kDatesPerBlock;
    const std::int64_t to = std::min(from + kDatesPerBlock, date_count);
    // The block's dates and two more on each side: a date's record takes in
    // the nearest dates before and after it that have hours (the zone skips
    // a date now and then), and whether a date is plain needs the offsets
    // of the dates beside it.
    constexpr std::int64_t kMargin = 2;
    const std::int64_t first = from - kMargin;
    const auto count = static_cast<std::size_t>(to - from + 2 * kMargin);
    std::vector<RangeDate> dates(count);
    std::vector<DateZone> zones(count + 2);
    {
      // One lock for the block's zone lookups rather than one wait per lookup.
      std::lock_guard lock(zone_lock);
      for (std::size_t k = 0; k < zones.size(); ++k) {
        zones[k] = date_zone(*run.zone, date_of_days_since_1970(first_days + first - 1 +
                                                                static_cast<std::int64_t>(k)));
      }
      for (std::size_t k = 0; k < count; ++k) {
        RangeDate& d = dates[k];
        d.date = date_of_days_since_1970(first_days + first + static_cast<std::int64_t>(k));
        d.zone = zones[k + 1];
        d.plain = classic || (d.zone.same_offset && zones[k].offset == d.zone.offset &&
                              zones[k + 2].offset == d.zone.offset);
        const std::int32_t julian_day =
            first_julian_day + static_cast<std::int32_t>(first) + static_cast<std::int32_t>(k);
        d.civil.julian_day = julian_day;
        d.civil.searched_from = d.zone.midnight_utc;
        d.civil.bounds =
            d.plain ? CivilBounds{d.zone.midnight_utc, d.zone.midnight_utc + kSecondsPerDay}
                    : civil_bounds(*run.zone, julian_day);
      }
    }
    astro::MidnightPositions midnight;
    for (RangeDate& d : dates) {
      d.civil.searched = astro::compute_day(
          astro::day_input_at(run.site.latitude, run.site.longitude, d.zone.offset.hours,
                              run.site.twilight_angle, d.civil.julian_day),
          midnight);
    }
    std::string text;
    for (std::int64_t i = from; i < to; ++i) {
      const auto k = static_cast<std::size_t>(i - first);
      // The nearest dates with hours (a zone skips one date at a time).
      const std::size_t before = dates[k - 1].civil.bounds.skipped() ? k - 2 : k - 1;
      const std::size_t after = dates[k + 1].civil.bounds.skipped() ? k + 2 : k + 1;
      text += formatter->day(run.site,
                             export_date(run, dates[before], dates[k], dates[after], zone_lock));
    }
    return text;
  };
  bool interrupted = false;
  const auto take_block = [&](std::string& text) {
    if (interrupts && interrupts->interrupted()) {
      interrupted = true;
      return false;
    }
    written = out->write(text);
    return written;
  };
  // The zone database's zone makes itself current for the C library on its
  // first use: done here, before any worker asks it.
  (void)run.zone->date_offset(*first);
  const int threads = env.threads > 0 ? env.threads : thread_count_from_environment();
  if (written) run_ordered_blocks(block_count, threads, make_block, take_block);
  if (interrupted) return kExitOutput;
  if (written) written = out->write(formatter->end());
  if (!out->commit(error)) {
    report(env.err, error);
    return kExitOutput;
  }
  return kExitOk;
}

}  // namespace varnel
