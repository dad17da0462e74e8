/*
 * Sends text to a C stream or to page 0 of video memory, as the mode flag decides on each call. In
 * screen mode print acts on the control characters itself and hands other bytes to put_character,
 * which moves the cursor on through next_row and scroll_up. The cursor stays within rows 1-25 and
 * columns 1-80, so no cell write is dropped.
 */
#include "screen/text_console.h"

#include <algorithm>
#include <utility>

namespace varnel {

namespace {
constexpr int kPage = 0;
constexpr int kRows = VideoMemory::kRows;
constexpr int kColumns = VideoMemory::kColumns;
}  // namespace

TextConsole::TextConsole(Screen& screen, std::FILE* line_out)
    : screen_(screen), line_out_(line_out) {}

void TextConsole::color(int fg, int bg) { attribute_ = colour_attribute(fg, bg); }

void TextConsole::locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kColumns);
}

void TextConsole::set_cursor_shape(int start_line, int end_line) {
  // The insert cursor covers at least the lower half of the cell (4-7 of
  // 0-7 on colour, 5-13 of 0-13 on monochrome); the normal one is a line.
  insert_shape_ = start_line * 2 <= end_line + 1;
}

// Rows are copied from the top down, so each is read before it is overwritten; the freed bottom
// row takes the current colour.
void TextConsole::scroll_up() {
  VideoMemory& video = screen_.video();
  for (int row = 1; row < kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      video.set_cell(kPage, row, col, video.character(kPage, row + 1, col),
                     video.attribute(kPage, row + 1, col));
    }
  }
  for (int col = 1; col <= kColumns; ++col) video.set_cell(kPage, kRows, col, ' ', attribute_);
}

void TextConsole::next_row() {
  col_ = 1;
  if (row_ == kRows) {
    scroll_up();
  } else {
    ++row_;
  }
}

void TextConsole::put_character(std::uint8_t ch) {
  screen_.video().set_cell(kPage, row_, col_, ch, attribute_);
  // Like the PC's teletype output: writing the last column moves the
  // cursor to the next row at once.
  if (col_ == kColumns) {
    // On row 25 this scrolls at once, so a character put in the last cell ends up on row 24.
    next_row();
  } else {
    ++col_;
  }
}

void TextConsole::print(std::string_view text) {
  if (!screen_mode_) {
    if (line_out_ != nullptr && !text.empty()) std::fwrite(text.data(), 1, text.size(), line_out_);
    return;
  }
  for (const char c : text) {
    switch (c) {
      case '\a':
        bell();
        break;
      case '\n':
        next_row();
        break;
      case '\r':
        col_ = 1;
        break;
      case '\b':
        if (col_ > 1) --col_;
        break;
      default:
        // Other control bytes, tab included, are stored as characters.
        put_character(static_cast<std::uint8_t>(c));
    }
  }
}

void TextConsole::newline() {
  if (!screen_mode_) {
    if (line_out_ != nullptr) std::fputc('\n', line_out_);
    return;
  }
  next_row();
}

void TextConsole::bell() {
  if (!screen_mode_) {
    if (line_out_ != nullptr) {
      std::fputc('\a', line_out_);
      // No newline follows a bell, so a buffered stream could hold it back.
      std::fflush(line_out_);
    }
    return;
  }
  ++pending_bells_;
}

int TextConsole::take_bells() { return std::exchange(pending_bells_, 0); }

void TextConsole::cls() {
  VideoMemory& video = screen_.video();
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) video.set_cell(kPage, row, col, ' ', attribute_);
  }
  row_ = 1;
  col_ = 1;
}

}  // namespace varnel
