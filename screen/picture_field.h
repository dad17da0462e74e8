#pragma once
// write_picture: a number laid out by its picture mask, written to the screen.

#include <cstdint>
#include <string_view>

#include "screen/screen.h"
#include "text/picture.h"

namespace varnel {

// The field format_picture lays out, written at (row, col) of page in attr; the
// result code of the layout (nothing is written on failure).
int write_picture(Screen& screen, int page, int row, int col, std::uint8_t attr, char fill,
                  std::string_view number, std::string_view mask);

}  // namespace varnel
