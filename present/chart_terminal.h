#pragma once
// The year chart as text for a terminal: half blocks with SGR colour codes
// for a terminal of 256, 16 or 8 colours, or shade characters and no codes
// at all in monochrome. In UTF-8, or with the ASCII look-alikes the screens
// use where the locale is not UTF-8.

#include <string>

#include "present/chart_grid.h"

namespace varnel::chart {

// How many colours the chart may use. With eight, a bright colour is the
// dark one in bold and a background is one of the dark colours.
enum class TerminalColours { kMonochrome, kEight, kSixteen, k256 };

// The grid's lines, each ending in LF (and, with colours, reset first).
// utf8 false: every character outside ASCII becomes its look-alike.
std::string render_terminal(const ChartGrid& grid, TerminalColours colours, bool utf8 = true);

// The colour number of a tone: in the 256-colour palette, else one of the
// sixteen (8-15 the bright ones, drawn in bold with eight colours).
int tone_colour(Tone tone, TerminalColours colours);

}  // namespace varnel::chart
