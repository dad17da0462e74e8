// The image record codec, draw_image and the art-source reader.

#include "screen/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screen/image_art.h"
#include "screen/image_record.h"
#include "screen/screen.h"
#include "screen/video_memory.h"

namespace varnel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds one block: a method byte, a 16-bit data length with the low byte first, then the data.
// Four data bytes under method 0 give 00 04 00 and then the four. The length field limits the data
// to 65535 bytes.
Bytes block(std::uint8_t method, const Bytes& data) {
  Bytes b{method, static_cast<std::uint8_t>(data.size() & 0xFF),
          static_cast<std::uint8_t>(data.size() >> 8)};
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// A record at row 3 col 5 of width x height whose attribute block is a raw
// run of 07h, so that only the character block is under test.
Bytes record_with_chars(int width, int height, const Bytes& char_block) {
  // The five header bytes are row, column, width, height and a flag for the translation table, 0
  // here for no table. The character block follows, and the attribute block after it.
  Bytes r{3, 5, static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height), 0};
  r.insert(r.end(), char_block.begin(), char_block.end());
  Bytes attrs = block(0, Bytes(static_cast<std::size_t>(width) * height, 0x07));
  r.insert(r.end(), attrs.begin(), attrs.end());
  return r;
}

struct BlockCase {
  const char* what;
  Bytes block;
  Bytes values;  // what a 1 x values.size() image decodes to
};

// In method 1 a byte with its high bit set starts a run: 41 83 03 7F is a literal 41h, then 83h
// with count 3 for three times 03h, then 7Fh. In method 2 the first two data bytes name the
// escape, E1 and E2. With E2 = 0, E1 alone starts a run of count and value, so after 00 00 the
// bytes 00 03 DB give DBh three times. With E2 other than 0, both bytes must follow each other to
// start a run.
TEST(ImageDecoder, EveryMethodYieldsItsValues) {
  // clang-format off
  const BlockCase cases[] = {
      {"raw", block(0, {0x41, 0x80, 0xFF, 0x00}), {0x41, 0x80, 0xFF, 0x00}},
      {"high-bit literals and a run", block(1, {0x41, 0x83, 0x03, 0x7F}),
       {0x41, 0x03, 0x03, 0x03, 0x7F}},
      {"high-bit run of count 0 yields nothing", block(1, {0x41, 0x90, 0x00, 0x42}), {0x41, 0x42}},
      {"high-bit run of 80h is value 0", block(1, {0x80, 0x02}), {0x00, 0x00}},
      {"escape byte with E2 = 0", block(2, {0x00, 0x00, 0x41, 0x00, 0x03, 0xDB, 0x42}),
       {0x41, 0xDB, 0xDB, 0xDB, 0x42}},
      {"escape byte run of count 0", block(2, {0x00, 0x00, 0x41, 0x00, 0x00, 0xDB, 0x42}),
       {0x41, 0x42}},
      {"escape byte other than 0", block(2, {0xFE, 0x00, 0xC4, 0xFE, 0x02, 0xFE}),
       {0xC4, 0xFE, 0xFE}},
      {"escape pair", block(2, {0x1B, 0x5B, 0x1B, 0x5B, 0x03, 0xCD, 0x41}),
       {0xCD, 0xCD, 0xCD, 0x41}},
      {"E1 without E2 is a value", block(2, {0x1B, 0x5B, 0x1B, 0x41, 0x1B}), {0x1B, 0x41, 0x1B}},
      {"escape pair run of count 0", block(2, {0x1B, 0x5B, 0x41, 0x1B, 0x5B, 0x00, 0x99, 0x42}),
       {0x41, 0x42}},
  };
  // clang-format on
  for (const BlockCase& c : cases) {
    const int width = static_cast<int>(c.values.size());
    ImageDecodeResult r = decode_image(record_with_chars(width, 1, c.block));
    ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
    EXPECT_EQ(r.image.characters, c.values) << c.what;
    EXPECT_EQ(r.image.row, 3);
    EXPECT_EQ(r.image.col, 5);
  }
}

