#include "screen/screen.h"

#include <algorithm>
#include <array>
#include <limits>

namespace varnel {
namespace {

using Offset = long long;

constexpr Offset kVideoSize = static_cast<Offset>(VideoMemory::kSize);
constexpr Offset kRowBytes = VideoMemory::kColumns * 2;

// Byte offset of a cell, computed wide so that no coordinate can overflow.
constexpr Offset cell_offset(int page, long long row, long long col) {
  return static_cast<Offset>(page) * static_cast<Offset>(VideoMemory::kPageBytes) +
         ((row - 1) * VideoMemory::kColumns + (col - 1)) * 2;
}

// No rectangle of more cells than the whole video memory can be a screen area
// (nor a row wider than that); such a rectangle is not drawn at all.
constexpr Offset kMaxRectangleCells = kVideoSize / 2;

constexpr bool valid_page(int page) { return page >= 0 && page < VideoMemory::kPages; }

// Floor division for possibly negative numerators (positive divisor).
constexpr Offset floor_div(Offset a, Offset b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The index range [first, last) of a run of `count` positions start, start +
// step, ... that lands inside video memory. Bounding the loops this way keeps
// huge counts and far-off coordinates from spinning through cells that would
// all be dropped anyway.
struct IndexRange {
  Offset first = 0, last = 0;
};
IndexRange inside_video(Offset start, Offset count, Offset step) {
  if (count <= 0) return {};
  Offset first = start >= 0 ? 0 : floor_div(-start + step - 1, step);
  Offset last = start > kVideoSize - 1 ? 0 : floor_div(kVideoSize - 1 - start, step) + 1;
  return {std::max<Offset>(first, 0), std::min(last, count)};
}

// The rows among `count` rows (row starts start, start + kRowBytes, ...)
// whose span of span_bytes after the row start reaches into video memory.
IndexRange rows_touching_video(Offset start, Offset span_bytes, Offset count) {
  return {inside_video(start + span_bytes, count, kRowBytes).first,
          inside_video(start, count, kRowBytes).last};
}

std::ptrdiff_t as_index(Offset off) {
  // Anything outside the buffer becomes -1, which VideoMemory drops or reads as 0.
  return (off >= 0 && off < kVideoSize) ? static_cast<std::ptrdiff_t>(off) : -1;
}

void put_cell(VideoMemory& video, Offset off, std::uint8_t ch, std::uint8_t attr) {
  video.set_byte(as_index(off), ch);
  if (off + 1 >= 0) video.set_byte(as_index(off + 1), attr);
}

// count cells of one character from offset start onward.
void put_run(VideoMemory& video, Offset start, Offset count, std::uint8_t ch, std::uint8_t attr) {
  IndexRange range = inside_video(start, count, 2);
  for (Offset i = range.first; i < range.last; ++i) put_cell(video, start + 2 * i, ch, attr);
}

struct FrameChars {
  std::uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

FrameChars frame_chars(int style) {
  switch (style) {
    case 1:
      return {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
    case 2:
      return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
    case 3:
      return {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3};
    case 4:
      return {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA};
    default: {
      auto ch = static_cast<std::uint8_t>(style & 0xFF);
      return {ch, ch, ch, ch, ch, ch};
    }
  }
}

// The dissolve order: the ten cells the reveal is known to begin with, then
// every other cell in an order shuffled by a fixed linear congruential
// generator, so that the table is the same on every build.
constexpr std::array<std::uint16_t, 10> kDissolveStart = {3098, 56,   3042, 3846, 3484,
                                                          224,  2098, 1874, 1192, 2490};

constexpr std::array<std::uint16_t, 2000> make_dissolve_order() {
  std::array<bool, 2000> taken{};
  std::array<std::uint16_t, 2000> order{};
  std::size_t n = 0;
  for (std::uint16_t off : kDissolveStart) {
    order[n++] = off;
    taken[off / 2] = true;
  }
  std::size_t rest_begin = n;
  for (std::uint16_t cell = 0; cell < 2000; ++cell)
    if (!taken[cell]) order[n++] = static_cast<std::uint16_t>(cell * 2);
  std::uint32_t seed = 0x5EED1991u;
  for (std::size_t i = order.size() - 1; i > rest_begin; --i) {
    seed = seed * 1664525u + 1013904223u;
    std::size_t j = rest_begin + (seed >> 8) % (i - rest_begin + 1);
    std::uint16_t t = order[i];
    order[i] = order[j];
    order[j] = t;
  }
  return order;
}

constexpr std::array<std::uint16_t, 2000> kDissolveOrder = make_dissolve_order();

constexpr bool is_cell_permutation(const std::array<std::uint16_t, 2000>& order) {
  std::array<bool, 2000> seen{};
  for (std::uint16_t off : order) {
    if (off % 2 != 0 || off >= 4000 || seen[off / 2]) return false;
    seen[off / 2] = true;
  }
  return true;
}
static_assert(is_cell_permutation(kDissolveOrder));
static_assert(kDissolveOrder[0] == 3098 && kDissolveOrder[9] == 2490);

// The BIOS EGA information call answers on this platform as a VGA does.
constexpr bool kEgaOrBetterPresent = true;
constexpr int kVgaRows = 25;

}  // namespace

Screen::Screen(VideoMemory& video, bool monochrome_display)
    : video_(video), monochrome_display_(monochrome_display) {}

// --- fast-write group ---

void Screen::write_text(std::string_view text, int page, int row, int col, std::uint8_t attr) {
  if (!valid_page(page) || text.empty()) return;
  Offset start = cell_offset(page, row, col);
  IndexRange range = inside_video(start, static_cast<Offset>(text.size()), 2);
  if (range.first >= range.last) return;
  // The range holds only cells whose character byte is in video memory.
  video_.put_text(static_cast<std::size_t>(start + 2 * range.first), text.data() + range.first,
                  static_cast<std::size_t>(range.last - range.first), attr);
}

void Screen::paint_attributes(int page, int row, int col, std::uint8_t attr, int count) {
  if (!valid_page(page)) return;
  Offset start = cell_offset(page, row, col) + 1;
  IndexRange range = inside_video(start, count, 2);
  for (Offset i = range.first; i < range.last; ++i) video_.set_byte(as_index(start + 2 * i), attr);
}

void Screen::draw_box(std::uint8_t fill_attr, int style, std::uint8_t attr, int page, int row1,
                      int col1, int row2, int col2) {
  if (!valid_page(page)) return;
  if (row1 >= row2) std::swap(row1, row2);
  if (col1 >= col2) std::swap(col1, col2);
  if (static_cast<Offset>(col2) - col1 + 1 > kMaxRectangleCells) return;
  const FrameChars fc = frame_chars(style);
  const Offset inner_width = static_cast<Offset>(col2) - col1 - 1;

  auto horizontal_line = [&](int row, std::uint8_t left, std::uint8_t right) {
    put_cell(video_, cell_offset(page, row, col1), left, attr);
    if (col2 > col1) {
      put_run(video_, cell_offset(page, row, static_cast<long long>(col1) + 1), inner_width,
              fc.horizontal, attr);
      put_cell(video_, cell_offset(page, row, col2), right, attr);
    }
  };

  horizontal_line(row1, fc.top_left, fc.top_right);

  // Only the rows whose span col1..col2 can touch video memory are visited.
  const Offset side_rows = static_cast<Offset>(row2) - row1 - 1;
  const Offset first_side = cell_offset(page, static_cast<long long>(row1) + 1, col1);
  const Offset span_bytes = (static_cast<Offset>(col2) - col1) * 2;
  const IndexRange rows = rows_touching_video(first_side, span_bytes, side_rows);
  for (Offset i = rows.first; i < rows.last; ++i) {
    long long row = static_cast<long long>(row1) + 1 + i;
    put_cell(video_, cell_offset(page, row, col1), fc.vertical, attr);
    if (col2 > col1) {
      if (fill_attr != 0)
        put_run(video_, cell_offset(page, row, static_cast<long long>(col1) + 1), inner_width, ' ',
                fill_attr);
      put_cell(video_, cell_offset(page, row, col2), fc.vertical, attr);
    }
  }

  if (row2 > row1) horizontal_line(row2, fc.bottom_left, fc.bottom_right);
}

namespace {

// Visits the cells of a saved rectangle of page 0 in the buffer's order (row
// after row, packed): visit(k, offset) with k the buffer index and offset the
// byte offset of the cell on a screen of `columns` columns. A rectangle with
// no cells, or more than the whole video memory holds, visits nothing. The
// visit returns false to stop early.
template <typename Visit>
void rectangle_cells(int columns, int top, int left, int bottom, int right, Visit visit) {
  const Offset height = static_cast<Offset>(bottom) - top + 1;
  const Offset width = static_cast<Offset>(right) - left + 1;
  if (height <= 0 || width <= 0 || height > kMaxRectangleCells ||
      width > kMaxRectangleCells / height)
    return;
  const Offset row_stride = static_cast<Offset>(columns) * 2;
  Offset row_start =
      (static_cast<Offset>(top) - 1) * row_stride + (static_cast<Offset>(left) - 1) * 2;
  std::size_t k = 0;
  for (Offset r = 0; r < height; ++r, row_start += row_stride) {
    for (Offset c = 0; c < width; ++c, ++k) {
      if (!visit(k, row_start + 2 * c)) return;
    }
  }
}

}  // namespace

void Screen::save_rectangle(int columns, int top, int left, int bottom, int right,
                            std::vector<std::uint16_t>& buffer) {
  rectangle_cells(columns, top, left, bottom, right, [&](std::size_t k, Offset off) {
    if (buffer.size() <= k) buffer.resize(k + 1);
    const std::uint16_t ch = off >= 0 ? video_.byte(as_index(off)) : 0;
    const std::uint16_t at = off + 1 >= 0 ? video_.byte(as_index(off + 1)) : 0;
    buffer[k] = static_cast<std::uint16_t>(ch | (at << 8));
    return true;
  });
}

void Screen::restore_rectangle(int columns, int top, int left, int bottom, int right,
                               const std::vector<std::uint16_t>& buffer) {
  rectangle_cells(columns, top, left, bottom, right, [&](std::size_t k, Offset off) {
    if (k >= buffer.size()) return false;
    put_cell(video_, off, static_cast<std::uint8_t>(buffer[k] & 0xFF),
             static_cast<std::uint8_t>(buffer[k] >> 8));
    return true;
  });
}

// --- image group ---

void Screen::detect_image_group() {
  screen_columns_ = VideoMemory::kColumns;
  if (!monochrome_display_ && kEgaOrBetterPresent) screen_rows_ = kVgaRows;
  image_group_detected_ = true;
  if (screen_rows_ == 0) screen_rows_ = VideoMemory::kRows;
}

void Screen::set_image_target(VideoMemory* buffer) {
  image_group_detected_ = false;
  screen_rows_ = 0;
  screen_columns_ = 0;
  detect_image_group();
  image_buffer_ = buffer;
}

VideoMemory& Screen::image_target() {
  if (!image_group_detected_) detect_image_group();
  return image_buffer_ != nullptr ? *image_buffer_ : video_;
}

void Screen::use_mono_images() { mono_images_ = true; }

SysInfo Screen::system_info() {
  if (!image_group_detected_) detect_image_group();
  // Nothing waits for a retrace here: the delay count of a fast machine.
  return {1000};
}

void Screen::dissolve(const VideoMemory& buffer, int delay_count,
                      const std::function<void(int)>& pace) {
  VideoMemory& target = image_target();
  // The order table covers one 80 x 25 page; a taller screen dissolves its
  // first 25 rows only.
  const long long cells = std::min<long long>(
      static_cast<long long>(screen_columns_) * screen_rows_, kDissolveOrder.size());
  for (long long i = 0; i < cells; ++i) {
    const std::uint16_t off = kDissolveOrder[static_cast<std::size_t>(i)];
    const std::uint8_t ch = buffer.byte(off);
    const std::uint8_t at = buffer.byte(off + 1);
    if (ch != 0 || at != 0) {
      target.set_byte(off, ch);
      target.set_byte(off + 1, at);
    }
    if (i + 1 < cells && delay_count > 0 && pace) pace(delay_count);
  }
}

// --- stand-alone ---

Cell Screen::read_cell(int row, int col) const {
  // The presenter always shows page 0, so that is the active display page.
  const Offset off = cell_offset(0, row, col);
  Cell cell;
  cell.character = off >= 0 ? video_.byte(as_index(off)) : 0;
  cell.attribute = off + 1 >= 0 ? video_.byte(as_index(off + 1)) : 0;
  return cell;
}

void Screen::clear_rectangle(int row1, int col1, int row2, int col2, std::uint8_t char_code,
                             std::uint8_t attr) {
  const Offset width = static_cast<Offset>(col2) - col1 + 1;
  const Offset height = static_cast<Offset>(row2) - row1 + 1;
  if (width <= 0 || height <= 0 || width > kMaxRectangleCells) return;
  // The same cells a write_text of width copies of char_code on each row would
  // write, without building a string as long as the width.
  const Offset first_row = cell_offset(0, row1, col1);
  const IndexRange rows = rows_touching_video(first_row, (width - 1) * 2, height);
  for (Offset i = rows.first; i < rows.last; ++i)
    put_run(video_, first_row + i * kRowBytes, width, char_code, attr);
}

CursorShapes Screen::initial_cursor_shapes() const {
  if (monochrome_display_) return {false, 11, 13, 7, 13};
  return {true, 6, 7, 4, 7};
}

std::uint8_t colour_attribute(int fg, int bg) {
  // Unsigned arithmetic: out-of-range colour numbers wrap into the byte
  // instead of overflowing.
  const unsigned background = static_cast<unsigned>(bg) * 16u;
  if (fg >= 16)
    return static_cast<std::uint8_t>(static_cast<unsigned>(fg) - 16u + background + 128u);
  return static_cast<std::uint8_t>(static_cast<unsigned>(fg) + background);
}

std::span<const std::uint16_t, 2000> dissolve_order() { return kDissolveOrder; }

}  // namespace varnel
