#pragma once
// Reader of the image art sources (screen/images/*.img; the format is
// described in screen/images/README.md). The build-time image compiler
// turns what this reads into records; nothing in the running program uses
// it.

#include <string>
#include <string_view>
#include <vector>

#include "screen/image_record.h"

namespace varnel {

struct ArtImage {
  std::string name;
  int line = 0;  // line of its "image" directive
  ImageCells cells;
};

struct ArtParseResult {
  std::vector<ArtImage> images;     // the images read without a fault
  std::vector<std::string> errors;  // "file:line: what is wrong", in file order
};

// Reads every image of one art source. file_name only labels the messages.
ArtParseResult parse_art(std::string_view text, std::string_view file_name);

// Decodes one UTF-8 sequence at text[pos]; on success moves pos past it and
// returns true. Refuses overlong forms, surrogates and values above 10FFFFh.
bool next_code_point(std::string_view text, std::size_t& pos, char32_t& code_point);

}  // namespace varnel
