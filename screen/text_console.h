#pragma once
// The console's own text output: the current colour, the cursor and its
// shape, and teletype-style printing. While the full screen is up, text goes
// into page 0 of the video memory at the cursor (wrapping and scrolling like
// a PC console); in line mode (no screen: the one-shot modes, start-up
// errors) it goes to standard error as plain lines.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "screen/screen.h"

namespace varnel {

class TextConsole {
 public:
  explicit TextConsole(Screen& screen, std::FILE* line_out = stderr);

  // Screen mode: text into video memory. Line mode: text to line_out.
  void set_screen_mode(bool on) { screen_mode_ = on; }
  bool screen_mode() const { return screen_mode_; }

  void color(int fg, int bg);  // COLOR fg, bg (fg 16-31 blink)
  std::uint8_t attribute() const { return attribute_; }

  void locate(int row, int col);  // 1-based; clamped to the screen
  int row() const { return row_; }
  int col() const { return col_; }
  void set_cursor_visible(bool on) { cursor_visible_ = on; }
  bool cursor_visible() const { return cursor_visible_; }
  // Scan lines of the cursor; a start line above the middle of the cell
  // (the insert shape) shows as the block cursor.
  void set_cursor_shape(int start_line, int end_line);
  bool insert_shape() const { return insert_shape_; }

  // Prints text at the cursor in the current colour and moves the cursor on.
  // In screen mode the teletype controls act: "\a" rings the bell, "\n"
  // ends the line, "\r" returns to column 1, "\b" steps back one column.
  void print(std::string_view text);
  // Ends the line: the cursor goes to column 1 of the next row (scrolling
  // the screen up at the bottom row).
  void newline();
  void println(std::string_view text) {
    print(text);
    newline();
  }
  // Character 7 to the console: the terminal bell ("\a" to line_out in line
  // mode; in screen mode a pending bell that the presenter sounds).
  void bell();
  // Bells asked for since the last call (the presenter sounds them).
  int take_bells();

  // Clears page 0 to blanks in the current colour and homes the cursor (CLS).
  void cls();

 private:
  void put_character(std::uint8_t ch);
  void next_row();
  void scroll_up();

  Screen& screen_;
  std::FILE* line_out_;
  bool screen_mode_ = false;
  std::uint8_t attribute_ = 0x07;
  int row_ = 1, col_ = 1;
  bool cursor_visible_ = false;
  bool insert_shape_ = false;
  int pending_bells_ = 0;
};

}  // namespace varnel
