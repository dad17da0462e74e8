/*
 * Decodes an image record and copies its cells into the screen's image memory; when decoding fails
 * it returns false with no cell written.
 */
#include "console/image.h"

namespace varnel {

bool drawimage(Screen& screen, std::span<const std::uint8_t> record, int row, int col) {
  // image_target() runs the image group's adapter detection when it is due.
  VideoMemory& target = screen.image_target();
  const bool mono = screen.mono_images();

  ImageDecodeResult decoded = decode_image(record);
  if (!decoded.ok) return false;
  const ImageCells& image = decoded.image;

  // Zero for row or col selects the image's own position, separately for each.
  const long top = row != 0 ? row : image.row;
  const long left = col != 0 ? col : image.col;
  constexpr long kPageCells = static_cast<long>(VideoMemory::kColumns) * VideoMemory::kRows;
  // Rows and columns count from 1, so row 1, column 1 is cell 0.
  const long first = (top - 1) * VideoMemory::kColumns + (left - 1);

  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const long cell = first + static_cast<long>(y) * VideoMemory::kColumns + x;
      // Cells off the page are skipped one by one, so the rest is still drawn.
      if (cell < 0 || cell >= kPageCells) continue;
      const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
      const std::uint8_t attr = mono ? mono_attribute(image.attributes[i]) : image.attributes[i];
      const auto offset = static_cast<std::ptrdiff_t>(cell) * 2;
      target.set_byte(offset, image.characters[i]);
      target.set_byte(offset + 1, attr);
    }
  }
  return true;
}

}  // namespace varnel
