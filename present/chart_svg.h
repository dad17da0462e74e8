#pragma once
// The year chart as a standalone SVG: one column per date, local clock time
// from noon (top) through midnight to noon (bottom), hour and month labels,
// today's line, clock-change marks and a legend, sized to print on one
// landscape page (A4 or Letter).

#include <string>

#include "present/chart_model.h"

namespace varnel::chart {

// The geometry of the drawing in SVG user units, shared with the tests that
// read pixels of a rendering.
struct SvgGeometry {
  static constexpr double kWidth = 1080, kHeight = 760;  // 270 mm x 190 mm
  static constexpr double kPlotLeft = 64, kPlotTop = 96;
  static constexpr double kColumnWidth = 2.6;  // 366 columns fit in 951.6
  static constexpr double kHourHeight = 24;    // the plot is 576 high
};

std::string render_svg(const YearChart& chart);

}  // namespace varnel::chart
