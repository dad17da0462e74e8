// image_viewer: draws one stored image on an empty screen and prints page 0,
// so an image can be looked at without the program.
//
//   image_viewer NAME [ROW COL]   the 25 rows as UTF-8 text
//   image_viewer --attributes NAME [ROW COL]
//                                 then the 25 rows of attributes, two hex
//                                 digits a cell
//   image_viewer --list           the names of every image

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "screen/image_catalogue.h"
#include "screen/screen.h"
#include "screen/video_memory.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace {

std::string utf8(char32_t c) {
  std::string out;
  varnel::append_utf8(out, c);
  return out;
}

int usage() {
  std::cerr << "usage: image_viewer [--attributes] NAME [ROW COL] | image_viewer --list\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  bool attributes = false;
  if (arg < argc && std::string_view(argv[arg]) == "--list") {
    for (const auto& image : varnel::image_catalogue()) std::cout << image.name << "\n";
    return 0;
  }
  if (arg < argc && std::string_view(argv[arg]) == "--attributes") {
    attributes = true;
    ++arg;
  }
  if (argc - arg != 1 && argc - arg != 3) return usage();
  const varnel::CatalogueImage* image = varnel::find_image(argv[arg]);
  if (!image) {
    std::cerr << "image_viewer: no image named " << argv[arg] << "\n";
    return 1;
  }
  const int row = argc - arg == 3 ? std::atoi(argv[arg + 1]) : 0;
  const int col = argc - arg == 3 ? std::atoi(argv[arg + 2]) : 0;

  varnel::VideoMemory video;
  varnel::Screen screen(video);
  image->draw(screen, row, col);

  for (int r = 1; r <= varnel::VideoMemory::kRows; ++r) {
    std::string line;
    for (int c = 1; c <= varnel::VideoMemory::kColumns; ++c) {
      line += utf8(varnel::cp437_to_unicode(video.character(0, r, c)));
    }
    std::cout << line << "\n";
  }
  if (attributes) {
    for (int r = 1; r <= varnel::VideoMemory::kRows; ++r) {
      std::string line;
      for (int c = 1; c <= varnel::VideoMemory::kColumns; ++c) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", video.attribute(0, r, c));
        line += hex;
      }
      std::cout << line << "\n";
    }
  }
  return 0;
}