struct BadCase {
  const char* what;
  Bytes record;
};

// Each record must come back with ok false and an error text. A block has to yield exactly its two
// cells from complete runs, and nothing may follow the attribute block.
TEST(ImageDecoder, RefusesRecordsThatDoNotYieldTheirCells) {
  const Bytes raw_attrs = block(0, {7, 7});
  // A 2 x 1 record around the given character block. Its attribute block is well formed, so the
  // character block alone decides the result.
  auto two_cells = [&](const Bytes& char_block) {
    Bytes r{1, 1, 2, 1, 0};
    r.insert(r.end(), char_block.begin(), char_block.end());
    r.insert(r.end(), raw_attrs.begin(), raw_attrs.end());
    return r;
  };
  Bytes trailing = two_cells(block(0, {0x41, 0x42}));
  trailing.push_back(0);
  // clang-format off
  const BadCase cases[] = {
      {"too few raw values", two_cells(block(0, {0x41}))},
      {"too many raw values", two_cells(block(0, {0x41, 0x42, 0x43}))},
      {"high-bit run overflows", two_cells(block(1, {0x41, 0x82, 0x02}))},
      {"high-bit run without its count", two_cells(block(1, {0x41, 0x82}))},
      {"escape run overflows", two_cells(block(2, {0x00, 0x00, 0x00, 0x03, 0x41}))},
      {"escape run cut short", two_cells(block(2, {0x00, 0x00, 0x41, 0x00, 0x01}))},
      {"escape pair run cut short", two_cells(block(2, {0x1B, 0x5B, 0x41, 0x1B, 0x5B, 0x01}))},
      {"no escape pair", two_cells(block(2, {0x00}))},
      {"count-0 runs only", two_cells(block(1, {0x81, 0x00, 0x81, 0x00}))},
      {"unknown method", two_cells(block(3, {0x41, 0x42}))},
      {"bytes after the attribute block", trailing},
      {"no attribute block", {1, 1, 2, 1, 0, 0, 2, 0, 0x41, 0x42}},
      {"header only", {1, 1, 2, 1}},
      {"width 0", {1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"width 81", {1, 1, 81, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"height 26", {1, 1, 1, 26, 0, 0, 0, 0, 0, 0, 0}},
      {"table cut short", {1, 1, 1, 1, 1, 7, 7, 7}},
  };
  // clang-format on
  for (const BadCase& c : cases) {
    ImageDecodeResult r = decode_image(c.record);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
  }
}

TEST(ImageDecoder, NeverReadsPastATruncatedRecord) {
  ImageCells cells{2,
                   3,
                   4,
                   2,
                   {0xC9, 0xCD, 0xCD, 0xBB, 0x41, 0x41, 0x41, 0x41},
                   {0x07, 0x07, 0x0E, 0x0E, 0x1F, 0x1F, 0x1F, 0x1F}};
  const Bytes whole = encode_image(cells);
  ASSERT_FALSE(whole.empty());
  ASSERT_TRUE(decode_image(whole).ok);
  // Each prefix gets a buffer of exactly its own size, so the sanitizer build
  // catches a read of even one byte too many.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(decode_image(prefix).ok) << "prefix of " << n << " bytes";
  }
}

// A header flag of 1 puts 20 table bytes after the header, the new values for stored 1 to 20. Here
// entry k is 40h + k, so a stored 1 becomes 41h and a stored 20 becomes 54h.
TEST(ImageDecoder, TranslationTableReplacesStoredValuesOneToTwenty) {
  Bytes r{1, 1, 4, 1, 1};
  for (int k = 1; k <= 20; ++k) r.push_back(static_cast<std::uint8_t>(0x40 + k));
  Bytes chars = block(0, {0x41, 0x42, 0x43, 0x44});
  Bytes attrs = block(0, {1, 20, 0, 21});
  r.insert(r.end(), chars.begin(), chars.end());
  r.insert(r.end(), attrs.begin(), attrs.end());
  ImageDecodeResult d = decode_image(r);
  ASSERT_TRUE(d.ok) << d.error;
  // 0 and 21 have no table entry and stay as stored.
  EXPECT_EQ(d.image.attributes, (Bytes{0x41, 0x54, 0, 21}));
}

// Values with every awkward case: the escape bytes themselves, long runs past
// the 255 a count byte holds, runs of two and three, high bytes.
Bytes awkward_values() {
  // 1B 1B 5B puts a lone first escape byte right before a whole pair, and FF FF is a run of the
  // escape byte FFh.
  Bytes v{0x00, 0x00, 0x1B, 0x5B, 0x1B, 0x1B, 0x5B, 0xFF, 0xFF, 0x41, 0x41, 0x41};
  v.insert(v.end(), 300, 0xDB);
  v.insert(v.end(), 2, 0x7F);
  v.insert(v.end(), 600, 0x00);
  for (int i = 0; i < 256; ++i) v.push_back(static_cast<std::uint8_t>(i));
  return v;
}

TEST(ImageEncoder, EveryCoderRoundTrips) {
  const Bytes values = awkward_values();
  const Bytes low = [&] {
    Bytes l;
    // Method 1 uses the high bit as its run mark and can only hold values up to 7Fh. Clearing that
    // bit turns DBh into 5Bh and keeps the long runs long.
    for (std::uint8_t b : values) l.push_back(b & 0x7F);
    return l;
  }();
  struct Coded {
    const char* what;
    Bytes block;
    Bytes values;
  };
  // clang-format off
  const Coded cases[] = {
      {"raw", encode_raw(values), values},
      {"high-bit runs", encode_high_bit_runs(low), low},
      {"escape byte 00", encode_escape_runs(values, 0x00, 0x00), values},
      {"escape byte FF", encode_escape_runs(values, 0xFF, 0x00), values},
      {"escape pair 1B 5B", encode_escape_runs(values, 0x1B, 0x5B), values},
      {"escape pair FF FF", encode_escape_runs(values, 0xFF, 0xFF), values},
  };
  // clang-format on
  for (const Coded& c : cases) {
    ASSERT_FALSE(c.block.empty()) << c.what;
    // decode_block moves pos past the block it reads. A pos short of the block's size would mean
    // that some coded bytes were never used.
    std::size_t pos = 0;
    Bytes out;
    std::string error;
    ASSERT_TRUE(decode_block(c.block, pos, c.values.size(), out, error)) << c.what << ": " << error;
    EXPECT_EQ(out, c.values) << c.what;
    EXPECT_EQ(pos, c.block.size()) << c.what;
  }
  EXPECT_LT(encode_high_bit_runs(low).size(), encode_raw(low).size());
  EXPECT_TRUE(encode_high_bit_runs(values).empty()) << "values of 80h and above need method 2";
}

TEST(ImageEncoder, ChoosesTheStoredImagesMethods) {
  // Finds the two method bytes in an encoded record. The character block starts at index 5 with
  // its method, then the length in bytes 6 and 7, then the data; the attribute block starts right
  // after. With 3 data bytes its method is at 5 + 3 + 3 = 11. The sum holds only because the
  // record has no translation table.
  auto methods = [](const ImageCells& cells) {
    Bytes r = encode_image(cells);
    EXPECT_FALSE(r.empty());
    const std::size_t char_length = r[6] | (r[7] << 8);
    return std::pair<int, int>{r[5], r[5 + 3 + char_length]};
  };
  ImageCells ascii{1, 1, 3, 1, {0x41, 0x42, 0x43}, {0x07, 0x07, 0x0E}};
  EXPECT_EQ(methods(ascii), (std::pair<int, int>{1, 1}));
  ImageCells boxes{1, 1, 3, 1, {0xC9, 0xCD, 0x41}, {0x07, 0x07, 0x0E}};
  EXPECT_EQ(methods(boxes), (std::pair<int, int>{2, 1}));
  Bytes r = encode_image(boxes);
  // Index 8 is the first data byte of the character block, where method 2 keeps its escape bytes.
  EXPECT_EQ(r[8], 0x00);
  EXPECT_EQ(r[9], 0x00) << "escape pair 00h 00h";
  EXPECT_EQ(r[4], 0) << "no translation table";
  // A blinking attribute cannot be said with method 1.
  ImageCells blinking{1, 1, 2, 1, {0x41, 0x42}, {0x87, 0x07}};
  EXPECT_EQ(methods(blinking), (std::pair<int, int>{1, 2}));

  for (const ImageCells& cells : {ascii, boxes, blinking}) {
    ImageDecodeResult d = decode_image(encode_image(cells));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.image.characters, cells.characters);
    EXPECT_EQ(d.image.attributes, cells.attributes);
  }
}

