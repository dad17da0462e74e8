#pragma once
// The stored screen image record and its codec.
//
// A record is, in this order: row, col, width, height, tableFlag (one byte
// each); when tableFlag is nonzero a 20-byte attribute translation table;
// the character block; the attribute block. A block is a method byte, a
// 16-bit little-endian length and that many data bytes:
//   method 0  every byte is one value;
//   method 1  a byte below 80h is one value, a byte b >= 80h is a run of
//             b - 80h repeated as many times as the next byte says;
//   method 2  the data begin with an escape pair E1, E2. With E2 = 0 a byte
//             E1 starts a run "E1 count value"; with E2 != 0 the pair E1 E2
//             starts a run "E1 E2 count value"; every other byte is a value.
// A run of count 0 yields nothing. Each block must yield exactly
// width x height values.
//
// This unit knows nothing of the screen, so the build-time image compiler
// links it on its own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace varnel {

inline constexpr int kImageMaxWidth = 80;
inline constexpr int kImageMaxHeight = 25;
inline constexpr std::size_t kImageHeaderSize = 5;
inline constexpr std::size_t kImageTableSize = 20;

enum class BlockMethod : std::uint8_t { kRaw = 0, kHighBitRuns = 1, kEscapeRuns = 2 };

// The cells of one image, row after row, as drawn before any monochrome
// mapping (a translation table, when the record had one, already applied).
struct ImageCells {
  int row = 1;
  int col = 1;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> characters;
  std::vector<std::uint8_t> attributes;
};

struct ImageDecodeResult {
  bool ok = false;
  std::string error;  // what is wrong, when !ok
  ImageCells image;
};

// Decodes the block starting at data[pos]. On success appends exactly
// `count` values to out, moves pos past the block and returns true. On
// failure returns false with the reason in error; out and pos are then
// unspecified. Never reads outside data.
bool decode_block(std::span<const std::uint8_t> data, std::size_t& pos, std::size_t count,
                  std::vector<std::uint8_t>& out, std::string& error);

// Decodes a whole record. Fails on a bad header, a short table, a bad block
// and on bytes left over after the attribute block.
ImageDecodeResult decode_image(std::span<const std::uint8_t> record);

// Block coders. The run coders fall back to literals where a run would not
// save space. encode_high_bit_runs needs every value below 80h (returns an
// empty vector otherwise). encode_escape_runs codes every value equal to E1
// as a run, so its output always decodes back whatever the values are.
std::vector<std::uint8_t> encode_raw(std::span<const std::uint8_t> values);
std::vector<std::uint8_t> encode_high_bit_runs(std::span<const std::uint8_t> values);
std::vector<std::uint8_t> encode_escape_runs(std::span<const std::uint8_t> values,
                                             std::uint8_t escape1, std::uint8_t escape2);

// A whole record without a translation table, coded the way every stored
// image is: attributes with method 1, characters with method 1 when all are
// below 80h and otherwise with method 2 and the escape pair 00h 00h. An
// attribute of 80h or above (blink) cannot be said with method 1; such a
// block is coded like a character block. Returns an empty vector when the
// cells do not form a valid image (size out of range, vectors of the wrong
// length).
std::vector<std::uint8_t> encode_image(const ImageCells& image);

}  // namespace varnel
