#pragma once
// Picture formatting of numbers: round_number_text, format_picture (and picture_field,
// which screen/picture_field.h writes to the screen).

#include <cstddef>
#include <string>
#include <string_view>

namespace varnel {

// Rounds the number text in place to `decimals` decimals, half away from
// zero on the decimal digits (" 12.345" -> " 12.35", " 9.95" -> " 10.0").
void round_number_text(std::string& text, int decimals);

// Result codes of the picture layout.
enum PictureResult : int { kPictureOk = 0, kPictureBadNumber = 1, kPictureBadMask = 2 };

// Lays the number text out in the field the mask describes. On success out
// holds exactly mask.size() characters and the result is 0; on failure out is
// left as it was.
int format_picture(char fill, std::string_view number, std::string_view mask, std::string& out);

// What a mask asks for, read in one pass over it.
struct PicturePlan {
  std::size_t size = 0;
  std::size_t point = 0;  // index of the last "." when has_point
  bool has_point = false;
  bool grouping = false;         // a "," anywhere
  bool leading_plus = false;     // "+" first and nowhere else
  char trailing_sign = 0;        // '-' or '+' when the mask ends in one
  bool floating_dollar = false;  // "$$" anywhere
  bool fixed_dollar = false;     // a single "$" and no "$$"
};

constexpr PicturePlan plan_picture(std::string_view mask) {
  PicturePlan plan;
  plan.size = mask.size();
  if (mask.empty()) return plan;
  bool any_dollar = false;
  bool plus_after_first = false;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    if (c == '.') {
      plan.point = i;
      plan.has_point = true;
    }
    if (c == ',') plan.grouping = true;
    if (c == '+' && i > 0) plus_after_first = true;
    if (c == '$') {
      if (i > 0 && mask[i - 1] == '$') plan.floating_dollar = true;
      any_dollar = true;
    }
  }
  if (mask.back() == '-' || mask.back() == '+') plan.trailing_sign = mask.back();
  plan.leading_plus =
      mask.front() == '+' && !plus_after_first && !(plan.trailing_sign && mask.size() == 1);
  plan.fixed_dollar = !plan.floating_dollar && any_dollar;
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

// format_picture with a fixed mask: the same field and result.
int format_picture(char fill, std::string_view number, const FixedPicture& mask, std::string& out);

// Neither a number nor a mask is longer than this.
inline constexpr std::size_t kMaxPictureText = 20;

// A laid-out field, held without allocating.
struct PictureField {
  char text[kMaxPictureText];
  std::size_t size = 0;

  std::string_view view() const { return {text, size}; }
};

// format_picture into a PictureField (same result codes; on failure field is
// left as it was).
int picture_field(char fill, std::string_view number, std::string_view mask, PictureField& field);
int picture_field(char fill, std::string_view number, const FixedPicture& mask,
                  PictureField& field);

}  // namespace varnel
