#pragma once
// Giving the terminal back when the program ends or is suspended. The
// terminal stores the bytes that leave full-screen mode and the shell's
// terminal modes here; the handlers of the ending signals, of Ctrl-Z and
// the exit hook write them back. A handler can reach nothing but
// process-wide data, so this is the program's one piece of it.

#include <string_view>

namespace varnel {

// Saves the terminal modes of standard output as the shell had them.
void save_shell_modes();
// The bytes that leave full-screen mode (cut to the record's 512 bytes).
void set_restore_bytes(std::string_view bytes);

// Handlers for the signals that end the program (each gives the terminal
// back, then lets the signal act as before) and for Ctrl-Z (gives it back,
// stops, and on return marks the screen for a full redraw). A signal the
// caller ignores (nohup) stays ignored.
void install_restore_signal_handlers();
void remove_restore_signal_handlers();
// Gives the terminal back at exit() too (installed once per process).
void install_restore_at_exit();

// Whether full-screen mode is up (what the handlers restore); either way
// clears the mark of a return from Ctrl-Z.
void set_full_screen_active(bool active);
// True once after a return from Ctrl-Z: the screen must be redrawn whole.
bool take_resumed_after_stop();

}  // namespace varnel
