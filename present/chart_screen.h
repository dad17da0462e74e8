#pragma once
// The year chart on the program's own 80 x 25 screen: a double frame
// around the chart's grid, drawn into video memory in code page 437 with
// the PC's sixteen colours (half blocks), or in shades on a monochrome
// display.

#include "present/chart_grid.h"
#include "screen/screen.h"

namespace varnel::chart {

// The attribute of a plot tone on a colour display: the PC colour 0-15.
int screen_colour(Tone tone);

void draw_chart_screen(Screen& screen, int page, const YearChart& chart, bool colour);

}  // namespace varnel::chart
