#pragma once
// String, file and operating-system utilities.

#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// Splits text into words. words is resized to maxCount + 1: words[1..n]
// receive the words, words[0] the unsplit rest when the limit was reached.
// maxCount becomes the number of words found.
void PARSE(std::vector<std::string>& words, int& maxCount, std::string_view text);

// Removes every character of chars from text; returns the new length.
int stripchars(std::string& text, std::string_view chars);
// Moves text left past its leading blanks; returns the length from the first
// to the last non-blank character (0 when all blank). Trailing blanks stay.
int trimstr(std::string& text);
// 1-based position of the last occurrence of pattern in text, 0 when none.
int rinstr(int start, std::string_view text, std::string_view pattern);

// Full path of the running executable ("" when unknown).
std::string progpath();
struct DosVersion {
  int major = 0, minor = 0;
};
DosVersion dosversion();

// -1 when a directory entry of that name exists, else 0.
int EXIST(std::string_view name);

// Result codes of the file routines.
inline constexpr int kFileOk = 0;
inline constexpr int kFileNotFound = 0x102;
inline constexpr int kPathNotFound = 0x103;
inline constexpr int kAccessDenied = 0x105;
inline constexpr int kNoMoreFiles = 0x112;

struct FindState;  // directory scan kept between mode 1 and mode 2 calls
struct FindResult {
  int result = 0;
  std::string name;   // at most 12 characters would fit the original; full name kept here
  int attribute = 0;  // DOS attribute bits: 10h directory, 01h read-only, 20h archive
};
// Mode 1 finds the first match of spec (a path whose last part may hold * and ?),
// mode 2 the next; any other mode gives result 1.
FindResult findfile(std::string_view spec, int attributeMask, int mode, FindState*& state);
void findfile_close(FindState*& state);

int deletefile(std::string_view name);

// Writes text to standard output as it stands.
void dosprint(std::string_view text);

}  // namespace varnel
