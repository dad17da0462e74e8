#include "driver/export_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "astro/calendar.h"
#include "astro/compute.h"
#include "driver/chart_run.h"
#include "driver/civil_date.h"
#include "driver/cli_options.h"
#include "driver/cmdline.h"
#include "driver/config.h"
#include "driver/event_run.h"
#include "driver/ordered_blocks.h"
#include "driver/output_file.h"
#include "driver/zone.h"
#include "platform/replace_file.h"
#include "present/export_csv.h"
#include "present/export_format.h"
#include "present/export_ics.h"
#include "present/export_json.h"
#include "present/export_text.h"
#include "present/names.h"
#include "text/program_text.h"
#include "text/shown_text.h"

namespace varnel {
namespace {

struct Failure {
  int status = kExitOk;
  std::string message;
};

void report(std::FILE* err, const std::string& message) {
  std::fprintf(err, "varnel: %s\n", message.c_str());
}

DateText date_text_of(const CalendarDate& date) {
  return export_date_text(date.year, date.month, date.day);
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
      // Only the file's zone is wanted, read by the file's own reader: a
      // file that is no configuration fails here as it does everywhere.
      SiteConfig file_site;
      const ConfigResult read = read_site_config(env.config_path, file_site);
      if (read.status == ConfigStatus::kFailed) return {kExitConfig, read.message};
      if (read.status == ConfigStatus::kMissing || file_site.database_zone.empty()) {
        // A site of its own without a kept zone: the system's zone.
        ZoneOpen open = open_system_zone({env.tz_variable, env.localtime_path, env.zoneinfo_dir});
        if (!open.zone) {
          return {kExitConfig, "the system's zone: " + open.error + "; give --tz ZONE"};
        }
        run.zone = std::move(open.zone);
      } else {
        zone_text = file_site.database_zone;
      }
    }
  } else {
    const ConfigResult read = read_site_config(env.config_path, config);
    if (read.status == ConfigStatus::kMissing) {
      return {kExitConfig,
              "no site: the configuration file " + shown_path(env.config_path) +
                  " does not exist; run varnel once without options to set the site up, "
                  "or give --lat, --lon and --tz"};
    }
    if (!read.ok()) return {kExitConfig, read.message};
    run.site.latitude = config.latitude;
    run.site.longitude = config.longitude;
    if (!zone_text && !config.database_zone.empty()) zone_text = config.database_zone;
  }
  if (zone_text) {
    ZoneOpen open = open_zone(*zone_text, env.zoneinfo_dir);
    if (!open.zone) {
      const bool kept = !options.zone;
      return {kept ? kExitConfig : kExitUsage,
              (kept ? "tz= line of " + shown_path(env.config_path) + ": " : std::string("--tz: ")) +
                  open.error};
    }
    run.zone = std::move(open.zone);
  } else if (!run.zone) {
    run.zone = classic_zone(config);
  }
  run.site.zone_name = run.zone->name();
  run.site.latitude_text = export_site_number(run.site.latitude);
  run.site.longitude_text = export_site_number(run.site.longitude);
  run.site.twilight_angle = options.twilight.value_or(18);
  return {};
}

// The events --events names; all of them without it.
IcsEvents chosen_events(const std::optional<std::vector<SkyEvent>>& events) {
  if (!events) return {};
  IcsEvents chosen{false, false, false, false, false, false};
  for (const SkyEvent event : *events) {
    switch (event) {
      case SkyEvent::kSunrise:
        chosen.sunrise = true;
        break;
      case SkyEvent::kSunset:
        chosen.sunset = true;
        break;
      case SkyEvent::kDawn:
      case SkyEvent::kDarknessEnd:
        chosen.twilight_begin = true;
        break;
      case SkyEvent::kDusk:
      case SkyEvent::kDarknessStart:
        chosen.twilight_end = true;
        break;
      case SkyEvent::kMoonrise:
        chosen.moonrise = true;
        break;
      case SkyEvent::kMoonset:
        chosen.moonset = true;
        break;
    }
  }
  return chosen;
}

std::unique_ptr<ExportFormatter> make_formatter(const CliOptions& options) {
  switch (options.format) {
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
      return std::make_unique<IcsExport>(stamp, chosen_events(options.events));
    }
    case ExportFormat::kText:
    case ExportFormat::kSvg:  // the chart's; refused without --chart
      break;
  }
  return std::make_unique<TextExport>();
}

// The texts of a date that its events share: its day count, its ISO date
// and the text of its offset.
struct DateTexts {
  std::int64_t days = 0;
  DateText date;
  OffsetText offset;
};

