#include "console/picture.h"

#include <algorithm>
#include <optional>

namespace varnel {
namespace {

constexpr std::size_t kMaxPictureText = 20;

// More decimals than this make no number text the program could show; the
// cap keeps a wild argument from growing the text without bound.
constexpr int kMaxRoundDecimals = 255;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// What the mask asks for.
struct MaskPlan {
  std::size_t size = 0;
  std::optional<std::size_t> point;  // index of the last "."
  bool grouping = false;             // a "," anywhere
  bool leadingPlus = false;          // "+" first and nowhere else
  char trailingSign = 0;             // '-' or '+' when the mask ends in one
  bool floatingDollar = false;       // "$$" anywhere
  bool fixedDollar = false;          // a single "$" and no "$$"
};

MaskPlan plan_mask(std::string_view mask) {
  MaskPlan plan;
  plan.size = mask.size();
  if (auto p = mask.rfind('.'); p != std::string_view::npos) plan.point = p;
  plan.grouping = mask.find(',') != std::string_view::npos;
  if (mask.back() == '-' || mask.back() == '+') plan.trailingSign = mask.back();
  plan.leadingPlus =
      mask.front() == '+' && mask.rfind('+') == 0 && !(plan.trailingSign && mask.size() == 1);
  plan.floatingDollar = mask.find("$$") != std::string_view::npos;
  plan.fixedDollar = !plan.floatingDollar && mask.find('$') != std::string_view::npos;
  return plan;
}

// The field is filled right to left; when a character finds no position left
// the first position shows "%" and the layout stops.
class RightToLeft {
 public:
  RightToLeft(std::string& field, std::ptrdiff_t next) : field_(field), next_(next) {}
  bool put(char c) {
    if (overflowed_) return false;
    if (next_ < 0) {
      field_[0] = '%';
      overflowed_ = true;
      return false;
    }
    field_[static_cast<std::size_t>(next_--)] = c;
    return true;
  }
  bool overflowed() const { return overflowed_; }
  std::ptrdiff_t next() const { return next_; }

 private:
  std::string& field_;
  std::ptrdiff_t next_;
  bool overflowed_ = false;
};

std::string lay_out(char fill, std::string_view number, const MaskPlan& plan) {
  if (!number.empty() && number.back() == '\0') number.remove_suffix(1);
  if (!number.empty() && number.back() == '.') number.remove_suffix(1);
  const bool negative = number.find('-') != std::string_view::npos;
  const std::size_t numberPoint = std::min(number.find('.'), number.size());

  std::string field(plan.size, fill);
  std::size_t numberEnd = plan.size;  // one past the last position for the number
  if (plan.trailingSign) {
    --numberEnd;
    field[numberEnd] = negative ? '-' : (plan.trailingSign == '+' ? '+' : ' ');
  }

  std::size_t integerEnd = numberEnd;  // one past the last integer position
  if (plan.point && *plan.point < numberEnd) {
    integerEnd = *plan.point;
    field[*plan.point] = '.';
    std::size_t from = numberPoint + 1;
    for (std::size_t pos = *plan.point + 1; pos < numberEnd; ++pos) {
      if (from < number.size() && is_digit(number[from])) {
        field[pos] = number[from++];
      } else {
        from = number.size();  // the decimals end at the first non-digit
        field[pos] = '0';
      }
    }
  }

  RightToLeft out(field, static_cast<std::ptrdiff_t>(integerEnd) - 1);
  int placed = 0;
  for (std::size_t i = numberPoint; i > 0 && is_digit(number[i - 1]); --i) {
    if (placed > 0 && placed % 3 == 0 && plan.grouping && !out.put(',')) break;
    if (!out.put(number[i - 1])) break;
    ++placed;
  }
  if (placed == 0) out.put('0');
  if (plan.floatingDollar) out.put('$');
  if (negative && plan.trailingSign != '-' && plan.trailingSign != '+') {
    out.put('-');
  } else if (!negative && plan.leadingPlus) {
    out.put('+');
  }
  // Whatever is left of the number keeps the fill character already there,
  // except that a single "$" takes the first position when it is free.
  if (!out.overflowed() && plan.fixedDollar && out.next() >= 0) field[0] = '$';
  return field;
}

}  // namespace

void roundstr(std::string& text, int decimals) {
  // The number ends at a NUL when there is one; the NUL is kept after it.
  const std::size_t nul = text.find('\0');
  const bool hadNul = nul != std::string::npos;
  std::string number = text.substr(0, std::min(nul, text.size()));
  if (number.empty() || decimals <= 0) return;
  const auto keep = static_cast<std::size_t>(std::min(decimals, kMaxRoundDecimals));

  const std::size_t point = number.find('.');
  if (point == std::string::npos) {
    number += '.';
    number.append(keep, '0');
  } else if (number.size() - point - 1 <= keep) {
    number.append(keep - (number.size() - point - 1), '0');
  } else {
    const char roundingDigit = number[point + 1 + keep];
    number.resize(point + 1 + keep);
    if (roundingDigit >= '5') {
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
  text = std::move(number);
  if (hadNul) text += '\0';
}

int picformat(char fill, std::string_view number, std::string_view mask, std::string& out) {
  if (number.empty() || number.size() > kMaxPictureText) return kPictureBadNumber;
  if (mask.empty() || mask.size() > kMaxPictureText) return kPictureBadMask;
  out = lay_out(fill, number, plan_mask(mask));
  return kPictureOk;
}

int picwrite(Screen& screen, int page, int row, int col, std::uint8_t attr, char fill,
             std::string_view number, std::string_view mask) {
  std::string field;
  const int result = picformat(fill, number, mask, field);
  if (result == kPictureOk) screen.fastwrite(field, page, row, col, attr);
  return result;
}

}  // namespace varnel
