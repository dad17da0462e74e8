/*
 * Checks the layout of numbers as text against tables of exact expected strings. Rounding edits a
 * number's text in place; picture layout passes such a text through a mask, fills the caller's
 * string with the field and returns a result code. The same fields are then checked as characters
 * and attributes in video memory. A mask read at compile time must give the same field and code as
 * one read on each call. Number texts often start with a space or a minus sign, and that column
 * counts in the expected widths.
 */
#include "text/picture.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/picture_field.h"

namespace varnel {
namespace {

using namespace std::string_literals;

// Leading spaces are part of the expected text, so a change of width fails as surely as a wrong
// digit.
struct RoundCase {
  std::string text;
  int decimals;
  std::string rounded;
};

// A carry out of the top digit takes a leading space when there is one: " 9.95" becomes "10.0",
// while "-9.95" has none to give up and grows to "-10.0". Missing decimals are filled with zeros,
// so " 1.5" to 3 gives " 1.500". An empty text or a negative count leaves the text as it was.
TEST(Roundstr, RoundsHalfAwayFromZeroOnTheDigits) {
  const RoundCase cases[] = {
      {" 12.345", 2, " 12.35"},
      {" 9.95", 1, "10.0"},
      {"-9.95", 1, "-10.0"},
      {" 12", 2, " 12.00"},
      {" 12.344", 2, " 12.34"},
      {" 1.5", 3, " 1.500"},
      {" 12.", 2, " 12.00"},
      {" .95", 1, "1.0"},
      {".95", 1, "1.0"},
      {"-.96", 1, "-1.0"},
      {" 99.99", 1, "100.0"},
      {"  9.95", 1, " 10.0"},
      {" 0.049", 1, " 0.0"},
      {" 3.14159", 4, " 3.1416"},
      {" 7.25", 1, " 7.3"},
      {" 7", 0, " 7"},
      {"", 2, ""},
      {" 7.5", -3, " 7.5"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    round_number_text(text, c.decimals);
    EXPECT_EQ(text, c.rounded) << "'" << c.text << "' to " << c.decimals;
  }
}

// The number ends at the first NUL. What follows is dropped but the NUL itself stays, and added
// zeros go in before it. A text that starts with a NUL has no digits to round and is left whole,
// tail included.
TEST(Roundstr, KeepsATrailingNulAndIgnoresWhatFollowsIt) {
  std::string text = " 12.345\0xyz"s;
  round_number_text(text, 2);
  EXPECT_EQ(text, " 12.35\0"s);
  text = " 12\0"s;
  round_number_text(text, 1);
  EXPECT_EQ(text, " 12.0\0"s);
  text = "\0 5.5"s;
  round_number_text(text, 1);
  EXPECT_EQ(text, "\0 5.5"s);
}

TEST(Roundstr, WildDecimalCountsStayBounded) {
  std::string text = " 1";
  round_number_text(text, 1 << 30);
  // The space, the 1 and the point make 3 characters, followed by at most 255 decimals, so a count
  // of 1 << 30 cannot grow the string without bound.
  EXPECT_EQ(text.size(), 3u + 255u);
  EXPECT_EQ(text.substr(0, 4), " 1.0");
}

struct PictureCase {
  char fill;
  std::string number;
  std::string mask;
  std::string field;
};

// Decimals beyond the mask are cut, not rounded: " 3.14159" through "###.#" gives "  3.1". A
// number too wide keeps its low digits behind a % in the first place, so " 1234.5" gives "%34.5";
// a minus needs a place too, so "-12" through "##" gives "%2". One $ stays at the left edge unless
// a digit needs its place, while two float next to the number. Reading stops at a NUL or a stray
// letter, and decimals not reached become zeros.
TEST(Picformat, LaysNumbersOutThroughMasks) {
  const PictureCase cases[] = {
      {'0', " 5", "##", "05"},
      {'0', " 0", "##", "00"},
      {'0', " 123", "##", "%3"},
      {' ', " 12.25", "+##.##", "+12.25"},
      {' ', " 5.5", "+##.##", " +5.50"},
      {' ', "-5.5", "+##.##", " -5.50"},
      {' ', " 0", "+##.##", " +0.00"},
      {' ', " 3.14159", "###.#", "  3.1"},
      {' ', " 1234.5", "###.#", "%34.5"},
      {' ', " 2448000.5", "#,###,###", "2,448,000"},
      {' ', " 999", "#,###,###", "      999"},
      {'*', " 12345", "#,###,###", "***12,345"},
      {' ', " 1234", "#,##", "%234"},
      {' ', "-.5", "##.#", "-0.5"},
      {' ', " .25", "##.#", " 0.2"},
      {' ', " 7.5", "##.#-", " 7.5 "},
      {' ', "-7.5", "##.#-", " 7.5-"},
      {' ', " 7.5", "##.#+", " 7.5+"},
      {' ', "-5.5", "##.#+", " 5.5-"},
      {' ', " 5.5", "$$##.##", "  $5.50"},
      {' ', "-5.5", "$$##.##", " -$5.50"},
      {' ', " 5.5", "$##.##", "$ 5.50"},
      {' ', " 123.5", "$##.##", "123.50"},
      {' ', " 1234.5", "$##.##", "%34.50"},
      {' ', " 123", "+##", "%23"},
      {' ', "-12", "##", "%2"},
      {' ', " 5.", "##", " 5"},
      {' ', " 5\0"s, "###", "  5"},
      {' ', " 5.\0"s, "#.#", "5.0"},
      {' ', " 12", "#.##", "%.00"},
      {' ', " 117.47", "###", "117"},
      {' ', " 1.2x5", "#.###", "1.200"},
      {'0', " 7", "##.##-", "07.00 "},
      {' ', " .25", ".##", "%25"},
  };
  for (const auto& c : cases) {
    // Starting from a non-empty string shows that the field replaces the old content instead of
    // being appended to it.
    std::string out = "untouched";
    EXPECT_EQ(format_picture(c.fill, c.number, c.mask, out), kPictureOk)
        << c.number << " " << c.mask;
    EXPECT_EQ(out, c.field) << "'" << c.number << "' through " << c.mask;
  }
}

// Texts and masks may hold 1 to 20 characters. The number is checked first, so an empty number
// with an empty mask reports kPictureBadNumber.
TEST(Picformat, BadTextsAndMasksLeaveTheOutputAlone) {
  struct Case {
    std::string number, mask;
    int result;
  };
  const Case cases[] = {
      {"", "##", kPictureBadNumber},
      {std::string(21, '1'), "##", kPictureBadNumber},
      {"", "", kPictureBadNumber},
      {" 5", "", kPictureBadMask},
      {" 5", std::string(21, '#'), kPictureBadMask},
  };
  for (const auto& c : cases) {
    std::string out = "untouched";
    EXPECT_EQ(format_picture(' ', c.number, c.mask, out), c.result) << c.number << "|" << c.mask;
    EXPECT_EQ(out, "untouched");
  }
  // The longest texts and masks are still laid out.
  std::string out;
  EXPECT_EQ(format_picture(' ', std::string(20, '9'), std::string(20, '#'), out), kPictureOk);
  EXPECT_EQ(out, std::string(20, '9'));
}

// These pairs have no agreed appearance, so only two rules are held: the call succeeds, and the
// field is exactly as long as its mask.
TEST(Picformat, OddMasksAndTextsNeverLeaveTheField) {
  const std::string masks[] = {"+",
                               "-",
                               ".",
                               "$",
                               "$$",
                               ",",
                               "+-",
                               "..",
                               "$$$$$$$$$$$$$$$$$$$$",
                               ",,,,,,,,,,,,,,,,,,,,",
                               "#.#.#",
                               "-##",
                               "##+#"};
  const std::string numbers[] = {
      "-", ".", " ", "\0"s, "--5", "1e5", "-1.5.5", "99999999999999999999", "\0\0"s};
  for (const auto& mask : masks)
    for (const auto& number : numbers) {
      std::string out;
      EXPECT_EQ(format_picture(' ', number, mask, out), kPictureOk);
      EXPECT_EQ(out.size(), mask.size()) << number << " " << mask;
    }
}

TEST(Picwrite, WritesTheFieldInVideoMemory) {
  VideoMemory video;
  Screen screen(video);
  // The field has six characters and a row has 80 columns, so starting at column 79 puts two on
  // row 12 and the other four on row 13.
  EXPECT_EQ(write_picture(screen, 0, 12, 79, 0x1E, ' ', " 5.5", "+##.##"), kPictureOk);
  std::string row12, row13;
  for (int c = 79; c <= 80; ++c) row12 += static_cast<char>(video.character(0, 12, c));
  for (int c = 1; c <= 4; ++c) row13 += static_cast<char>(video.character(0, 13, c));
  EXPECT_EQ(row12 + row13, " +5.50");
  EXPECT_EQ(video.attribute(0, 13, 4), 0x1E);
  // The cell just past the field keeps its old attribute, so the write ends with the sixth
  // character.
  EXPECT_EQ(video.attribute(0, 13, 5), 0x07);

  EXPECT_EQ(write_picture(screen, 1, 1, 1, 0x70, '0', " 7", "##"), kPictureOk);
  EXPECT_EQ(video.character(1, 1, 1), '0');
  EXPECT_EQ(video.character(1, 1, 2), '7');

  // An unchanged generation shows that nothing was written. Page 4 returns kPictureOk and still
  // draws nothing, so the result code alone does not tell that a field is on a page.
  const std::uint64_t before = video.generation();
  EXPECT_EQ(write_picture(screen, 0, 1, 1, 0x70, ' ', "", "##"), kPictureBadNumber);
  EXPECT_EQ(write_picture(screen, 0, 1, 1, 0x70, ' ', " 1", std::string(21, '#')), kPictureBadMask);
  EXPECT_EQ(write_picture(screen, 4, 1, 1, 0x70, ' ', " 1", "##"), kPictureOk);
  EXPECT_EQ(video.generation(), before);
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

// A mask read at compile time lays every number out as the same mask read
// on each call: the same field, the same result, failures included.
TEST(FixedPicture, LaysOutAsTheMaskReadOnEachCall) {
  // Being constexpr, the masks are read by the compiler. The loop pairs them with kTexts by index,
  // so both lists must keep the same order.
  static constexpr FixedPicture kMasks[] = {
      "##",     "###.#", "+##.##", "#,###,###",           "$$###", "$##", "###-",
      "##.##+", "+",     "-",      "####################"};
  constexpr std::string_view kTexts[] = {
      "##",     "###.#", "+##.##", "#,###,###",           "$$###", "$##", "###-",
      "##.##+", "+",     "-",      "####################"};
  // The empty text and the 21 nines are refused, which brings the failing path into the
  // comparison.
  const std::string numbers[] = {" 5", "-5.25",   " 1234567", "",          " .5",
                                 "-",  " 12.345", "-0",       " 99.99\0"s, std::string(21, '9')};
  for (std::size_t m = 0; m < std::size(kMasks); ++m) {
    EXPECT_EQ(kMasks[m].mask(), kTexts[m]);
    for (const std::string& number : numbers) {
      for (char fill : {' ', '0'}) {
        // Both strings start alike, so when a number is refused, a change made by just one of the
        // two calls shows up as a difference.
        std::string fixed = "before";
        std::string read = "before";
        EXPECT_EQ(format_picture(fill, number, kMasks[m], fixed),
                  format_picture(fill, number, kTexts[m], read))
            << kTexts[m] << " '" << number << "'";
        EXPECT_EQ(fixed, read) << kTexts[m] << " '" << number << "'";
      }
    }
  }
}

}  // namespace
}  // namespace varnel
