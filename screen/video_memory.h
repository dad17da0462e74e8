#pragma once
// The PC text screen as the program addresses it: four display pages of
// 80 x 25 cells, each cell a code page 437 character byte followed by an
// attribute byte. The byte offset of (row, col) on page p is
// p * 4096 + ((row - 1) * 80 + (col - 1)) * 2, exactly as on the adapter.
//
// Every access is checked against the buffer: a write that falls outside is
// dropped and a read outside gives 0, so no caller can corrupt memory with a
// bad coordinate.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace varnel {

class VideoMemory {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kPages = 4;
  static constexpr std::size_t kPageBytes = 4096;
  static constexpr std::size_t kSize = kPageBytes * kPages;
  static constexpr std::uint8_t kBlankAttribute = 0x07;

  // A fresh screen holds blanks in light grey on black, the terminal's own
  // colours, so the cell read at start-up reports attribute 07h.
  VideoMemory() { clear(' ', kBlankAttribute); }

  static constexpr std::size_t offset(int page, int row, int col) {
    return static_cast<std::size_t>(page) * kPageBytes +
           static_cast<std::size_t>((row - 1) * kColumns + (col - 1)) * 2;
  }
  static constexpr bool valid_offset(std::ptrdiff_t off) {
    return off >= 0 && off < static_cast<std::ptrdiff_t>(kSize);
  }

  std::uint8_t byte(std::ptrdiff_t off) const {
    return valid_offset(off) ? bytes_[static_cast<std::size_t>(off)] : 0;
  }
  void set_byte(std::ptrdiff_t off, std::uint8_t value) {
    if (valid_offset(off)) {
      bytes_[static_cast<std::size_t>(off)] = value;
      ++generation_;
    }
  }

  // Cell access by page, 1-based row and column. Out-of-range cells read as 0.
  static constexpr bool valid_cell(int page, int row, int col) {
    return page >= 0 && page < kPages && row >= 1 && row <= kRows && col >= 1 && col <= kColumns;
  }
  std::uint8_t character(int page, int row, int col) const {
    return valid_cell(page, row, col) ? bytes_[offset(page, row, col)] : 0;
  }
  std::uint8_t attribute(int page, int row, int col) const {
    return valid_cell(page, row, col) ? bytes_[offset(page, row, col) + 1] : 0;
  }
  void set_cell(int page, int row, int col, std::uint8_t ch, std::uint8_t attr) {
    if (valid_cell(page, row, col)) {
      bytes_[offset(page, row, col)] = ch;
      bytes_[offset(page, row, col) + 1] = attr;
      ++generation_;
    }
  }

  // A run of characters from off on, each in its cell with attr: a byte
  // beyond the memory is dropped. One bounds check and one change of the
  // generation for the whole run.
  void put_text(std::size_t off, const char* chars, std::size_t count, std::uint8_t attr) {
    if (count == 0 || off >= kSize) return;
    const std::size_t whole_cells = std::min(count, (kSize - off) / 2);
    std::uint8_t* cell = bytes_.data() + off;
    for (std::size_t i = 0; i < whole_cells; ++i, cell += 2) {
      cell[0] = static_cast<std::uint8_t>(chars[i]);
      cell[1] = attr;
    }
    // A last character in the last byte has no room for its attribute.
    if (whole_cells < count && off + 2 * whole_cells < kSize)
      *cell = static_cast<std::uint8_t>(chars[whole_cells]);
    ++generation_;
  }

  // Fills every page with one character and attribute.
  void clear(std::uint8_t ch, std::uint8_t attr) {
    for (std::size_t i = 0; i < kSize; i += 2) {
      bytes_[i] = ch;
      bytes_[i + 1] = attr;
    }
    ++generation_;
  }

  const std::uint8_t* data() const { return bytes_.data(); }
  std::uint8_t* data() {
    ++generation_;
    return bytes_.data();
  }

  // Changes with every write, so a presenter can skip a frame cheaply when
  // nothing has been drawn since the last one.
  std::uint64_t generation() const { return generation_; }

 private:
  std::array<std::uint8_t, kSize> bytes_{};
  std::uint64_t generation_ = 0;
};

}  // namespace varnel
