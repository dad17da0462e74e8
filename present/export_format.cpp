#include "present/export_format.h"

#include <charconv>

namespace varnel {

std::string export_number(double value) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

}  // namespace varnel