// An empty record is the answer to cells that are no image: width 0, width 81 even though 81 cells
// are supplied, and one character where 2 x 1 needs two.
TEST(ImageEncoder, RefusesCellsThatAreNoImage) {
  EXPECT_TRUE(encode_image({1, 1, 0, 1, {}, {}}).empty());
  EXPECT_TRUE(encode_image({1, 1, 81, 1, Bytes(81, 0x20), Bytes(81, 7)}).empty());
  EXPECT_TRUE(encode_image({1, 1, 2, 1, {0x41}, {7, 7}}).empty());
}

// A screen with one small image of known cells to draw.
class DrawImageTest : public ::testing::Test {
 protected:
  // 3 x 2 at row 4 col 6: "ABC" over "DEF", attributes 1Fh and 0Eh.
  const Bytes record_ = encode_image(
      {4, 6, 3, 2, {'A', 'B', 'C', 'D', 'E', 'F'}, {0x1F, 0x1F, 0x1F, 0x0E, 0x0E, 0x0E}});
  VideoMemory video_;
  Screen screen_{video_};

  std::string row_text(int row, int col, int count) const {
    std::string s;
    for (int c = col; c < col + count; ++c) s += static_cast<char>(video_.character(0, row, c));
    return s;
  }
  // Counts bytes, not cells: a cell is a character byte and an attribute byte, so three new cells
  // whose two bytes both differ count 6. All of video memory is compared with a fresh one, so a
  // stray write on another page shows too.
  int changed_cells() const {
    int n = 0;
    VideoMemory blank;
    for (std::size_t i = 0; i < VideoMemory::kSize; ++i) n += video_.data()[i] != blank.data()[i];
    return n;
  }
};

