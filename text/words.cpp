/*
 * Splits text into words and makes small edits and searches on strings. parse_words sizes the
 * vector, then split_words cuts views off the front of the text and hands each to a WordList,
 * which copies it into the next slot until the limit is reached. The unsplit rest comes back as a
 * view and goes into slot 0. The other functions stand alone.
 */
#include "text/words.h"

#include <algorithm>

namespace varnel {
namespace {

// --- parse_words ---

constexpr std::string_view kDelimiters = " \t/\\.,";
constexpr std::string_view kOpeners = "\"[{(";
// Each closer has the same index as its opener in kOpeners, and the split relies on that.
constexpr std::string_view kClosers = "\"]})";

bool is_delimiter(char c) { return kDelimiters.find(c) != std::string_view::npos; }

// The words found so far and the limit on them.
class WordList {
 public:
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
  // A one-character text is a word even if it is a delimiter: "," gives one word, while ",," is
  // trimmed to nothing and gives none.
  if (work.size() == 1) return list.store(work) ? std::string_view{} : work;
  while (!work.empty() && is_delimiter(work.back())) work.remove_suffix(1);

  while (true) {
    while (work.size() > 1 && is_delimiter(work.front())) work.remove_prefix(1);
    if (work.empty()) return {};
    if (work.size() == 1) return list.store(work) ? std::string_view{} : work;

    // The scan looks at every character but the last.
    bool resplit = false;
    // An opener in last place therefore stays part of its word: "ab(" is one word.
    for (std::size_t p = 0; p + 1 < work.size() && !resplit; ++p) {
      const char c = work[p];
      if (is_delimiter(c)) {
        // The failed word is still at the front of work, so with a limit of 1 "a,b,c" leaves
        // "b,c".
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
        const std::size_t closer = work.find(kClosers[opener]);
        // An unclosed group runs to the end of the text: "(a b" gives "a b". Nesting is not
        // counted: "(a(b)c)" gives "a(b" and then "c)".
        if (closer == std::string_view::npos || closer + 1 == work.size()) {
          if (!list.store(work.substr(0, std::min(closer, work.size())))) return rest;
          return {};
        }
        if (!list.store(work.substr(0, closer))) return rest;
        work.remove_prefix(closer + 1);
        resplit = true;
      } else if (p + 2 == work.size()) {
        return list.store(work) ? std::string_view{} : work;
      }
    }
  }
}

}  // namespace

void parse_words(std::vector<std::string>& words, int& max_count, std::string_view text) {
  constexpr int kAlwaysRoom = 256;
  int limit = std::max(max_count, 0);
  // Every stored word uses up at least one character, so the lower limit loses no words: 1000
  // becomes 300 for 300 characters and 256 for 10.
  if (limit > kAlwaysRoom && static_cast<std::size_t>(limit) > text.size())
    limit = static_cast<int>(std::max<std::size_t>(kAlwaysRoom, text.size()));
  // This overwrites the old strings before the split reads text, so text must not view an element
  // of words.
  words.assign(static_cast<std::size_t>(limit) + 1, std::string());
  WordList list(words, limit);
  words[0] = std::string(split_words(text, list));
  max_count = list.count();
}

int strip_chars(std::string& text, std::string_view chars) {
  std::erase_if(text, [chars](char c) { return chars.find(c) != std::string_view::npos; });
  return static_cast<int>(text.size());
}

int trim_leading_blanks(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  // An all-blank text returns here unchanged, with its blanks still in it.
  if (first == std::string::npos) return 0;
  text.erase(0, first);
  return static_cast<int>(text.find_last_not_of(' ') + 1);
}

int find_last(int start, std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return 0;
  const std::size_t left_out = start > 1 ? static_cast<std::size_t>(start) - 1 : 0;
  if (left_out > text.size()) return 0;
  // A match must lie wholly inside the searched part: for "ab" in "abab", start 1 gives 3, but
  // start 2 searches "aba" and gives 1.
  const std::string_view searched = text.substr(0, text.size() - left_out);
  if (pattern.size() > searched.size()) return 0;
  const std::size_t at = searched.rfind(pattern);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace varnel
