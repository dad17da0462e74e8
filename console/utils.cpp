/*
 * Splits command text into words, edits and searches strings, and finds, tests and deletes files
 * through POSIX calls that answer in DOS-style result codes and attributes. PARSE sizes the
 * caller's vector, and split_words then fills it through a WordList. A findfile search has two
 * phases: mode 1 scans the directory once into the caller's FindState, and mode 2 hands out the
 * remaining matches from there without touching the disk. Nothing is kept here between calls, so
 * the caller must pass the same FindState each time.
 */
#include "console/utils.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace varnel {
namespace {

// --- PARSE ---

constexpr std::string_view kDelimiters = " \t/\\.,";
constexpr std::string_view kOpeners = "\"[{(";
// Each closer sits at the index of its opener in kOpeners, so both strings must change together. A
// quote closes itself.
constexpr std::string_view kClosers = "\"]})";

bool is_delimiter(char c) { return kDelimiters.find(c) != std::string_view::npos; }

// The words found so far and the limit on them.
class WordList {
 public:
  // words must already hold limit + 1 elements, because store() assigns by index, starting at 1.
  // Slot 0 stays free for the unsplit rest.
  WordList(std::vector<std::string>& words, int limit) : words_(words), limit_(limit) {}
  // Stores a word, or returns false when the limit is already reached.
  bool store(std::string_view word) {
    if (count_ >= limit_) return false;
    ++count_;
    words_[static_cast<std::size_t>(count_)] = std::string(word);
    return true;
  }
  int count() const { return count_; }