// A 0 for the row or the column takes the record's own value, 4 or 6, without touching the other
// one. So 10, 0 draws at row 10 column 6.
TEST_F(DrawImageTest, RowAndColumnZeroTakeTheStoredPlaceEachOnItsOwn) {
  struct PlaceCase {
    int row, col, at_row, at_col;
  };
  for (PlaceCase c : {PlaceCase{0, 0, 4, 6}, PlaceCase{10, 0, 10, 6}, PlaceCase{0, 20, 4, 20},
                      PlaceCase{12, 30, 12, 30}}) {
    video_.clear(' ', 0x07);
    ASSERT_TRUE(draw_image(screen_, record_, c.row, c.col));
    EXPECT_EQ(row_text(c.at_row, c.at_col, 3), "ABC") << c.row << "," << c.col;
    EXPECT_EQ(row_text(c.at_row + 1, c.at_col, 3), "DEF");
    EXPECT_EQ(video_.attribute(0, c.at_row, c.at_col), 0x1F);
    EXPECT_EQ(video_.attribute(0, c.at_row + 1, c.at_col + 2), 0x0E);
    EXPECT_EQ(video_.character(0, c.at_row, c.at_col - 1), ' ');
    EXPECT_EQ(video_.character(0, c.at_row, c.at_col + 3), ' ');
  }
}

// The image is three cells wide and starts at column 79, so A and B fill columns 79 and 80 and C
// goes on in column 1 of the row below. The second image row starts at row 8 column 79 in the same
// way, and its F lands in row 9 column 1.
TEST_F(DrawImageTest, RowsRunOnAcrossTheRightEdgeAsOnTheAdapter) {
  ASSERT_TRUE(draw_image(screen_, record_, 7, 79));
  EXPECT_EQ(row_text(7, 79, 2), "AB");
  EXPECT_EQ(row_text(8, 1, 1), "C");
  EXPECT_EQ(row_text(8, 79, 2), "DE");
  EXPECT_EQ(row_text(9, 1, 1), "F");
}

