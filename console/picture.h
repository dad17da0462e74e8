#pragma once
// Picture formatting of numbers: roundstr, picformat, picwrite.

#include <cstddef>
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

// What a mask asks for, read in one pass over it.
struct PicturePlan {
  std::size_t size = 0;
  std::size_t point = 0;        // index of the last "." when hasPoint
  bool hasPoint = false;
  bool grouping = false;        // a "," anywhere
  bool leadingPlus = false;     // "+" first and nowhere else
  char trailingSign = 0;        // '-' or '+' when the mask ends in one
  bool floatingDollar = false;  // "$$" anywhere
  bool fixedDollar = false;     // a single "$" and no "$$"
};

constexpr PicturePlan plan_picture(std::string_view mask) {
  PicturePlan plan;
  plan.size = mask.size();
  if (mask.empty()) return plan;
  bool anyDollar = false;
  bool plusAfterFirst = false;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    if (c == '.') {
      plan.point = i;
      plan.hasPoint = true;
    }
    if (c == ',') plan.grouping = true;
    if (c == '+' && i > 0) plusAfterFirst = true;
    if (c == '$') {
      if (i > 0 && mask[i - 1] == '$') plan.floatingDollar = true;
      anyDollar = true;
    }
  }
  if (mask.back() == '-' || mask.back() == '+') plan.trailingSign = mask.back();
  plan.leadingPlus =
      mask.front() == '+' && !plusAfterFirst && !(plan.trailingSign && mask.size() == 1);
  plan.fixedDollar = !plan.floatingDollar && anyDollar;
  return plan;
}

// A mask written in the program, read at compile time: the layouts made for
// every date do not read their masks again.
class FixedPicture {
 public:
  consteval FixedPicture(const char* mask) : mask_(mask), plan_(plan_picture(mask_)) {}
  std::string_view mask() const { return mask_; }
  const PicturePlan& plan() const { return plan_; }

 private:
  std::string_view mask_;
  PicturePlan plan_;
};

// picformat with a fixed mask: the same field and result.
int picformat(char fill, std::string_view number, const FixedPicture& mask, std::string& out);

// The same field written at (row, col) of page in attr.
int picwrite(Screen& screen, int page, int row, int col, std::uint8_t attr, char fill,
             std::string_view number, std::string_view mask);

}  // namespace varnel
