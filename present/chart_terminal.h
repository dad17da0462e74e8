#pragma once
// The year chart as text for a terminal: UTF-8 half blocks with SGR colour
// codes for a 256- or 16-colour terminal, or shade characters and no codes
// at all in monochrome (NO_COLOR, or output that is not a terminal).

#include <string>

#include "present/chart_grid.h"

namespace varnel::chart {

enum class TerminalColours { kMonochrome, kSixteen, k256 };

// How many colours to use: none when told so (NO_COLOR set and not empty)
// or when the output is not a terminal; 256 when the terminal type or
// COLORTERM says so; else the sixteen that every colour terminal has.
TerminalColours terminal_colours(bool output_is_terminal, const char* no_color, const char* term,
                                 const char* colorterm);

// The grid's lines, each ending in LF (and, with colours, reset first).
std::string render_terminal(const ChartGrid& grid, TerminalColours colours);

// The colour number of a tone in the 256- or 16-colour palette.
int tone_colour(Tone tone, TerminalColours colours);

}  // namespace varnel::chart