// Sets the event's instant and its time at the offset in effect then;
// same_offset says the whole date has the date's offset.
void set_event(ExportEvent& event, std::int64_t midnight_utc, const CalendarDate& date,
               const ZoneOffset& date_offset, const DateTexts& texts, const TimeZone& zone,
               bool same_offset) {
  event.utc_seconds = midnight_utc + static_cast<std::int64_t>(event.shown_minutes) * 60;
  const ZoneOffset offset =
      same_offset ? date_offset : zone.event_offset(event.utc_seconds, date, date_offset);
  const std::int64_t local = event.utc_seconds + offset.seconds();
  const std::int64_t days = julian_day_at(local, 0) - kUnixEpochJulianDay;
  const int minute_of_day = static_cast<int>((local - days * kSecondsPerDay) / 60);
  event.offset = offset.minutes == date_offset.minutes ? texts.offset
                                                       : OffsetText(offset_text(offset.minutes));
  event.time = export_instant_text(
      days == texts.days ? texts.date : date_text_of(date_of_days_since_1970(days)), minute_of_day,
      event.offset);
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

namespace {

// What the zone says of one date: its offset, its midnight, and whether the
// day searched keeps that offset throughout.
struct DateOffsets {
  ZoneOffset offset;
  std::int64_t midnight_utc = 0;
  bool same_offset = false;
};

DateOffsets date_offsets(const TimeZone& zone, const CalendarDate& date) {
  DateOffsets facts;
  facts.offset = zone.date_offset(date);
  facts.midnight_utc = days_since_1970(date) * kSecondsPerDay - facts.offset.seconds();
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
  DateOffsets offsets;
  bool plain = false;
  CivilDay civil;
};

// One date of the range as its record: its civil date, from its own search
// and its neighbours'.
ExportRecord export_date(const RunSite& run, const RangeDate& before, const RangeDate& date,
                         const RangeDate& after) {
  const ZonedDay civil =
      civil_date(before.civil, date.civil, after.civil,
                 {run.site.latitude, run.site.longitude, run.site.twilight_angle});
  ExportRecord record = export_record(civil.result, civil.skipped);
  const ZoneOffset& date_offset = date.offsets.offset;
  DateTexts texts;
  texts.days = days_since_1970(date.date);
  texts.date = date_text_of(date.date);
  texts.offset = offset_text(date_offset.minutes);
  record.date = texts.date;
  record.weekday = day_name(static_cast<std::int16_t>(astro::weekday_of(date.date)));
  record.zone_offset = texts.offset;
  record.zone_abbreviation = date_offset.abbreviation;
  for (ExportEvent* event : list_events(record)) {
    set_event(*event, civil.midnight_utc, date.date, date_offset, texts, *run.zone, date.plain);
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
  if (!screen_zone && has_script_option(route.args)) {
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
    out->write(text);
    const int status = out->commit(error);
    if (!error.empty()) report(env.err, error);
    return status;
  }

  // Which events a calendar holds is a choice of the iCalendar export alone.
  if (options.events &&
      (options.format != ExportFormat::kIcs || options.chart || wants_event_run(options))) {
    report(env.err, "--events is for --format ics");
    return kExitUsage;
  }
  if (wants_event_run(options)) return run_event_options(options, env);

  // The file the site comes from is never written over by an export.
  const std::string output = output_path(options.output);
  if (!output.empty() && is_same_file(output, env.config_path)) {
    report(env.err, "--output: " + shown_path(output) +
                        " is the configuration file; an export there would replace the site");
    return kExitUsage;
  }

  RunSite run;
  const Failure site_failure = open_site(options, env, run);
  if (site_failure.status != kExitOk) {
    report(env.err, site_failure.message);
    return site_failure.status;
  }

  // The dates: --date, --from/--to, or today: the date on the zone's clock
  // now (the system's local date for the configuration's classic zone),
  // from which the relative dates count too.
  const CalendarDate today = run.zone->is_classic() ? env.today : today_date(*run.zone);
  DateArgument today_argument;
  today_argument.days_from_today = 0;
  today_argument.text = "today";
  const auto resolved = [&](const char* option, const std::optional<DateArgument>& argument,
                            CalendarDate& out) {
    std::string error = resolve_date(argument.value_or(today_argument), today, out);
    if (!error.empty() && argument) error = std::string(option) + ": " + error;
    return error;
  };
  CalendarDate first_date, last_date;
  std::string date_error = resolved(options.date ? "--date" : "--from",
                                    options.date ? options.date : options.from, first_date);
  if (date_error.empty() && !options.date) date_error = resolved("--to", options.to, last_date);
  if (options.date) last_date = first_date;
  if (!date_error.empty()) {
    report(env.err, date_error);
    return kExitUsage;
  }
  const std::int64_t first_days = days_since_1970(first_date);
  const std::int64_t last_days = days_since_1970(last_date);
  if (first_days > last_days) {
    report(env.err,
           "--from " + iso_date_text(first_date) + " is after --to " + iso_date_text(last_date));
    return kExitUsage;
  }

  if (options.chart) {
    ChartRun chart{chart_request(run.site.latitude, run.site.longitude, *run.zone, first_date.year,
                                 run.site.twilight_angle, today),
                   options.format == ExportFormat::kSvg, output, env.out};
    std::string error;
    const int status = run_chart(chart, error);
    if (!error.empty()) report(env.err, error);
    return status;
  }
  // Only a file that is replaced holds the ending signals back (from before
  // its temporary file exists, and before any worker thread starts); a
  // FIFO's open, which waits for its reader, and its writes do not, so
  // Ctrl-C ends those waits.
  std::string error;
  std::unique_ptr<OutputFile> out = OutputFile::open(output, env.out, error);
  if (!out) {
    report(env.err, error);
    return kExitOutput;
  }
  const std::unique_ptr<ExportFormatter> formatter = make_formatter(options);
  bool written = out->write(formatter->begin(run.site));
  const std::int32_t first_julian_day = julian_day_number(first_date);
  // The dates go in blocks to worker threads; the texts are written here in
  // date order, so the output is the same for any number of threads. The
  // workers only read the site, the zone and the formatter, all at once.
  constexpr std::int64_t kDatesPerBlock = 256;
  const std::int64_t date_count = last_days - first_days + 1;
  const auto block_count =
      static_cast<std::size_t>((date_count + kDatesPerBlock - 1) / kDatesPerBlock);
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
    std::vector<DateOffsets> offsets(count + 2);
    for (std::size_t k = 0; k < offsets.size(); ++k) {
      offsets[k] = date_offsets(*run.zone, date_of_days_since_1970(first_days + first - 1 +
                                                                   static_cast<std::int64_t>(k)));
    }
    for (std::size_t k = 0; k < count; ++k) {
      RangeDate& d = dates[k];
      d.date = date_of_days_since_1970(first_days + first + static_cast<std::int64_t>(k));
      d.offsets = offsets[k + 1];
      d.plain = classic || (d.offsets.same_offset && offsets[k].offset == d.offsets.offset &&
                            offsets[k + 2].offset == d.offsets.offset);
      const std::int32_t julian_day =
          first_julian_day + static_cast<std::int32_t>(first) + static_cast<std::int32_t>(k);
      d.civil.julian_day = julian_day;
      d.civil.searched_from = d.offsets.midnight_utc;
      d.civil.bounds =
          d.plain ? CivilBounds{d.offsets.midnight_utc, d.offsets.midnight_utc + kSecondsPerDay}
                  : civil_bounds(*run.zone, julian_day);
    }
    astro::MidnightPositions midnight;
    for (RangeDate& d : dates) {
      d.civil.searched =
          astro::compute_day(astro::day_input_at(run.site.latitude, run.site.longitude,
                                                 d.offsets.offset.engine_hours(),
                                                 run.site.twilight_angle, d.civil.julian_day),
                             midnight);
    }
    std::string text;
    for (std::int64_t i = from; i < to; ++i) {
      const auto k = static_cast<std::size_t>(i - first);
      // The nearest dates with hours (a zone skips one date at a time).
      const std::size_t before = dates[k - 1].civil.bounds.skipped() ? k - 2 : k - 1;
      const std::size_t after = dates[k + 1].civil.bounds.skipped() ? k + 2 : k + 1;
      formatter->write_day(run.site, export_date(run, dates[before], dates[k], dates[after]), text);
      // Room for the block's dates at about the first one's length.
      if (i == from) text.reserve(text.size() * static_cast<std::size_t>(to - from) * 5 / 4);
    }
    return text;
  };
  bool interrupted = false;
  const auto take_block = [&](std::string& text) {
    if (out->interrupted()) {
      interrupted = true;
      return false;
    }
    written = out->write(text);
    return written;
  };
  const int threads = env.threads > 0 ? env.threads : thread_count_from_environment();
  if (written) run_ordered_blocks(block_count, threads, make_block, take_block);
  // The signal that stopped the run ends the program once the temporary
  // file is gone (as out goes).
  if (interrupted) return kExitOutput;
  if (written) out->write(formatter->end());
  const int status = out->commit(error);
  if (!error.empty()) report(env.err, error);
  return status;
}

}  // namespace varnel
