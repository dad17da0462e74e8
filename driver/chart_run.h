#pragma once
// The year chart of the command line (--chart) and of the date-entry
// screen: the chart's request from the site and its zone, and the run that
// writes it to standard output or to a file replaced whole.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "driver/zone.h"
#include "present/chart_model.h"
#include "present/records.h"

namespace varnel {

// The request of a year at a site; zone must outlive the request (its
// offset rule reads the zone).
chart::ChartRequest chart_request(double latitude, double longitude, const TimeZone& zone, int year,
                                  std::int16_t twilight_angle, const std::string& today_text);

struct ChartRun {
  chart::ChartRequest request;
  bool svg = false;
  std::string output;  // a file; empty for the stream
  std::FILE* out = stdout;
};

// Writes the chart; returns the exit status (0, 64 for a year out of
// range, 74 when the output fails, 141 when its reader went away) with error
// set to a one-line reason where there is one to give.
int run_chart(const ChartRun& run, std::string& error);

}  // namespace varnel
