#pragma once
// draw_image: puts a stored image record on the screen (or on the off-screen
// buffer the image group points at), and the attribute mapping used for
// monochrome displays. The record format itself is in screen/image_record.h.

#include <cstdint>
#include <span>

#include "screen/image_record.h"
#include "screen/screen.h"

namespace varnel {

// Monochrome form of an attribute: a light grey background (bits 4-6 all
// set) becomes black on light grey, anything else light grey on black;
// intensity and blink are kept either way.
constexpr std::uint8_t mono_attribute(std::uint8_t attr) {
  return (attr & 0x70) == 0x70 ? static_cast<std::uint8_t>((attr & 0xF8) | 0x70)
                               : static_cast<std::uint8_t>((attr | 0x07) & 0x8F);
}

// Draws the record with its top-left corner at (row, col); a row or col of 0
// takes the stored one, each separately. Image rows are laid 80 cells apart
// on page 0 of Screen::image_target(), so a row that runs past column 80
// goes on into the next screen row, as on the adapter; cells that would fall
// outside the 80 x 25 page are dropped. The cursor does not move. Returns
// false, drawing nothing, when the record does not decode.
bool draw_image(Screen& screen, std::span<const std::uint8_t> record, int row, int col);

}  // namespace varnel
