#pragma once
// Word splitting and small text edits.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// The one digit test: 0 to 9 only, whatever the locale.
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Splits text into words at blanks, TABs, "/", "\", "." and ","; a double
// quote, "[", "{" or "(" opens a group that runs to its first matching
// closer and is one word. words is resized to max_count + 1 (a negative
// max_count counts as 0; a limit above 256 that the text is too short to
// reach gives max(256, text length) + 1 slots): words[1..n] receive the
// words, words[0] the unsplit rest from the first word that found no room
// (empty when the whole text was split). max_count becomes the number of
// words stored.
void parse_words(std::vector<std::string>& words, int& max_count, std::string_view text);

// Removes every character of chars from text (which shrinks to what stays);
// returns the new length.
int strip_chars(std::string& text, std::string_view chars);
// Moves text left past its leading blanks; returns the length from the first
// to the last non-blank character (0 when all blank). Trailing blanks stay,
// so the caller keeps the first result characters.
int trim_leading_blanks(std::string& text);
// 1-based position of the last occurrence of pattern in text, 0 when none
// (or when pattern is empty). start 0 or 1 searches all of text; start k
// leaves the last k - 1 characters out of the search.
int find_last(int start, std::string_view text, std::string_view pattern);

}  // namespace varnel
