/*
 * Converts screen images between ImageCells and byte records, in both directions. decode_image
 * checks the header and then calls decode_block for the characters and again for the attributes,
 * with one position variable carrying the place in the record from block to block. Each block body
 * goes to the decoder for its method byte, which feeds a BlockSink that holds the output to the
 * cell count. encode_image picks a coder for each block by its values and joins the results behind
 * the header. Decoding failures carry a message, encoding failures are an empty vector.
 */
#include "screen/image_record.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr std::uint8_t kRunFlag = 0x80;
constexpr std::size_t kMaxRunCount = 255;

// Pulls values into out while refusing to pass `count`.
class BlockSink {
 public:
  // The limit is an absolute size, so out may already hold values: with 10 present and a count of
  // 5, output stops at 15.
  BlockSink(std::vector<std::uint8_t>& out, std::size_t count)
      : out_(out), limit_(out.size() + count) {}

  // Adds all the copies or none. Comparing with the room left avoids a sum that could overflow,
  // and the subtraction cannot wrap because the size never passes limit_. A count of 0 is accepted
  // even when full.
  bool put(std::uint8_t value, std::size_t times) {
    if (times > limit_ - out_.size()) return false;
    out_.insert(out_.end(), times, value);
    return true;
  }
  bool full() const { return out_.size() == limit_; }

 private:
  std::vector<std::uint8_t>& out_;
  std::size_t limit_;
};

bool fail(std::string& error, std::string what) {
  error = std::move(what);
  return false;
}

bool decode_raw(std::span<const std::uint8_t> data, BlockSink& sink, std::string& error) {
  for (std::uint8_t b : data) {
    if (!sink.put(b, 1)) return fail(error, "block yields too many values");
  }
  return true;
}

// For example, 05h 83h 04h yields one 5 and then four 3s.
bool decode_high_bit_runs(std::span<const std::uint8_t> data, BlockSink& sink, std::string& error) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    std::uint8_t b = data[i];
    if (b < kRunFlag) {
      if (!sink.put(b, 1)) return fail(error, "block yields too many values");
      continue;
    }
    // This test must come before data[++i] below, which reads the count byte and steps onto it;
    // the loop's own ++i then moves past it.
    if (i + 1 >= data.size()) return fail(error, "run without its count at the end of the block");
    if (!sink.put(static_cast<std::uint8_t>(b - kRunFlag), data[++i])) {
      return fail(error, "block yields too many values");
    }
  }
  return true;
}

bool decode_escape_runs(std::span<const std::uint8_t> data, BlockSink& sink, std::string& error) {
  if (data.size() < 2) return fail(error, "escape-run block without its escape pair");
  const std::uint8_t e1 = data[0];
  const std::uint8_t e2 = data[1];
  // Bytes that open a run: E1 alone when E2 is 0, otherwise the pair.
  const std::size_t run_head = e2 == 0 ? 1 : 2;
  for (std::size_t i = 2; i < data.size();) {
    // With a nonzero E2, an E1 not followed by E2 is an ordinary value. The index test keeps the
    // look-ahead inside the block.
    bool run = data[i] == e1 && (e2 == 0 || (i + 1 < data.size() && data[i + 1] == e2));
    if (!run) {
      if (!sink.put(data[i], 1)) return fail(error, "block yields too many values");
      ++i;
      continue;
    }
    // A run needs its opening bytes plus count and value. With the pair 00h 00h, the bytes 00h 05h
    // 20h give five values of 20h, while 00h 05h at the end of the block fails here.
    if (data.size() - i < run_head + 2) {
      return fail(error, "run cut short at the end of the block");
    }
    std::uint8_t count = data[i + run_head];
    std::uint8_t value = data[i + run_head + 1];
    if (!sink.put(value, count)) return fail(error, "block yields too many values");
    i += run_head + 2;
  }
  return true;
}

// A count of 600 becomes three pairs with counts 255, 255 and 90. The value must be below 80h,
// since the flag takes its top bit.
void append_run_pair(std::vector<std::uint8_t>& out, std::uint8_t value, std::size_t count) {
  while (count > 0) {
    std::size_t n = std::min(count, kMaxRunCount);
    out.push_back(static_cast<std::uint8_t>(kRunFlag | value));
    out.push_back(static_cast<std::uint8_t>(n));
    count -= n;
  }
}

