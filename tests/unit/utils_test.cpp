/*
 * Checks the text and file helpers against fixed expected results. The parsing and string tests
 * run tables of cases through one loop and print the input on failure, so a new case is just a new
 * row. The file tests share a fixture that builds a fresh directory under /tmp for each test, so a
 * deletion in one cannot affect another. Within a test, order matters, since later checks rely on
 * what earlier calls left on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "text/words.h"

namespace varnel {
namespace {

using namespace std::string_literals;

struct ParseCase {
  std::string text;
  int max_count;
  std::vector<std::string> words;  // words[1..]
  std::string rest;                // words[0]
};

TEST(Parse, SplitsIntoWordsAndGroups) {
  // A group runs to the first closer that matches its opener: "((a))" gives "(a", then the
  // leftover ")" as a word. Text beyond the limit comes back unparsed, so with limit 1 the rest
  // keeps its quotes: "b c" d.
  const ParseCase cases[] = {
      {"P 20", 5, {"P", "20"}, ""},
      {"  C  ", 4, {"C"}, ""},
      {"A B C", 2, {"A", "B"}, "C"},
      {"x(a b)y", 5, {"x", "a b", "y"}, ""},
      {"", 5, {}, ""},
      {"/", 5, {"/"}, ""},
      {"   ", 5, {}, ""},
      {"ab", 5, {"ab"}, ""},
      {"a/b\\c.d,e\tf", 9, {"a", "b", "c", "d", "e", "f"}, ""},
      {"one,,,two...", 5, {"one", "two"}, ""},
      {"say \"hello there\" now", 5, {"say", "hello there", "now"}, ""},
      {"[a b]{c d}", 5, {"a b", "c d"}, ""},
      {"(unclosed group", 5, {"unclosed group"}, ""},
      {"x(", 5, {"x("}, ""},
      {"(a]b)", 5, {"a]b"}, ""},
      {"((a))", 5, {"(a", ")"}, ""},
      {"\"\" x", 5, {"", "x"}, ""},
      {"a \"b c\" d", 1, {"a"}, "\"b c\" d"},
      {"A B C D", 0, {}, "A B C D"},
      {"Q", 0, {}, "Q"},
      {"L 12 M", -3, {}, "L 12 M"},
  };
  for (const auto& c : cases) {
    // Old contents show that parse_words replaces whatever the vector held.
    std::vector<std::string> words = {"stale", "stale"};
    // Goes in as the limit and comes back as the number of words found.
    int count = c.max_count;
    parse_words(words, count, c.text);
    ASSERT_EQ(count, static_cast<int>(c.words.size())) << "'" << c.text << "'";
    // One slot per allowed word plus words[0]: limit 5 gives 6 slots, limit -3 gives 1. It must be
    // an ASSERT, because the iterators below would run past a shorter vector.
    ASSERT_EQ(words.size(), static_cast<std::size_t>(std::max(c.max_count, 0)) + 1) << c.text;
    EXPECT_EQ(std::vector<std::string>(words.begin() + 1, words.begin() + 1 + count), c.words)
        << "'" << c.text << "'";
    for (std::size_t i = c.words.size() + 1; i < words.size(); ++i) EXPECT_EQ(words[i], "");
    EXPECT_EQ(words[0], c.rest) << "'" << c.text << "'";
  }
}

// INT_MAX + 1 slots would overflow an int, so the size must be bounded apart from the limit.
TEST(Parse, AHugeLimitDoesNotAllocateSlotsTheTextCannotFill) {
  std::vector<std::string> words;
  int count = INT_MAX;
  parse_words(words, count, "N 16");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(words.size(), 257u);
  EXPECT_EQ(words[2], "16");
}

TEST(StringRoutines, StripcharsTrimstrRinstr) {
  std::string text = "-P/20";
  EXPECT_EQ(strip_chars(text, "-/"), 3);
  EXPECT_EQ(text, "P20");
  text = "--//";
  EXPECT_EQ(strip_chars(text, "-/"), 0);
  text = "abc";
  EXPECT_EQ(strip_chars(text, ""), 3);

  struct TrimCase {
    std::string text, moved;
    int length;
  };
  // The returned length leaves out blanks at both ends, but only leading ones are removed: " a b "
  // becomes "a b " and returns 3. An all-blank text stays unchanged and returns 0.
  const TrimCase trims[] = {
      {"  C  ", "C  ", 1}, {"N", "N", 1}, {"   ", "   ", 0}, {"", "", 0}, {" a b ", "a b ", 3}};
  for (const auto& c : trims) {
    std::string t = c.text;
    EXPECT_EQ(trim_leading_blanks(t), c.length) << "'" << c.text << "'";
    EXPECT_EQ(t, c.moved) << "'" << c.text << "'";
  }

  struct RinstrCase {
    int start;
    std::string text, pattern;
    int position;
  };
  // Positions count from 1, and 0 means not found. A start above 1 counts from the end, and the
  // match must end by length - start + 1: in the 19-character path, 11 allows up to 9 and finds 9,
  // while 12 allows up to 8 and finds 3.
  const RinstrCase finds[] = {
      {0, "C:\\TOOLS\\VARNEL.EXE", "\\", 9},
      {1, "C:\\TOOLS\\VARNEL.EXE", "\\", 9},
      {12, "C:\\TOOLS\\VARNEL.EXE", "\\", 3},
      {11, "C:\\TOOLS\\VARNEL.EXE", "\\", 9},
      {0, "/usr/local/bin/varnel", "/", 15},
      {0, "abcabc", "bc", 5},
      {2, "abcabc", "bc", 2},
      {0, "abc", "abcd", 0},
      {0, "abc", "x", 0},
      {0, "abc", "", 0},
      {4, "abc", "a", 0},
      {5, "abc", "a", 0},
      {-7, "abc", "c", 3},
      {INT_MAX, "abc", "c", 0},
  };
  for (const auto& c : finds)
    EXPECT_EQ(find_last(c.start, c.text, c.pattern), c.position)
        << c.start << " '" << c.text << "' '" << c.pattern << "'";
}

TEST(System, ProgramPath) {
  const std::string path = program_path();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  // Paths compare as text, so program_path must already have its symbolic links resolved.
  EXPECT_EQ(std::filesystem::path(path), std::filesystem::canonical("/proc/self/exe"));
}

// A scratch directory with a few entries, removed afterwards.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, since mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/varnel-utils-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    for (const char* name : {"a.cfg", "b.cfg", ".hidden.cfg", "noext", "[x]"}) touch(name);
    std::filesystem::create_directory(dir + "/sub.cfg");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the byte is written before the
  // test goes on.
  void touch(const std::string& name) { std::ofstream(dir + "/" + name) << "x"; }

  std::string dir;
};

TEST_F(FilesTest, ExistTellsWhetherAnEntryExists) {
  EXPECT_EQ(file_exists(dir + "/a.cfg"), -1);
  EXPECT_EQ(file_exists(dir + "/sub.cfg"), -1);
  // The s suffix keeps the NUL inside the string; the name ends there, so a.cfg is found.
  EXPECT_EQ(file_exists(dir + "/a.cfg\0junk"s), -1);
  EXPECT_EQ(file_exists(dir + "/missing.cfg"), 0);
  EXPECT_EQ(file_exists(dir + "/nodir/a.cfg"), 0);
  EXPECT_EQ(file_exists(dir + "/*.cfg"), 0);
  EXPECT_EQ(file_exists(""), 0);
  EXPECT_EQ(file_exists("\0"s), 0);
}

TEST_F(FilesTest, DeletefileResultCodes) {
  EXPECT_EQ(delete_file(dir + "/a.cfg"), kFileOk);
  EXPECT_EQ(file_exists(dir + "/a.cfg"), 0);
  EXPECT_EQ(delete_file(dir + "/a.cfg"), kFileNotFound);
  EXPECT_EQ(delete_file(dir + "/nodir/a.cfg"), kPathNotFound);
  // b.cfg is a file used as a folder; it must survive until its own deletion below.
  EXPECT_EQ(delete_file(dir + "/b.cfg/x"), kPathNotFound);
  EXPECT_EQ(delete_file(dir + "/sub.cfg"), kAccessDenied);
  // Refused whoever asks, even the superuser.
  EXPECT_EQ(delete_file("/proc/version"), kAccessDenied);
  EXPECT_EQ(delete_file(dir + "/" + std::string(5000, 'n')), kPathNotFound);
  EXPECT_EQ(delete_file(dir + "/b.cfg\0"s), kFileOk);
  EXPECT_EQ(delete_file(""), kFileNotFound);
}

}  // namespace
}  // namespace varnel
