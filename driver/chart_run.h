#pragma once
// The year chart of the command line (--chart) and of the date-entry
// screen: the chart's request, every date of the year computed at the site
// with its zone's offset, and the run that writes it to standard output or
// to a file replaced whole.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "driver/zone.h"
#include "present/chart_model.h"
#include "present/records.h"

namespace varnel {

// The zone offset (hours added to UT) in effect on the date of a Julian day
// number.
using ChartOffsetRule = std::function<float(std::int32_t julian_day)>;

// The request of a year at a site: each date of the year and the first date
// after it computed by the engine at the offset the rule gives for it. A
// year outside the chart's range gets a request without dates (which
// chart_text refuses with its message).
chart::ChartRequest chart_request(const chart::ChartSite& site, std::int16_t twilight_angle,
                                  int year, const ChartOffsetRule& offset_on,
                                  std::optional<std::int32_t> today_julian_day = std::nullopt);

// The same at the offsets of a zone, today's date marked.
chart::ChartRequest chart_request(double latitude, double longitude, const TimeZone& zone, int year,
                                  std::int16_t twilight_angle, const CalendarDate& today);

struct ChartRun {
  chart::ChartRequest request;
  bool svg = false;
  std::string output;  // a file; empty for the stream
  std::FILE* out = stdout;
};

// Writes the chart; returns the exit status (0; 64 for a year out of range;
// 74 when the output fails, or is a terminal too narrow for the chart; 141
// when its reader went away) with error set to a one-line reason where there
// is one to give.
int run_chart(const ChartRun& run, std::string& error);

}  // namespace varnel
