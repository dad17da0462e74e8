/*
 * Lays a number out by its mask in a local field, writes that only on success, and returns the
 * layout's code.
 */
#include "screen/picture_field.h"

namespace varnel {

int write_picture(Screen& screen, int page, int row, int col, std::uint8_t attr, char fill,
                  std::string_view number, std::string_view mask) {
  PictureField field;
  const int result = picture_field(fill, number, mask, field);
  if (result == kPictureOk) screen.write_text(field.view(), page, row, col, attr);
  return result;
}

}  // namespace varnel
