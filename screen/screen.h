#pragma once
// Direct screen output over VideoMemory: the fast-write group (write_text,
// paint_attributes, draw_box, save_rectangle, restore_rectangle, and write_picture in
// text/picture.h), the image group's adapter state (set_image_target,
// use_mono_images, system_info, dissolve) and the stand-alone helpers (read_cell,
// colour_attribute, clear_rectangle, initial_cursor_shapes).
//
// On this platform the adapter is always a VGA: nothing waits for a display
// retrace; what differs between adapters is only colour or monochrome.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "screen/video_memory.h"

namespace varnel {

struct CursorShapes {
  bool colour = true;  // a colour adapter (false: monochrome)
  int normal_start = 6, normal_end = 7;
  int insert_start = 4, insert_end = 7;
};

struct SysInfo {
  int delay_count = 1000;
};

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
};

class Screen {
 public:
  // monochrome_display stands for the BIOS equipment bits 4-5 = 11: a display
  // with no colours.
  explicit Screen(VideoMemory& video, bool monochrome_display = false);

  VideoMemory& video() { return video_; }
  const VideoMemory& video() const { return video_; }
  bool monochrome_display() const { return monochrome_display_; }

  // --- fast-write group ---
  // Writes past the end of a row go on into the next row (and past the end
  // of a page into the next page), as on the adapter; whatever falls outside
  // the four pages is dropped. A page outside 0-3 writes nothing.
  void write_text(std::string_view text, int page, int row, int col, std::uint8_t attr);
  void paint_attributes(int page, int row, int col, std::uint8_t attr, int count);
  // A frame wider than the cells of all four pages (no screen area) is not
  // drawn; the same holds for clear_rectangle.
  void draw_box(std::uint8_t fill_attr, int style, std::uint8_t attr, int page, int row1, int col1,
                int row2, int col2);
  // Page 0 rectangles, rows advancing by `columns` cells; the buffer holds
  // char | attr << 8 per cell, packed row after row. save_rectangle grows the
  // buffer as needed; restore_rectangle copies only the words the buffer holds.
  // A reversed or empty rectangle, or one of more cells than the whole
  // video memory holds, copies nothing.
  void save_rectangle(int columns, int top, int left, int bottom, int right,
                      std::vector<std::uint16_t>& buffer);
  void restore_rectangle(int columns, int top, int left, int bottom, int right,
                         const std::vector<std::uint16_t>& buffer);

  // --- image group ---
  // set_image_target(nullptr) points image drawing back at the screen; otherwise at
  // an off-screen 80 x 25 buffer (its page 0).
  void set_image_target(VideoMemory* buffer);
  VideoMemory& image_target();
  void use_mono_images();
  bool mono_images() const { return mono_images_; }
  SysInfo system_info();
  // Copies page 0 of buffer to page 0 of the image target (the screen unless
  // set_image_target pointed it elsewhere) cell by cell in the fixed dissolve order;
  // between cells it calls pace(delay_count) when delay_count is positive (the
  // caller decides how long that is in real time). A buffer word of 0 leaves
  // the cell as it is.
  void dissolve(const VideoMemory& buffer, int delay_count,
                const std::function<void(int)>& pace = {});

  // --- stand-alone ---
  // The cell of the active display page (always page 0 here); 0 / 0 outside.
  Cell read_cell(int row, int col) const;
  void clear_rectangle(int row1, int col1, int row2, int col2, std::uint8_t char_code,
                       std::uint8_t attr);
  CursorShapes initial_cursor_shapes() const;

 private:
  void detect_image_group();

  VideoMemory& video_;
  bool monochrome_display_;
  // image group
  VideoMemory* image_buffer_ = nullptr;
  bool image_group_detected_ = false;
  int screen_rows_ = 0;
  int screen_columns_ = 0;
  bool mono_images_ = false;
};


std::uint8_t colour_attribute(int fg, int bg);

// The fixed permutation of the 2000 even cell offsets 0..3998 used by dissolve.
std::span<const std::uint16_t, 2000> dissolve_order();

}  // namespace varnel
