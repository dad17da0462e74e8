#include "driver/chart_run.h"

#include "driver/cli_options.h"
#include "driver/output_file.h"
#include "present/chart_command.h"
#include "present/date_text.h"

namespace varnel {

chart::ChartRequest chart_request(double latitude, double longitude, const TimeZone& zone, int year,
                                  std::int16_t twilight_angle, const std::string& today_text) {
  chart::ChartRequest request;
  request.year = year;
  request.site = {latitude, longitude, zone.name()};
  request.twilight_angle = twilight_angle;
  request.offset_on = [&zone](std::int32_t julian_day) {
    return zone.date_offset(date_of_julian_day(julian_day)).engine_hours();
  };
  if (today_text.size() == 10) request.today_julian_day = julian_day_of_text(today_text);
  return request;
}

int run_chart(const ChartRun& run, std::string& error) {
  const chart::ChartFormat format =
      run.svg ? chart::ChartFormat::kSvg : chart::ChartFormat::kTerminal;
  // A file gets the plain chart; standard output gets what its terminal shows.
  chart::OutputTerminal terminal =
      chart::output_terminal(run.output.empty() ? fileno(run.out) : -1);
  const chart::ChartText chart = chart::chart_text(run.request, format, terminal);
  if (!chart.error.empty()) {
    error = chart.error;
    return kExitUsage;
  }
  std::unique_ptr<OutputFile> out = OutputFile::open(run.output, run.out, error);
  if (!out) return kExitOutput;
  // commit reports a failed write too, and takes a partial file away.
  out->write(chart.text);
  if (!out->commit(error)) return kExitOutput;
  return kExitOk;
}

}  // namespace varnel
