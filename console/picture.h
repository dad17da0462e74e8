#pragma once
// Picture formatting of numbers: roundstr, picformat, picwrite.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace varnel {

// Rounds the number text in place to `decimals` decimals, half away from
// zero on the decimal digits (" 12.345" -> " 12.35", " 9.95" -> " 10.0").
void roundstr(std::string& text, int decimals);

// Result codes of the picture layout.
enum PictureResult : int { kPictureOk = 0, kPictureBadNumber = 1, kPictureBadMask = 2 };

// Lays the number text out in the field the mask describes. On success out
// holds exactly mask.size() characters and the result is 0; on failure out is
// left as it was.
int picformat(char fill, std::string_view number, std::string_view mask, std::string& out);

// The same field written at (row, col) of page in attr.
int picwrite(Screen& screen, int page, int row, int col, std::uint8_t attr, char fill,
             std::string_view number, std::string_view mask);

}  // namespace varnel
