#pragma once
// picwrite: a number laid out by its picture mask, written to the screen.

#include <cstdint>
#include <string_view>

#include "screen/screen.h"
#include "text/picture.h"

namespace varnel {

// The field picformat lays out, written at (row, col) of page in attr; the
// result code of the layout (nothing is written on failure).
int picwrite(Screen& screen, int page, int row, int col, std::uint8_t attr, char fill,
             std::string_view number, std::string_view mask);

}  // namespace varnel
