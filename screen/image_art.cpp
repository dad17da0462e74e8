/*
 * Parses a text description of screen images into character and attribute cells, reporting faults
 * by file name and line number. The text is cut into lines and one shared cursor moves over them:
 * the outer loop takes file-wide colour lines and hands each image directive to a reader that
 * consumes lines up to the next one. Colour lines fill a legend that turns the one-character keys
 * of a colour grid into attribute bytes, so a key must be defined before the section that uses it.
 * A faulty image is left out while reading goes on, so a result can hold both images and errors.
 */
#include "screen/image_art.h"

#include <array>
#include <charconv>
#include <optional>
#include <sstream>

#include "text/cp437.h"

namespace varnel {
namespace {

// Colour keys: one printable ASCII character each, but not the characters
// the format itself uses.
bool valid_colour_key(char c) { return c > ' ' && c < 0x7F && c != '|' && c != '#' && c != '='; }

using Legend = std::array<std::optional<std::uint8_t>, 128>;

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A directive line without its comment, split into words.
std::vector<std::string> words_of(std::string_view line) {
  // The cut comes before the split, so a "#" ends the line even in the middle of a word. Grid rows
  // may hold "#" as a cell and are therefore recognised from the raw line, not from these words.
  std::size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::optional<int> number_of(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check refuses "12x";
  // overflow sets ec. A minus sign is accepted here and left to the caller's range check.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::uint8_t> hex_byte_of(const std::string& text) {
  // Two digits at most keep the value within a byte: "1F" gives 31, while "0x1F" is refused for
  // its length.
  if (text.empty() || text.size() > 2) return std::nullopt;
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

bool is_grid_line(std::string_view line) {
  std::string_view t = trim(line);
  // Two characters are needed so that a lone "|" does not serve as both bars; "||" is a row of no
  // cells.
  return t.size() >= 2 && t.front() == '|' && t.back() == '|';
}

// The cells between the first and the last "|" of a grid line.
std::string_view grid_cells(std::string_view line) {
  std::string_view t = trim(line);
  // Call only on a line that is_grid_line accepts, or size - 2 can wrap. Only the outer bars go:
  // "|a|b|" yields the three cells "a|b", and blanks inside the bars remain cells.
  return t.substr(1, t.size() - 2);
}

class ArtReader {
 public:
  // The lines are views into text, which must outlive the reader. CRLF endings are accepted, and a
  // final newline adds no empty line after it.
  ArtReader(std::string_view text, std::string_view file_name) : file_name_(file_name) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines_.push_back(line);
      start = end + 1;
    }
  }

  // Good for one call, since it moves the result out. read_image runs on to the next "image" line,
  // so the colour branch here is reached only before the first image; those colours are the ones
  // all images share.
  ArtParseResult read() {
    while (next_ < lines_.size()) {
      const std::size_t index = next_++;
      std::vector<std::string> w = words_of(lines_[index]);
      if (w.empty()) continue;
      if (w[0] == "colour") {
        read_colour(w, index, file_legend_);
      } else if (w[0] == "image") {
        read_image(w, index);
      } else {
        error(index, "expected \"image\" or \"colour\", found \"" + w[0] + "\"");
      }
    }
    return std::move(result_);
  }

 private:
  void error(std::size_t index, const std::string& what) {
    result_.errors.push_back(std::string(file_name_) + ":" + std::to_string(index + 1) + ": " +
                             what);
  }

  bool read_colour(const std::vector<std::string>& w, std::size_t index, Legend& legend) {
    if (w.size() != 4 || w[2] != "=" || w[1].size() != 1) {
      error(index, "a colour line reads \"colour KEY = HEX\"");
      return false;
    }
    if (!valid_colour_key(w[1][0])) {
      error(index, "\"" + w[1] + "\" cannot be a colour key");
      return false;
    }
    std::optional<std::uint8_t> attr = hex_byte_of(w[3]);
    if (!attr) {
      error(index, "\"" + w[3] + "\" is not an attribute byte in hexadecimal");
      return false;
    }
    // A key defined again takes the new value, but cells already read keep the attribute they were
    // given.
    legend[static_cast<unsigned char>(w[1][0])] = *attr;
    return true;
  }

  // Reads the image whose "image" directive is lines_[start]; stops before
  // the next "image" directive. On a fault the image is reported and skipped.
  void read_image(const std::vector<std::string>& head, std::size_t start) {
    ArtImage art;
    art.line = static_cast<int>(start + 1);
    bool ok = true;
    if (head.size() != 2) {
      error(start, "an image line reads \"image NAME\"");
      ok = false;
    } else {
      art.name = head[1];
    }
    // A copy, so colours defined inside this image add to or override the shared ones without
    // reaching the next image.
    Legend legend = file_legend_;
    bool have_place = false, have_size = false, have_chars = false, have_colours = false;
    ImageCells& cells = art.cells;

    while (next_ < lines_.size()) {
      const std::size_t index = next_;
      std::vector<std::string> w = words_of(lines_[index]);
      if (is_grid_line(lines_[index])) {
        error(index, "grid row outside a chars or colours section");
        ok = false;
        ++next_;
        continue;
      }
      if (w.empty()) {
        ++next_;
        continue;
      }
      // Leaves next_ on the directive so that read() finds it and starts the next image there.
      if (w[0] == "image") break;
      ++next_;
      const bool repeated = (w[0] == "place" && have_place) || (w[0] == "size" && have_size) ||
                            (w[0] == "chars" && have_chars) || (w[0] == "colours" && have_colours);
      if (repeated) {
        error(index, "\"" + w[0] + "\" given twice in image " + art.name);
        ok = false;
        // The rows under a refused section are passed over too; otherwise each would be reported
        // again as a stray grid row.
        skip_grid();
      } else if (w[0] == "colour") {
        // The reader stands before "&& ok" here and in the sections below, so it still runs after
        // an earlier fault: its errors are reported and its grid rows consumed.
        ok = read_colour(w, index, legend) && ok;
      } else if (w[0] == "place" || w[0] == "size") {
        const bool place = w[0] == "place";
        std::optional<int> a = w.size() == 3 ? number_of(w[1]) : std::nullopt;
        std::optional<int> b = w.size() == 3 ? number_of(w[2]) : std::nullopt;
        if (!a || !b) {
          error(index, "\"" + w[0] + "\" takes two whole numbers");
          // The two directives order their numbers differently: place gives row then column, size
          // gives width then height.
          ok = false;
        } else if (place && (*a < 1 || *a > kImageMaxHeight || *b < 1 || *b > kImageMaxWidth)) {
          error(index, "the place must be a row 1-25 and a column 1-80");
          ok = false;
        } else if (!place && (*a < 1 || *a > kImageMaxWidth || *b < 1 || *b > kImageMaxHeight)) {
          error(index, "the size must be a width 1-80 and a height 1-25");
          ok = false;
        } else if (place) {
          cells.row = *a;
          cells.col = *b;
          have_place = true;
        } else {
          cells.width = *a;
          cells.height = *b;
          have_size = true;
        }
      } else if (w[0] == "chars") {
        if (!have_size) {
          error(index, "\"size\" must come before the chars section");
          ok = false;
          skip_grid();
        } else {
          ok = read_char_grid(index, cells) && ok;
          // Set even when the grid was faulty, so the image is not also reported as having no
          // chars section.
          have_chars = true;
        }
      } else if (w[0] == "colours") {
        if (!have_size) {
          error(index, "\"size\" must come before the colours section");
          ok = false;
          skip_grid();
        } else if (w.size() == 3 && w[1] == "all") {
          ok = read_uniform_colour(index, w[2], legend, cells) && ok;
          have_colours = true;
        } else if (w.size() == 1) {
          ok = read_colour_grid(index, legend, cells) && ok;
          have_colours = true;
        } else {
          error(index, "a colours section reads \"colours\" or \"colours all KEY\"");
          ok = false;
        }
      } else {
        error(index, "unknown directive \"" + w[0] + "\"");
        ok = false;
      }
    }

    // Names just the first section found missing, in this order.
    const char* missing = !have_place     ? "place"
                          : !have_size    ? "size"
                          : !have_chars   ? "chars"
                          : !have_colours ? "colours"
                                          : nullptr;
    if (missing) {
      error(start, "image " + art.name + " has no \"" + missing + "\" section");
      ok = false;
    }
    // Both edges are inclusive: at row 20 a height of 6 ends on row 25 and fits, while 7 would end
    // on row 26. Tested only when ok, so the numbers are known to have been read.
    if (ok && (cells.row + cells.height - 1 > kImageMaxHeight ||
               cells.col + cells.width - 1 > kImageMaxWidth)) {
      error(start, "image " + art.name + " does not fit the screen at its place");
      ok = false;
    }
    if (ok) result_.images.push_back(std::move(art));
  }

  // The grid rows that follow a section line: consecutive lines of the
  // form |...|. Returns the index of the first one.
  std::pair<std::size_t, std::size_t> take_grid() {
    // The result is a half-open range, first up to but not including the second index. A blank or
    // comment line ends the grid, and both are equal when no row follows.
    const std::size_t first = next_;
    while (next_ < lines_.size() && is_grid_line(lines_[next_])) ++next_;
    return {first, next_};
  }
  void skip_grid() { take_grid(); }

  bool check_row_count(std::size_t section, std::size_t first, std::size_t end, int height) {
    const std::size_t rows = end - first;
    if (rows == static_cast<std::size_t>(height)) return true;
    // With no rows at all the fault is placed on the section line, otherwise on the last row
    // found.
    error(rows == 0 ? section : end - 1,
          "expected " + std::to_string(height) + " rows, found " + std::to_string(rows));
    return false;
  }

  bool read_char_grid(std::size_t section, ImageCells& cells) {
    auto [first, end] = take_grid();
    if (!check_row_count(section, first, end, cells.height)) return false;
    bool ok = true;
    for (std::size_t index = first; index < end; ++index) {
      std::string_view row = grid_cells(lines_[index]);
      std::vector<std::uint8_t> codes;
      for (std::size_t pos = 0; pos < row.size();) {
        char32_t cp = 0;
        if (!next_code_point(row, pos, cp)) {
          error(index, "invalid UTF-8 at cell " + std::to_string(codes.size() + 1));
          // Must leave at once: next_code_point does not advance pos on failure, so going on would
          // repeat the same byte forever.
          return false;
        }
        std::optional<std::uint8_t> code = unicode_to_cp437(cp);
        if (!code || *code == 0) {
          std::ostringstream hex;
          hex << std::hex << std::uppercase << static_cast<unsigned long>(cp);
          error(index, "cell " + std::to_string(codes.size() + 1) + ": character U+" + hex.str() +
                           " has no CP437 code");
          ok = false;
          // The blank stands in for the refused character so that later cell numbers and the width
          // check still count correctly; ok is already false, so it never reaches a finished
          // image.
          code = 0x20;
        }
        codes.push_back(*code);
      }
      // Width is counted in code points, not bytes, so a box-drawing character of three bytes is
      // one cell.
      if (codes.size() != static_cast<std::size_t>(cells.width)) {
        error(index, "row of " + std::to_string(codes.size()) + " cells, the width is " +
                         std::to_string(cells.width));
        ok = false;
      }
      cells.characters.insert(cells.characters.end(), codes.begin(), codes.end());
    }
    return ok;
  }

  bool read_colour_grid(std::size_t section, const Legend& legend, ImageCells& cells) {
    auto [first, end] = take_grid();
    if (!check_row_count(section, first, end, cells.height)) return false;
    bool ok = true;
    for (std::size_t index = first; index < end; ++index) {
      std::string_view row = grid_cells(lines_[index]);
      // Here bytes can be counted directly, because valid keys are single ASCII characters.
      if (row.size() != static_cast<std::size_t>(cells.width)) {
        error(index, "row of " + std::to_string(row.size()) + " colour keys, the width is " +
                         std::to_string(cells.width));
        ok = false;
        continue;
      }
      for (std::size_t x = 0; x < row.size(); ++x) {
        const auto key = static_cast<unsigned char>(row[x]);
        // The size test comes first, as a byte of a non-ASCII character is 128 or more and would
        // index past the legend.
        if (key >= legend.size() || !legend[key]) {
          error(index, "cell " + std::to_string(x + 1) + ": colour key '" + std::string(1, row[x]) +
                           "' is not in the legend");
          ok = false;
          cells.attributes.push_back(0);
        } else {
          cells.attributes.push_back(*legend[key]);
        }
      }
    }
    return ok;
  }

  bool read_uniform_colour(std::size_t index, const std::string& key, const Legend& legend,
                           ImageCells& cells) {
    if (key.size() != 1 || static_cast<unsigned char>(key[0]) >= legend.size() ||
        !legend[static_cast<unsigned char>(key[0])]) {
      error(index, "colour key '" + key + "' is not in the legend");
      return false;
    }
    // Stores the one attribute for every cell, giving the same layout as a full colour grid; the
    // caller has checked that the size is known.
    cells.attributes.assign(static_cast<std::size_t>(cells.width) * cells.height,
                            *legend[static_cast<unsigned char>(key[0])]);
    return true;
  }

  std::string_view file_name_;
  std::vector<std::string_view> lines_;
  // Index of the first line not yet consumed, shared by read, read_image and take_grid.
  std::size_t next_ = 0;
  Legend file_legend_{};
  ArtParseResult result_;
};

}  // namespace

// Decodes one UTF-8 character at pos. pos and code_point change only on success; false means
// either the end of the text or a malformed sequence, so callers test for the end themselves.
bool next_code_point(std::string_view text, std::size_t& pos, char32_t& code_point) {
  if (pos >= text.size()) return false;
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    code_point = lead;
    ++pos;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return false;
  }
  // Written as a subtraction from the checked pos, so it cannot wrap; a sequence cut off by the
  // end of the text is refused.
  if (text.size() - pos < length) return false;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if ((b & 0xC0) != 0x80) return false;
    // Each following byte adds six bits: E2 94 80 starts at 2, becomes 0x94, then 0x2500.
    value = (value << 6) | (b & 0x3F);
  }
  // minimum refuses a longer form than the value needs, such as C0 80 for 0; surrogates and values
  // above the Unicode range are refused as well.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  code_point = value;
  pos += length;
  return true;
}

ArtParseResult parse_art(std::string_view text, std::string_view file_name) {
  return ArtReader(text, file_name).read();
}

}  // namespace varnel
