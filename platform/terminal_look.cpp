// How the terminal shows the screen: glyphs, cell styles, the too-small
// message.

#include "platform/terminal_look.h"

#include <algorithm>
#include <utility>

#include "text/cp437.h"

namespace varnel {

// An empty representable is allowed and counts as no, so outside a UTF-8 locale each code whose
// glyph is not ASCII then gets its look-alike.
std::array<char32_t, 256> glyph_table(bool utf8_locale,
                                      const std::function<bool(char32_t)>& representable) {
  std::array<char32_t, 256> glyphs{};
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const char32_t unicode = cp437_to_unicode(byte);
    if (utf8_locale || unicode < 0x80) {
      glyphs[byte] = unicode;
    } else if (!cp437_is_line_or_block(byte) && representable && representable(unicode)) {
      glyphs[byte] = unicode;
    } else {
      glyphs[byte] = static_cast<char32_t>(cp437_ascii_lookalike(byte));
    }
  }
  return glyphs;
}

int terminal_colour(int pc_colour) {
  // The PC numbers blue as 1 and red as 4; the terminal the other way round.
  static constexpr int kLow[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // The low three bits pick the hue and bit 3, the bright one, passes through: 12 gives kLow[4] +
  // 8 = 9.
  return kLow[pc_colour & 7] + (pc_colour & 8);
}

// Attribute 1Eh has foreground 14 and background 1: sixteen colours give fg 11 and bg 4, eight
// give fg 3, bold and bg 4, monochrome gives bold and reverse.
CellStyle cell_style(std::uint8_t attribute, ColourDepth depth) {
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  CellStyle style;
  style.blink = (attribute & 0x80) != 0;
  switch (depth) {
    case ColourDepth::Sixteen:
      style.fg = terminal_colour(fg);
      style.bg = terminal_colour(bg);
      break;
    case ColourDepth::Eight:
      style.fg = terminal_colour(fg & 7);
      style.bg = terminal_colour(bg);
      style.bold = (fg & 8) != 0;
      break;
    case ColourDepth::Monochrome:
      style.bold = (fg & 8) != 0;
      // The intensity bit is masked off, so 08h is invisible too though bold is set, and 09h is
      // underlined and bold. A lit background is tested before the underline, so 11h is only
      // reversed.
      if (bg == 0 && (fg & 7) == 0) {
        style.invisible = true;
      } else if (bg != 0) {
        style.reverse = true;
      } else if ((fg & 7) == 1) {
        style.underline = true;
      }
      break;
  }
  return style;
}

std::vector<std::string> too_small_message(int columns, int rows) {
  // With a limit of 0 the cutting loop below would never shorten a word, so wrapping uses a width
  // of at least 1; the message still shows columns as given.
  const int width = std::max(columns, 1);
  const std::string sentences[] = {
      "VARNEL needs a terminal of at least " + std::to_string(kNeededColumns) + " x " +
          std::to_string(kNeededRows) + " (this one is " + std::to_string(columns) + " x " +
          std::to_string(rows) + ").",
      "Please enlarge the window.",
  };
  const auto limit = static_cast<std::size_t>(width);
  std::vector<std::string> lines;
  for (const std::string& sentence : sentences) {
    std::string line;
    std::size_t pos = 0;
    while (pos < sentence.size()) {
      const std::size_t end = std::min(sentence.find(' ', pos), sentence.size());
      std::string_view word(sentence.data() + pos, end - pos);
      pos = end + 1;
      // Leaves 1 to limit characters for the normal wrapping: at 5 columns "terminal" gives the
      // line "termi", and "nal" goes on.
      while (word.size() > limit) {  // a word wider than the terminal is cut
        if (!line.empty()) lines.push_back(std::exchange(line, std::string()));
        lines.emplace_back(word.substr(0, limit));
        word.remove_prefix(limit);
      }
      if (word.empty()) continue;
      if (line.empty()) {
        line = word;
      } else if (line.size() + 1 + word.size() <= limit) {
        line += ' ';
        line += word;
      } else {
        lines.push_back(std::exchange(line, std::string(word)));
      }
    }
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace varnel
