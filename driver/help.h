#pragma once
// The help and definition pages: three pages each, drawn over the frame
// area (rows 8-24, columns 10-72). The user pages on with any key and back
// with PgUp or Up; Esc leaves at once. Keys are judged by their last
// character, so the plain capitals "I" (PgUp's scan code) and "H" (Up's)
// page back too.

#include "platform/keyboard.h"
#include "screen/screen.h"

namespace varnel {

// Help for the date-entry screen; the date-entry screen puts back the frame
// it had (one date or a range) afterwards.
void show_input_help(Screen& screen, Keyboard& keyboard);

// Help for the setup screen; the setup screen redraws itself afterwards.
void show_setup_help(Screen& screen, Keyboard& keyboard);

// Definitions of the computed quantities; the caller redraws what it needs.
void definitions(Screen& screen, Keyboard& keyboard);

}  // namespace varnel
