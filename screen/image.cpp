#include "screen/image.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "screen/image_catalogue.h"

namespace varnel {
namespace {

constexpr long kPageCells = static_cast<long>(VideoMemory::kColumns) * VideoMemory::kRows;

// An image laid out as the screen holds it, a character byte then an
// attribute byte per cell, row after row, in colour and in its monochrome
// form, so that drawing is a copy of each row.
struct PreparedImage {
  std::span<const std::uint8_t> record;
  int row = 1;
  int col = 1;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> colour_cells;
  std::vector<std::uint8_t> mono_cells;
};

PreparedImage prepare(std::span<const std::uint8_t> record, const ImageCells& image) {
  PreparedImage prepared;
  prepared.record = record;
  prepared.row = image.row;
  prepared.col = image.col;
  prepared.width = image.width;
  prepared.height = image.height;
  const std::size_t cells = image.characters.size();
  prepared.colour_cells.resize(cells * 2);
  prepared.mono_cells.resize(cells * 2);
  for (std::size_t i = 0; i < cells; ++i) {
    prepared.colour_cells[2 * i] = prepared.mono_cells[2 * i] = image.characters[i];
    prepared.colour_cells[2 * i + 1] = image.attributes[i];
    prepared.mono_cells[2 * i + 1] = mono_attribute(image.attributes[i]);
  }
  return prepared;
}

// The stored images are drawn again and again (the results frame and its
// bottom line on every date of a range), so each is decoded once, on first
// use, and kept.
const std::vector<PreparedImage>& prepared_catalogue() {
  static const std::vector<PreparedImage> images = [] {
    std::vector<PreparedImage> out;
    for (const CatalogueImage& entry : image_catalogue()) {
      ImageDecodeResult decoded = decode_image(entry.record);
      if (decoded.ok) out.push_back(prepare(entry.record, decoded.image));
    }
    return out;
  }();
  return images;
}

// The prepared form of exactly this record (the same bytes at the same
// place, all of them), or nullptr for a record of no catalogue entry.
const PreparedImage* find_prepared(std::span<const std::uint8_t> record) {
  for (const PreparedImage& image : prepared_catalogue()) {
    if (image.record.data() == record.data() && image.record.size() == record.size()) {
      return &image;
    }
  }
  return nullptr;
}

void draw_prepared(VideoMemory& target, const PreparedImage& image, bool mono, int row, int col) {
  const long top = row != 0 ? row : image.row;
  const long left = col != 0 ? col : image.col;
  const long first = (top - 1) * VideoMemory::kColumns + (left - 1);
  const std::uint8_t* cells = mono ? image.mono_cells.data() : image.colour_cells.data();
  // Taken only when a cell lands, so that a draw wholly off the page changes
  // nothing, not even the video memory's generation.
  std::uint8_t* page = nullptr;
  for (int y = 0; y < image.height; ++y) {
    const long row_first = first + static_cast<long>(y) * VideoMemory::kColumns;
    const long from = std::max(row_first, 0L);
    const long to = std::min(row_first + image.width, kPageCells);
    if (from >= to) continue;
    if (page == nullptr) page = target.data();
    const std::size_t source = static_cast<std::size_t>(y) * image.width + (from - row_first);
    std::memcpy(page + from * 2, cells + source * 2, static_cast<std::size_t>(to - from) * 2);
  }
}

}  // namespace

bool draw_image(Screen& screen, std::span<const std::uint8_t> record, int row, int col) {
  // image_target() runs the image group's adapter detection when it is due.
  VideoMemory& target = screen.image_target();
  const bool mono = screen.mono_images();

  if (const PreparedImage* prepared = find_prepared(record)) {
    draw_prepared(target, *prepared, mono, row, col);
    return true;
  }
  ImageDecodeResult decoded = decode_image(record);
  if (!decoded.ok) return false;
  draw_prepared(target, prepare(record, decoded.image), mono, row, col);
  return true;
}

}  // namespace varnel
