/*
 * Makes bytes printable in one pass, at each position either copying a whole character or escaping
 * a single byte. visible_excerpt does the work; the other functions choose its limit and any
 * quotes. The limit counts input bytes, so escapes can make the result longer.
 */
#include "text/shown_text.h"

#include <cstdint>

namespace varnel {

std::string visible_excerpt(std::string_view bytes, std::size_t most) {
  const bool cut = bytes.size() > most;
  // A character split by the cut fails the length check below, so its remaining bytes come out as
  // escapes.
  if (cut) bytes = bytes.substr(0, most);
  std::string text;
  auto escape = [&text](unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    text += "\\x";
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
  };
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x20 && byte < 0x7f) {
      if (byte == '\\') text += '\\';
      text += static_cast<char>(byte);
      ++i;
      continue;
    }
    // A well-formed UTF-8 character passes (a name in the user's language);
    // C1 controls, stray and overlong bytes do not.
    std::size_t length = byte >= 0xf0 && byte < 0xf5 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc2 ? 2 : 0;
    if (byte >= 0xf5) length = 0;
    bool valid = length != 0 && i + length <= bytes.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(bytes[i + k]) & 0xc0) == 0x80;
    }
    if (valid) {
      std::uint32_t code = byte & (0x7f >> length);
      for (std::size_t k = 1; k < length; ++k) {
        code = code << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3f);
      }
      // Indexed by length. The two-byte minimum is 0xa0, not 0x80, to keep out C1 controls: c2 85
      // decodes to 0x85 and is escaped, c3 a9 to 0xe9 and is copied.
      const std::uint32_t least[] = {0, 0, 0xa0, 0x800, 0x10000};
      valid = code >= least[length] && code <= 0x10ffff && !(code >= 0xd800 && code < 0xe000);
    }
    if (valid) {
      text.append(bytes.substr(i, length));
      i += length;
    } else {
      escape(byte);
      // Moving on by one byte lets a good character right after a stray lead byte still be
      // recognised.
      ++i;
    }
  }
  if (cut) text += "...";
  return text;
}

std::string shown_value(std::string_view value) {
  return "'" + visible_excerpt(value, kMostShownValueBytes) + "'";
}

std::string shown_path(std::string_view path) { return visible_excerpt(path, kMostShownPathBytes); }

}  // namespace varnel
