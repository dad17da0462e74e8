// User values and paths as messages show them.

#include "text/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

TEST(VisibleExcerpt, ControlBytesWrittenOutAndLongTextsCut) {
  const struct {
    std::string bytes;
    std::size_t most;
    const char* shown;
  } cases[] = {
      {"plain -84.35", 40, "plain -84.35"},
      {std::string("a\0b", 3), 40, "a\\x00b"},
      {"\x1b[2J\t\r\n", 40, "\\x1b[2J\\x09\\x0d\\x0a"},
      {"back\\slash", 40, "back\\\\slash"},
      {"/home/jos\xc3\xa9/.config", 40, "/home/jos\xc3\xa9/.config"},  // UTF-8 stays
      {"\xc2\x9b"
       "31m",
       40,
       "\\xc2\\x9b"
       "31m"},  // a C1 control does not
      {"\xff\xfe\xc3", 40, "\\xff\\xfe\\xc3"},
      {"0123456789", 4, "0123..."},
  };
  for (const auto& c : cases) EXPECT_EQ(visible_excerpt(c.bytes, c.most), c.shown) << c.shown;
}

TEST(Quoted, ValuesInQuotesCutAtTheCap) {
  EXPECT_EQ(shown_value("2027-03-14x"), "'2027-03-14x'");
  EXPECT_EQ(shown_value(""), "''");
  EXPECT_EQ(shown_value("a\nb\x1b]0;title\x07"), "'a\\x0ab\\x1b]0;title\\x07'");
  const std::string huge(100000, 'x');
  EXPECT_EQ(shown_value(huge), "'" + std::string(kMostShownValueBytes, 'x') + "...'");
  // A path is cut only beyond the system's limit of a path.
  const std::string path = "/" + std::string(kMostShownPathBytes - 1, 'd');
  EXPECT_EQ(shown_path(path), path);
  EXPECT_EQ(shown_path(path + "/f"), path + "...");
  EXPECT_EQ(shown_path("/tmp/a\rb"), "/tmp/a\\x0db");
}

}  // namespace
}  // namespace varnel