TEST_F(DrawImageTest, CellsOffThePageAreDroppedNotWrittenElsewhere) {
  ASSERT_TRUE(draw_image(screen_, record_, 25, 10));
  EXPECT_EQ(row_text(25, 10, 3), "ABC");
  EXPECT_EQ(changed_cells(), 3 * 2) << "only the first image row lands on page 0";
  EXPECT_EQ(video_.character(1, 1, 10), ' ') << "page 1 untouched";

  video_.clear(' ', 0x07);
  // The two image rows would be rows -1 and 0, both above the page. The call still returns true: a
  // record that decodes counts as drawn even if no cell lands.
  ASSERT_TRUE(draw_image(screen_, record_, -1, 10));
  ASSERT_TRUE(draw_image(screen_, record_, 30000, 30000));
  ASSERT_TRUE(draw_image(screen_, record_, -30000, -30000));
  EXPECT_EQ(changed_cells(), 0);
}

TEST_F(DrawImageTest, ARecordThatDoesNotDecodeDrawsNothing) {
  Bytes broken = record_;
  // Cuts the attribute block one byte short while the character block stays whole. Nothing may
  // reach the screen, so the record has to be decoded in full before the first cell is written.
  broken.pop_back();
  EXPECT_FALSE(draw_image(screen_, broken, 0, 0));
  EXPECT_FALSE(draw_image(screen_, Bytes{}, 0, 0));
  EXPECT_EQ(changed_cells(), 0);
}

TEST_F(DrawImageTest, DrawsIntoTheOffScreenBufferWhileTheImageGroupPointsThere) {
  VideoMemory buffer;
  screen_.set_image_target(&buffer);
  ASSERT_TRUE(draw_image(screen_, record_, 0, 0));
  EXPECT_EQ(buffer.character(0, 4, 6), 'A');
  EXPECT_EQ(changed_cells(), 0);
  // Null sends images back to video memory. The buffer is local and dies before the fixture's
  // screen, so the screen must not go on pointing at it.
  screen_.set_image_target(nullptr);
  ASSERT_TRUE(draw_image(screen_, record_, 0, 0));
  EXPECT_EQ(row_text(4, 6, 3), "ABC");
}

// The cases follow one pattern. The blink bit 80h and the intensity bit 08h are kept; a background
// of 7 gives 70h for the rest and another background gives 07h. So F1h becomes F0h and 8Eh becomes
// 8Fh.
TEST(MonoAttribute, LightGreyBackgroundsGoBlackOnGreyEverythingElseGreyOnBlack) {
  struct MonoCase {
    std::uint8_t in, out;
  };
  // clang-format off
  const MonoCase cases[] = {
      {0x71, 0x70}, {0x74, 0x70}, {0x70, 0x70}, {0x79, 0x78}, {0xF1, 0xF0},  // grey backgrounds
      {0x07, 0x07}, {0x02, 0x07}, {0x0E, 0x0F}, {0x0F, 0x0F}, {0x0B, 0x0F},  // black
      {0x17, 0x07}, {0x1F, 0x0F}, {0x1E, 0x0F}, {0x8E, 0x8F}, {0x60, 0x07},  // others
  };
  // clang-format on
  for (MonoCase c : cases) EXPECT_EQ(mono_attribute(c.in), c.out) << std::hex << int(c.in);
}

TEST_F(DrawImageTest, MonoImagesMapsEveryAttributeItDraws) {
  const Bytes bar = encode_image({25, 1, 3, 1, {'F', '1', ' '}, {0x71, 0x74, 0x1E}});
  screen_.use_mono_images();
  ASSERT_TRUE(draw_image(screen_, bar, 0, 0));
  EXPECT_EQ(video_.attribute(0, 25, 1), 0x70);
  EXPECT_EQ(video_.attribute(0, 25, 2), 0x70);
  EXPECT_EQ(video_.attribute(0, 25, 3), 0x0F);
}

