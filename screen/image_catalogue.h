#pragma once
// The stored images by name: the catalogue of screen/images.h as data, for
// the programs and tests that pick an image at run time. The table is
// generated with the images themselves.

#include <cstdint>
#include <span>
#include <string_view>

#include "screen/screen.h"

namespace varnel {

struct CatalogueImage {
  std::string_view name;                 // the entry's name, "draw_results_frame"
  std::span<const std::uint8_t> record;  // its coded record
  void (*draw)(Screen& screen, int row, int col);
};

// Every image, in the order screen/images.h declares them.
std::span<const CatalogueImage> image_catalogue();

// The image of that name, or nullptr.
inline const CatalogueImage* find_image(std::string_view name) {
  for (const CatalogueImage& image : image_catalogue()) {
    if (image.name == name) return &image;
  }
  return nullptr;
}

}  // namespace varnel