 private:
  std::vector<std::string>& words_;
  int limit_;
  int count_ = 0;
};

// Splits work; returns the rest left unsplit when the word limit stops it.
std::string_view split_words(std::string_view work, WordList& list) {
  if (work.empty()) return {};
  // This test comes before the trimming, so a text of one delimiter, such as ",", is stored as a
  // word.
  if (work.size() == 1) return list.store(work) ? std::string_view{} : work;
  while (!work.empty() && is_delimiter(work.back())) work.remove_suffix(1);

  while (true) {
    while (work.size() > 1 && is_delimiter(work.front())) work.remove_prefix(1);
    // Reached when the text was nothing but delimiters, two or more of them.
    if (work.empty()) return {};
    if (work.size() == 1) return list.store(work) ? std::string_view{} : work;

    // The scan looks at every character but the last.
    bool resplit = false;
    for (std::size_t p = 0; p + 1 < work.size() && !resplit; ++p) {
      const char c = work[p];
      if (is_delimiter(c)) {
        // The word is cut from work only after it is stored, so a refused word is still at the
        // front of the returned rest.
        if (!list.store(work.substr(0, p))) return work;
        work.remove_prefix(p + 1);
        resplit = true;
      } else if (const std::size_t opener = kOpeners.find(c); opener != std::string_view::npos) {
        if (p > 0) {
          if (!list.store(work.substr(0, p))) return work;
          work.remove_prefix(p);
        }
        // work now begins with the opener; its group is the next word.
        const std::string_view rest = work;
        work.remove_prefix(1);
        // Groups do not nest, as the first matching closer ends the word: "(a(b)c)" gives "a(b"
        // and then "c)". Delimiters inside a group are kept.
        const std::size_t closer = work.find(kClosers[opener]);
        if (closer == std::string_view::npos || closer + 1 == work.size()) {
          // An unclosed group runs to the end of the text. When the word is refused, rest still
          // includes the opener that was removed above.
          if (!list.store(work.substr(0, std::min(closer, work.size())))) return rest;
          return {};
        }
        if (!list.store(work.substr(0, closer))) return rest;
        work.remove_prefix(closer + 1);
        resplit = true;
      } else if (p + 2 == work.size()) {
        // No delimiter or opener occurs before the last character, so all that remains is one
        // word.
        return list.store(work) ? std::string_view{} : work;
      }
    }
  }
}

// --- files ---

// A file name ends at its first NUL, as the names handed to DOS did.
std::string file_name(std::string_view name) {
  return std::string(name.substr(0, std::min(name.find('\0'), name.size())));
}

std::string parent_directory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool is_directory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

constexpr int kAttrReadOnly = 0x01;
constexpr int kAttrHidden = 0x02;
constexpr int kAttrSystem = 0x04;
constexpr int kAttrDirectory = 0x10;
constexpr int kAttrArchive = 0x20;

// DOS wildcards: * any run of characters, ? any one character. No other
// character is special, so names with brackets or backslashes match literally.
bool wildcard_match(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the latest * takes one more character and matching resumes just after it.
      // With "*ab" and "aab", b fails against the second a, so the * absorbs the first a and "ab"
      // then fits.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The attribute is derived from Unix metadata: a leading dot means hidden, and a missing owner
// write bit means read-only.
int entry_attribute(const std::string& name, const struct stat& info) {
  int attribute = S_ISDIR(info.st_mode) ? kAttrDirectory : kAttrArchive;
  if (!name.empty() && name.front() == '.') attribute |= kAttrHidden;
  if ((info.st_mode & S_IWUSR) == 0) attribute |= kAttrReadOnly;
  return attribute;
}

// The result code of a failed directory scan or file operation.
int failure_code(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    default:
      return kAccessDenied;
  }
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

// On return words[0] holds the unsplit rest and maxCount the number of words stored. text must not
// view a string inside words, which is overwritten before the split.
void PARSE(std::vector<std::string>& words, int& maxCount, std::string_view text) {
  constexpr int kAlwaysRoom = 256;
  int limit = std::max(maxCount, 0);
  // Each word uses up at least one character, so a huge limit can shrink to the text length
  // without losing words. A limit of 30000 for 80 characters allocates 257 strings.
  if (limit > kAlwaysRoom && static_cast<std::size_t>(limit) > text.size())
    limit = static_cast<int>(std::max<std::size_t>(kAlwaysRoom, text.size()));
  words.assign(static_cast<std::size_t>(limit) + 1, std::string());
  WordList list(words, limit);
  words[0] = std::string(split_words(text, list));
  maxCount = list.count();
}

int stripchars(std::string& text, std::string_view chars) {
  std::erase_if(text, [chars](char c) { return chars.find(c) != std::string_view::npos; });
  return static_cast<int>(text.size());
}

int trimstr(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  text.erase(0, first);
  // Trailing spaces stay in text and only the returned length leaves them out: "  ab " becomes "ab
  // " and gives 2. An all-blank text is left unchanged and gives 0.
  return static_cast<int>(text.find_last_not_of(' ') + 1);
}

int rinstr(int start, std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return 0;
  // start counts from the end, and a match must lie wholly before the characters left out. With
  // start 3, "abcabc" is searched as "abca", so "bc" is found at position 2.
  const std::size_t leftOut = start > 1 ? static_cast<std::size_t>(start) - 1 : 0;
  if (leftOut > text.size()) return 0;
  const std::string_view searched = text.substr(0, text.size() - leftOut);
  if (pattern.size() > searched.size()) return 0;
  const std::size_t at = searched.rfind(pattern);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string progpath() {
  std::string path(256, '\0');
  while (true) {
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return {};
    // readlink does not report truncation, so a completely filled buffer may hold a cut path and
    // is retried at twice the size.
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      return path;
    }
    if (path.size() >= 65536) return {};
    path.resize(path.size() * 2);
  }
}

DosVersion dosversion() { return {6, 22}; }

int EXIST(std::string_view name) {
  const std::string path = file_name(name);
  if (path.empty()) return 0;
  struct stat info {};
  // Directories count as existing too, and a link whose target is missing does not.
  return ::stat(path.c_str(), &info) == 0 ? -1 : 0;
}

FindResult findfile(std::string_view spec, int attributeMask, int mode, FindState& state) {
  if (mode == 2) {
    if (state.next >= state.matches.size()) return {kNoMoreFiles, {}, 0};
    const FoundEntry& entry = state.matches[state.next++];
    return {kFileOk, entry.name, entry.attribute};
  }
  if (mode != 1) return {1, {}, 0};

  // Resetting first means that mode 2 after a failed mode 1 reports kNoMoreFiles, not matches of
  // an earlier search. spec must not view a name held in state.
  state = FindState{};
  const std::string path = file_name(spec);
  const std::size_t slash = path.rfind('/');
  const std::string directory =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string_view pattern =
      std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
  // Taken literally, *.* would miss names without a dot.
  if (pattern == "*.*") pattern = "*";
  if (pattern.empty()) return {kFileNotFound, {}, 0};

  errno = 0;
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
  // A missing directory is a path error here, whereas failure_code would call ENOENT a missing
  // file.
  if (!dir) return {errno == ENOENT ? kPathNotFound : failure_code(errno), {}, 0};

  // Read-only and archive bits in the mask have no effect. An entry needs all its special bits
  // allowed: a hidden directory (12h) is skipped when only 10h is asked for.
  const int wanted = attributeMask & (kAttrHidden | kAttrSystem | kAttrDirectory);
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || !wildcard_match(pattern, name)) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir.get()), name.c_str(), &info, 0) != 0) continue;
    const int attribute = entry_attribute(name, info);
    // Normal entries are always found; the special kinds only when asked for.
    if ((attribute & (kAttrHidden | kAttrSystem | kAttrDirectory) & ~wanted) != 0) continue;
    state.matches.push_back({name, attribute});
  }
  // readdir returns names in no particular order, so sorting makes the sequence of results
  // repeatable.
  std::sort(state.matches.begin(), state.matches.end(),
            [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
  if (state.matches.empty()) return {kFileNotFound, {}, 0};
  const FoundEntry& first = state.matches[state.next++];
  return {kFileOk, first.name, first.attribute};
}

int deletefile(std::string_view name) {
  const std::string path = file_name(name);
  if (::unlink(path.c_str()) == 0) return kFileOk;
  // errno is saved because the stat in is_directory may overwrite it. unlink gives ENOENT for a
  // missing file and a missing directory alike, and the parent check tells them apart.
  const int error = errno;
  if (error == ENOENT && !is_directory(parent_directory(path))) return kPathNotFound;
  return failure_code(error);
}

void dosprint(std::string_view text) {
  // Written by length, so embedded NULs go out as well, and no newline is added.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace varnel