// --- art sources ---

const char* const kGoodArt =
    "# two images sharing the file's legend\n"
    "colour w = 07\n"
    "colour Y = 0E  # yellow\n"
    "\n"
    "image draw_one\n"
    "place 2 3\n"
    "size 4 2\n"
    "chars\n"
    "|╔═|╗|\n"
    "|:  ·|\n"
    "colours\n"
    "|wwwY|\n"
    "|YwwB|\n"
    "colour B = 1F\n"
    "image draw_two\r\n"
    "place 25 1\r\n"
    "size 3 1\r\n"
    "chars\r\n"
    "  |  .|  \r\n"
    "colours all Y\r\n";

TEST(ArtReader, ReadsCharactersColoursAndTheirPlace) {
  ArtParseResult r = parse_art(kGoodArt, "good.img");
  ASSERT_EQ(r.errors.size(), 1u) << "the colour line comes after its use";
  ASSERT_EQ(r.images.size(), 1u);
  const ArtImage& two = r.images[0];
  EXPECT_EQ(two.name, "draw_two");
  EXPECT_EQ(two.line, 15);
  EXPECT_EQ(two.cells.row, 25);
  EXPECT_EQ(two.cells.col, 1);
  EXPECT_EQ(two.cells.characters, (Bytes{' ', ' ', '.'})) << "leading blanks are cells";
  EXPECT_EQ(two.cells.attributes, (Bytes{0x0E, 0x0E, 0x0E}));
  EXPECT_EQ(r.errors[0], "good.img:13: cell 4: colour key 'B' is not in the legend");
}

TEST(ArtReader, ReadsBoxCharactersAndAnInnerBar) {
  std::string art = kGoodArt;
  // Moves the late legend line up so that it stands between draw_one's characters and its colours.
  // Legend lines may stand inside an image as long as they come before their use.
  art.replace(art.find("colour B = 1F\n"), 14, "");
  art.replace(art.find("colours\n"), 8, "colour B = 1F\ncolours\n");
  ArtParseResult r = parse_art(art, "good.img");
  ASSERT_TRUE(r.errors.empty()) << r.errors[0];
  ASSERT_EQ(r.images.size(), 2u);
  const ImageCells& one = r.images[0].cells;
  // In |╔═|╗| the outer bars bound the row and the one between them is a cell, so the row is four
  // cells wide.
  EXPECT_EQ(one.characters, (Bytes{0xC9, 0xCD, '|', 0xBB, ':', ' ', ' ', 0xFA}));
  EXPECT_EQ(one.attributes, (Bytes{7, 7, 7, 0x0E, 0x0E, 7, 7, 0x1F}));
}

struct ArtFault {
  const char* what;
  std::string art;
  std::string message;
};

std::string art_of(const std::string& size, const std::string& rows, const std::string& colours) {
  return "colour w = 07\nimage draw_x\nplace 1 1\nsize " + size + "\nchars\n" + rows + colours;
}

