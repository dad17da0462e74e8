#pragma once
// User values and file paths as a one-line message may show them: control
// bytes and broken UTF-8 written out, long texts cut, so that whatever a user
// or a file hands the program, a message stays one line that does nothing to
// the terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace varnel {

// The most bytes of a user's value a message shows.
inline constexpr std::size_t kMostShownValueBytes = 64;
// The most bytes of a path a message shows: more than any path a person
// types or a program makes, well short of the system's limit of 4096.
inline constexpr std::size_t kMostShownPathBytes = 512;

// At most the first `most` bytes, then "..."; control bytes and anything that
// is not well-formed UTF-8 written as \x1b, a backslash doubled.
std::string visible_excerpt(std::string_view bytes, std::size_t most);

// A user's value in a message: 'value', as visible_excerpt shows its first
// kMostShownValueBytes bytes.
std::string shown_value(std::string_view value);

// A file path in a message, as visible_excerpt shows its first
// kMostShownPathBytes bytes (no quotes, as the configuration's messages
// write their paths).
std::string shown_path(std::string_view path);

}  // namespace varnel
