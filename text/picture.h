#pragma once
// Picture formatting of numbers: round_number_text, format_picture (and picture_field,
// which screen/picture_field.h writes to the screen).

#include <cstddef>
#include <string>
#include <string_view>

namespace varnel {

// Rounds the number text in place to `decimals` decimals, half away from
// zero on the decimal digits (" 12.345" -> " 12.35", " 9.95" -> " 10.0").
// The issues call this `roundstr`.
void round_number_text(std::string& text, int decimals);

// Result codes of the picture layout.
enum PictureResult : int { kPictureOk = 0, kPictureBadNumber = 1, kPictureBadMask = 2 };

// Lays the number text out in the field the mask describes. On success out
// holds exactly mask.size() characters and the result is 0; on failure out is
// left as it was.
// The issues call this `picformat`.
int format_picture(char fill, std::string_view number, std::string_view mask, std::string& out);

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
int picture_field(char fill, std::string_view number, std::string_view mask,
                  PictureField& field);

}  // namespace varnel