TEST(ArtReader, RefusesMalformedArtWithFileAndLine) {
  // clang-format off
  const ArtFault faults[] = {
      {"short row", art_of("3 1", "|ab|\n", "colours all w\n"),
       "bad.img:6: row of 2 cells, the width is 3"},
      {"long row", art_of("3 1", "|abcd|\n", "colours all w\n"),
       "bad.img:6: row of 4 cells, the width is 3"},
      {"too few rows", art_of("2 2", "|ab|\n", "colours all w\n"),
       "bad.img:6: expected 2 rows, found 1"},
      {"too many rows", art_of("2 1", "|ab|\n|cd|\n", "colours all w\n"),
       "bad.img:7: expected 1 rows, found 2"},
      {"unknown colour", art_of("2 1", "|ab|\n", "colours\n|wq|\n"),
       "bad.img:8: cell 2: colour key 'q' is not in the legend"},
      {"colour row of the wrong width", art_of("2 1", "|ab|\n", "colours\n|w|\n"),
       "bad.img:8: row of 1 colour keys, the width is 2"},
      {"no CP437 code", art_of("2 1", "|a☃|\n", "colours all w\n"),
       "bad.img:6: cell 2: character U+2603 has no CP437 code"},
      {"invalid UTF-8", art_of("2 1", "|a\xC3|\n", "colours all w\n"),
       "bad.img:6: invalid UTF-8 at cell 2"},
      {"no colours", art_of("2 1", "|ab|\n", ""), "bad.img:2: image draw_x has no \"colours\" section"},
      {"no chars", "colour w = 07\nimage draw_x\nplace 1 1\nsize 1 1\ncolours all w\n",
       "bad.img:2: image draw_x has no \"chars\" section"},
      {"no place", "colour w = 07\nimage draw_x\nsize 1 1\nchars\n|a|\ncolours all w\n",
       "bad.img:2: image draw_x has no \"place\" section"},
      {"chars before size", "image draw_x\nplace 1 1\nchars\n|a|\n",
       "bad.img:3: \"size\" must come before the chars section"},
      {"size twice", art_of("1 1\nsize 1 1", "|a|\n", "colours all w\n"),
       "bad.img:5: \"size\" given twice in image draw_x"},
      {"place out of range", "image draw_x\nplace 26 1\n",
       "bad.img:2: the place must be a row 1-25 and a column 1-80"},
      {"size out of range", "image draw_x\nsize 81 1\n",
       "bad.img:2: the size must be a width 1-80 and a height 1-25"},
      {"off the screen", "colour w = 07\nimage draw_x\nplace 25 80\nsize 2 1\nchars\n|ab|\ncolours all w\n",
       "bad.img:2: image draw_x does not fit the screen at its place"},
      {"bad colour line", "colour ww = 07\n", "bad.img:1: a colour line reads \"colour KEY = HEX\""},
      {"bad attribute", "colour w = 1G\n", "bad.img:1: \"1G\" is not an attribute byte in hexadecimal"},
      {"unknown directive", "image draw_x\nshape 1 1\n", "bad.img:2: unknown directive \"shape\""},
      {"stray text", "hello\n", "bad.img:1: expected \"image\" or \"colour\", found \"hello\""},
  };
  // clang-format on
  for (const ArtFault& f : faults) {
    ArtParseResult r = parse_art(f.art, "bad.img");
    // Only the first message is compared, so this must stop the test before errors[0] is read from
    // an empty list.
    ASSERT_FALSE(r.errors.empty()) << f.what;
    EXPECT_EQ(r.errors[0], f.message) << f.what;
    EXPECT_TRUE(r.images.empty()) << f.what;
  }
}

// The text has code points of 1, 2, 3 and 4 bytes, 10 in all, and each call moves pos past one of
// them. At the end the call returns false.
TEST(Utf8, DecodesAndRefusesBadSequences) {
  std::size_t pos = 0;
  char32_t cp = 0;
  const std::string good = "a·═\xF0\x9F\x98\x80";
  ASSERT_TRUE(next_code_point(good, pos, cp));
  EXPECT_EQ(cp, U'a');
  ASSERT_TRUE(next_code_point(good, pos, cp));
  EXPECT_EQ(cp, U'·');
  ASSERT_TRUE(next_code_point(good, pos, cp));
  EXPECT_EQ(cp, U'═');
  ASSERT_TRUE(next_code_point(good, pos, cp));
  EXPECT_EQ(cp, char32_t{0x1F600});
  EXPECT_EQ(pos, good.size());
  EXPECT_FALSE(next_code_point(good, pos, cp)) << "at the end";

  // In order: an overlong form of '/', the surrogate U+D800, a value above U+10FFFF, a sequence
  // cut short, a continuation byte with no lead, a byte UTF-8 never uses, and a lead byte followed
  // by a plain letter.
  for (const std::string bad :
       {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x95", "\x80", "\xFF", "\xC3\x41"}) {
    pos = 0;
    EXPECT_FALSE(next_code_point(bad, pos, cp)) << "bad sequence of " << bad.size() << " bytes";
  }
}

}  // namespace
}  // namespace varnel
