/*
 * Builds the request for a year chart and writes the finished chart to a stream or file. The zone
 * overload of chart_request turns the zone into an offset rule and hands over to the general one,
 * which runs the engine once per date. run_chart takes a ready request, checks the terminal, makes
 * the whole text and only then opens the output.
 */
#include "driver/chart_run.h"

#include "astro/compute.h"
#include "driver/chart_canvas.h"
#include "driver/cli_options.h"
#include "driver/output_file.h"
#include "present/chart_command.h"

namespace varnel {

chart::ChartRequest chart_request(const chart::ChartSite& site, std::int16_t twilight_angle,
                                  int year, const ChartOffsetRule& offset_on,
                                  std::optional<std::int32_t> today_julian_day) {
  chart::ChartRequest request;
  request.year = year;
  request.site = site;
  request.twilight_angle = twilight_angle;
  request.today_julian_day = today_julian_day;
  // Must come before chart_days, which is asked only about valid years.
  if (!chart::chart_year_valid(year)) return request;
  const chart::ChartDays span = chart::chart_days(year);
  // The offset of the eve of the first date, which has no entry of its own in days.
  request.offset_before = offset_on(span.first - 1);
  // Both ends are included, so a year of 365 dates reserves 366 entries.
  request.days.reserve(static_cast<std::size_t>(span.after) - static_cast<std::size_t>(span.first) +
                       1);
  for (std::int32_t jd = span.first; jd <= span.after; ++jd) {
    chart::ChartDay& day = request.days.emplace_back();
    // Set first, since the engine input below reads it.
    day.offset = offset_on(jd);
    day.result = astro::compute_day(
        astro::day_input_at(site.latitude, site.longitude, day.offset, twilight_angle, jd));
  }
  return request;
}

chart::ChartRequest chart_request(double latitude, double longitude, const TimeZone& zone, int year,
                                  std::int16_t twilight_angle, const CalendarDate& today) {
  return chart_request(
      {latitude, longitude, zone.name()}, twilight_angle, year,
      [&zone](std::int32_t julian_day) {
        return zone.date_offset(calendar_date_of(julian_day)).engine_hours();
      },
      julian_day_number(today));
}

int run_chart(const ChartRun& run, std::string& error) {
  const chart::ChartFormat format =
      run.svg ? chart::ChartFormat::kSvg : chart::ChartFormat::kTerminal;
  // A file gets the plain chart; standard output gets what its terminal shows.
  const ChartOutput output = chart_output(run.output.empty() ? fileno(run.out) : -1);
  // A year out of range skips the width check, so chart_text reports it and the status is
  // kExitUsage even on a narrow terminal.
  if (format == chart::ChartFormat::kTerminal && chart::chart_year_valid(run.request.year)) {
    error = chart_canvas_problem(output);
    if (!error.empty()) return kExitOutput;
  }
  const chart::ChartText chart = chart::chart_text(run.request, format, chart_canvas(output));
  if (!chart.error.empty()) {
    error = chart.error;
    return kExitUsage;
  }
  // Opened only once the text exists, so a refused chart returns before the output is touched.
  std::unique_ptr<OutputFile> out = OutputFile::open(run.output, run.out, error);
  if (!out) return kExitOutput;
  // commit reports a failed write too, and takes a partial file away.
  out->write(chart.text);
  return out->commit(error);
}

}  // namespace varnel
