#include "text/picture.h"

#include <algorithm>

#include "text/words.h"

namespace varnel {
namespace {

// More decimals than this make no number text the program could show; the
// cap keeps a wild argument from growing the text without bound.
constexpr int kMaxRoundDecimals = 255;

using MaskPlan = PicturePlan;

MaskPlan plan_mask(std::string_view mask) { return plan_picture(mask); }

// A field of at most kMaxPictureText characters, laid out without touching
// the heap.
using Field = PictureField;

// The field is filled right to left; when a character finds no position left
// the first position shows "%" and the layout stops.
class RightToLeft {
 public:
  RightToLeft(char* field, std::ptrdiff_t next) : field_(field), next_(next) {}
  bool put(char c) {
    if (overflowed_) return false;
    if (next_ < 0) {
      field_[0] = '%';
      overflowed_ = true;
      return false;
    }
    field_[next_--] = c;
    return true;
  }
  bool overflowed() const { return overflowed_; }
  std::ptrdiff_t next() const { return next_; }

 private:
  char* field_;
  std::ptrdiff_t next_;
  bool overflowed_ = false;
};

void lay_out(char fill, std::string_view number, const MaskPlan& plan, Field& result) {
  if (!number.empty() && number.back() == '\0') number.remove_suffix(1);
  if (!number.empty() && number.back() == '.') number.remove_suffix(1);
  bool negative = false;
  std::size_t number_point = number.size();
  for (std::size_t i = 0; i < number.size(); ++i) {
    if (number[i] == '-') negative = true;
    if (number[i] == '.' && number_point == number.size()) number_point = i;
  }

  char* field = result.text;
  result.size = plan.size;
  std::fill(field, field + plan.size, fill);
  std::size_t number_end = plan.size;  // one past the last position for the number
  if (plan.trailing_sign) {
    --number_end;
    field[number_end] = negative ? '-' : (plan.trailing_sign == '+' ? '+' : ' ');
  }

  std::size_t integer_end = number_end;  // one past the last integer position
  if (plan.has_point && plan.point < number_end) {
    integer_end = plan.point;
    field[plan.point] = '.';
    std::size_t from = number_point + 1;
    for (std::size_t pos = plan.point + 1; pos < number_end; ++pos) {
      if (from < number.size() && is_digit(number[from])) {
        field[pos] = number[from++];
      } else {
        from = number.size();  // the decimals end at the first non-digit
        field[pos] = '0';
      }
    }
  }

  RightToLeft out(field, static_cast<std::ptrdiff_t>(integer_end) - 1);
  int placed = 0;
  for (std::size_t i = number_point; i > 0 && is_digit(number[i - 1]); --i) {
    if (placed > 0 && placed % 3 == 0 && plan.grouping && !out.put(',')) break;
    if (!out.put(number[i - 1])) break;
    ++placed;
  }
  if (placed == 0) out.put('0');
  if (plan.floating_dollar) out.put('$');
  if (negative && plan.trailing_sign != '-' && plan.trailing_sign != '+') {
    out.put('-');
  } else if (!negative && plan.leading_plus) {
    out.put('+');
  }
  // Whatever is left of the number keeps the fill character already there,
  // except that a single "$" takes the first position when it is free.
  if (!out.overflowed() && plan.fixed_dollar && out.next() >= 0) field[0] = '$';
}

// format_picture's checks and layout into a Field; plan is the mask's.
int format_planned(char fill, std::string_view number, std::string_view mask, const MaskPlan& plan,
                   Field& field) {
  if (number.empty() || number.size() > kMaxPictureText) return kPictureBadNumber;
  if (mask.empty() || mask.size() > kMaxPictureText) return kPictureBadMask;
  lay_out(fill, number, plan, field);
  return kPictureOk;
}

int format_field(char fill, std::string_view number, std::string_view mask, Field& field) {
  return format_planned(fill, number, mask, plan_mask(mask), field);
}

// round_number_text on a number text that holds no NUL (and is not empty).
void round_number(std::string& number, int decimals) {
  const auto keep = static_cast<std::size_t>(std::min(decimals, kMaxRoundDecimals));

  const std::size_t point = number.find('.');
  if (point == std::string::npos) {
    number += '.';
    number.append(keep, '0');
  } else if (number.size() - point - 1 <= keep) {
    number.append(keep - (number.size() - point - 1), '0');
  } else {
    const char rounding_digit = number[point + 1 + keep];
    number.resize(point + 1 + keep);
    if (rounding_digit >= '5') {
      // Carry from the last kept digit leftwards, stepping over the point.
      std::ptrdiff_t i = static_cast<std::ptrdiff_t>(number.size()) - 1;
      bool carry = true;
      for (; i >= 0 && carry; --i) {
        char& c = number[static_cast<std::size_t>(i)];
        if (c == '.') continue;
        if (!is_digit(c)) break;
        if (c == '9') {
          c = '0';
        } else {
          ++c;
          carry = false;
        }
      }
      if (carry) {
        // i + 1 is where the digits begin; i is the character before them.
        if (i >= 0 && number[static_cast<std::size_t>(i)] == ' ')
          number[static_cast<std::size_t>(i)] = '1';
        else
          number.insert(static_cast<std::size_t>(i + 1), 1, '1');
      }
    }
  }
}

}  // namespace

void round_number_text(std::string& text, int decimals) {
  if (decimals <= 0) return;
  // The number ends at a NUL when there is one; the NUL is kept after it.
  const std::size_t nul = text.find('\0');
  if (nul == std::string::npos) {
    if (!text.empty()) round_number(text, decimals);
    return;
  }
  if (nul == 0) return;
  std::string number = text.substr(0, nul);
  round_number(number, decimals);
  text = std::move(number);
  text += '\0';
}

int format_picture(char fill, std::string_view number, std::string_view mask, std::string& out) {
  Field field;
  const int result = format_field(fill, number, mask, field);
  if (result == kPictureOk) out.assign(field.view());
  return result;
}

int format_picture(char fill, std::string_view number, const FixedPicture& mask, std::string& out) {
  Field field;
  const int result = format_planned(fill, number, mask.mask(), mask.plan(), field);
  if (result == kPictureOk) out.assign(field.view());
  return result;
}

int picture_field(char fill, std::string_view number, std::string_view mask, PictureField& field) {
  return format_field(fill, number, mask, field);
}

int picture_field(char fill, std::string_view number, const FixedPicture& mask,
                  PictureField& field) {
  return format_planned(fill, number, mask.mask(), mask.plan(), field);
}

}  // namespace varnel
