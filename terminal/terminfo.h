#pragma once
// What the terminal database says of a terminal type, asked without
// opening the terminal.

namespace varnel {

// The number of colours terminals of that type show (terminfo's "colors"),
// or 0 when the type is not in the database or has no colours. Not for use
// while a Terminal is open.
int terminfo_colours(const char* terminal_type);

}  // namespace varnel