// Length of the run of equal values starting at values[i].
std::size_t run_length(std::span<const std::uint8_t> values, std::size_t i) {
  std::size_t j = i + 1;
  while (j < values.size() && values[j] == values[i]) ++j;
  return j - i;
}

// Empty when the data do not fit the 16-bit length.
std::vector<std::uint8_t> with_block_header(BlockMethod method,
                                            const std::vector<std::uint8_t>& data) {
  if (data.size() > 0xFFFF) return {};
  std::vector<std::uint8_t> block;
  block.reserve(data.size() + 3);
  block.push_back(static_cast<std::uint8_t>(method));
  // Low byte first: a length of 300 (012Ch) is stored as 2Ch 01h.
  block.push_back(static_cast<std::uint8_t>(data.size() & 0xFF));
  block.push_back(static_cast<std::uint8_t>((data.size() >> 8) & 0xFF));
  block.insert(block.end(), data.begin(), data.end());
  return block;
}

bool all_below(std::span<const std::uint8_t> values, std::uint8_t limit) {
  return std::all_of(values.begin(), values.end(), [limit](std::uint8_t v) { return v < limit; });
}

// The block of `values` by the stored images' rule: method 1 when every
// value is below 80h, otherwise method 2 with the escape pair 00h 00h.
std::vector<std::uint8_t> encode_block_by_rule(std::span<const std::uint8_t> values) {
  if (all_below(values, kRunFlag)) return encode_high_bit_runs(values);
  return encode_escape_runs(values, 0x00, 0x00);
}

}  // namespace

bool decode_block(std::span<const std::uint8_t> data, std::size_t& pos, std::size_t count,
                  std::vector<std::uint8_t>& out, std::string& error) {
  // pos is compared with the size first, so the unsigned subtraction cannot wrap.
  if (pos > data.size() || data.size() - pos < 3) return fail(error, "block header cut short");
  const std::uint8_t method = data[pos];
  const std::size_t length = data[pos + 1] | (static_cast<std::size_t>(data[pos + 2]) << 8);
  if (data.size() - pos - 3 < length) return fail(error, "block longer than the record");
  std::span<const std::uint8_t> body = data.subspan(pos + 3, length);

  BlockSink sink(out, count);
  bool ok = false;
  // The switch works on the raw byte, so a method outside the enum reaches default and is reported
  // by number.
  switch (method) {
    case static_cast<std::uint8_t>(BlockMethod::kRaw):
      ok = decode_raw(body, sink, error);
      break;
    case static_cast<std::uint8_t>(BlockMethod::kHighBitRuns):
      ok = decode_high_bit_runs(body, sink, error);
      break;
    case static_cast<std::uint8_t>(BlockMethod::kEscapeRuns):
      ok = decode_escape_runs(body, sink, error);
      break;
    default:
      return fail(error, "unknown block method " + std::to_string(method));
  }
  if (!ok) return false;
  if (!sink.full()) return fail(error, "block yields too few values");
  // pos moves only after the block has yielded its exact count, and then stands at the start of
  // the next block.
  pos += 3 + length;
  return true;
}

