#pragma once
// Texts the program writes in more than one place.

#include <string_view>

#ifndef VARNEL_VERSION
#error "VARNEL_VERSION is the CMake project version (see the root CMakeLists.txt)"
#endif

namespace varnel {

// The program's version: the CMake project version.
inline constexpr std::string_view kVersion = VARNEL_VERSION;
// The title line of the results screen and of every printout.
inline constexpr std::string_view kTitleText = "VARNEL Version " VARNEL_VERSION;
// The line end of the printouts and of the one line: line feed, then
// carriage return.
inline constexpr std::string_view kLineEnd = "\n\r";

}  // namespace varnel