ImageDecodeResult decode_image(std::span<const std::uint8_t> record) {
  ImageDecodeResult result;
  if (record.size() < kImageHeaderSize) {
    result.error = "record shorter than its header";
    return result;
  }
  ImageCells& image = result.image;
  image.row = record[0];
  image.col = record[1];
  image.width = record[2];
  image.height = record[3];
  // Checked before the cell count is computed, which keeps that count between 1 and 2000.
  if (image.width < 1 || image.width > kImageMaxWidth || image.height < 1 ||
      image.height > kImageMaxHeight) {
    result.error = "image size out of range";
    return result;
  }
  std::size_t pos = kImageHeaderSize;
  std::span<const std::uint8_t> table;
  if (record[4] != 0) {
    if (record.size() - pos < kImageTableSize) {
      result.error = "translation table cut short";
      return result;
    }
    // The table is a view into record, not a copy, and is applied only after both blocks are
    // decoded.
    table = record.subspan(pos, kImageTableSize);
    pos += kImageTableSize;
  }
  const std::size_t cells = static_cast<std::size_t>(image.width) * image.height;
  if (!decode_block(record, pos, cells, image.characters, result.error)) {
    result.error = "character block: " + result.error;
    return result;
  }
  if (!decode_block(record, pos, cells, image.attributes, result.error)) {
    result.error = "attribute block: " + result.error;
    return result;
  }
  if (pos != record.size()) {
    result.error = "bytes left over after the attribute block";
    return result;
  }
  // Table byte k (1-20) replaces stored attribute k; other values have no
  // table entry and stay as they are.
  if (!table.empty()) {
    // Each attribute is translated once, in place: a stored 3 becomes table[2], and the result is
    // not looked up again even if it lies in 1-20. The lower bound keeps a - 1 from going below
    // zero.
    for (std::uint8_t& a : image.attributes) {
      if (a >= 1 && a <= kImageTableSize) a = table[a - 1];
    }
  }
  result.ok = true;
  return result;
}

std::vector<std::uint8_t> encode_raw(std::span<const std::uint8_t> values) {
  return with_block_header(BlockMethod::kRaw, {values.begin(), values.end()});
}

std::vector<std::uint8_t> encode_high_bit_runs(std::span<const std::uint8_t> values) {
  if (!all_below(values, kRunFlag)) return {};
  std::vector<std::uint8_t> data;
  for (std::size_t i = 0; i < values.size();) {
    std::size_t n = run_length(values, i);
    // A run costs two bytes; three or more equal values are worth one.
    if (n >= 3) {
      append_run_pair(data, values[i], n);
    } else {
      data.insert(data.end(), n, values[i]);
    }
    i += n;
  }
  return with_block_header(BlockMethod::kHighBitRuns, data);
}

std::vector<std::uint8_t> encode_escape_runs(std::span<const std::uint8_t> values,
                                             std::uint8_t escape1, std::uint8_t escape2) {
  std::vector<std::uint8_t> data{escape1, escape2};
  const std::size_t run_cost = escape2 == 0 ? 3 : 4;
  for (std::size_t i = 0; i < values.size();) {
    std::size_t n = run_length(values, i);
    // A value equal to escape1 becomes a run even when it occurs once, since a literal could be
    // read as the start of a run. Other values must outnumber the bytes a run costs: with escape2
    // = 0, three equal values stay literal and four become a three-byte run.
    if (values[i] == escape1 || n > run_cost) {
      for (std::size_t left = n; left > 0;) {
        std::size_t m = std::min(left, kMaxRunCount);
        data.push_back(escape1);
        if (escape2 != 0) data.push_back(escape2);
        data.push_back(static_cast<std::uint8_t>(m));
        data.push_back(values[i]);
        left -= m;
      }
    } else {
      data.insert(data.end(), n, values[i]);
    }
    i += n;
  }
  return with_block_header(BlockMethod::kEscapeRuns, data);
}

std::vector<std::uint8_t> encode_image(const ImageCells& image) {
  if (image.width < 1 || image.width > kImageMaxWidth || image.height < 1 ||
      image.height > kImageMaxHeight || image.row < 0 || image.row > 255 || image.col < 0 ||
      image.col > 255) {
    return {};
  }
  const std::size_t cells = static_cast<std::size_t>(image.width) * image.height;
  if (image.characters.size() != cells || image.attributes.size() != cells) return {};

  std::vector<std::uint8_t> record{
      static_cast<std::uint8_t>(image.row), static_cast<std::uint8_t>(image.col),
      static_cast<std::uint8_t>(image.width), static_cast<std::uint8_t>(image.height), 0};
  std::vector<std::uint8_t> chars = encode_block_by_rule(image.characters);
  std::vector<std::uint8_t> attrs = encode_block_by_rule(image.attributes);
  // Even a block without data has its three header bytes, so an empty vector can only mean that
  // the coder refused.
  if (chars.empty() || attrs.empty()) return {};
  record.insert(record.end(), chars.begin(), chars.end());
  record.insert(record.end(), attrs.begin(), attrs.end());
  return record;
}

}  // namespace varnel
