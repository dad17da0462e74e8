// The terminal chart's canvas: the colours and the character set chosen from
// what the output, the terminal database, the locale and the environment
// say, the terminal too narrow for the chart, and the database's answers for
// the terminal types every Debian system has (package ncurses-base).

#include "driver/chart_canvas.h"

#include <gtest/gtest.h>

#include "terminal/terminfo.h"

namespace varnel {
namespace {

using chart::TerminalColours;

// Each row fills a ChartOutput and checks the canvas chosen from it. A pipe is monochrome and
// UTF-8 even in another locale. On a terminal, 256 colours or more give k256, 88 and 16 give
// kSixteen, and 8 gives kEight unless COLORTERM is truecolor or 24bit. A type with no colours
// stays monochrome whatever COLORTERM says, and a non-empty NO_COLOR overrides both.
TEST(ChartCanvas, ColoursAndCharactersFollowTheOutput) {
  struct Case {
    const char* what;
    bool is_terminal;
    int terminfo_colours;
    const char* no_color;
    const char* colorterm;
    bool utf8_locale;
    TerminalColours colours;
    bool utf8;
  };
  const Case cases[] = {
      {"a pipe, whatever the terminal type", false, 256, "", "truecolor", false,
       TerminalColours::kMonochrome, true},
      {"256 colours", true, 256, "", "", true, TerminalColours::k256, true},
      {"more than 256", true, 16777216, "", "", true, TerminalColours::k256, true},
      {"88 colours have not the 256 palette", true, 88, "", "", true, TerminalColours::kSixteen,
       true},
      {"16 colours", true, 16, "", "", true, TerminalColours::kSixteen, true},
      {"8 colours", true, 8, "", "", true, TerminalColours::kEight, true},
      {"8 colours, COLORTERM truecolor", true, 8, "", "truecolor", true, TerminalColours::k256,
       true},
      {"8 colours, COLORTERM 24bit", true, 8, "", "24bit", true, TerminalColours::k256, true},
      {"8 colours, another COLORTERM", true, 8, "", "yes", true, TerminalColours::kEight, true},
      {"no colours (vt100) despite COLORTERM", true, 0, "", "truecolor", true,
       TerminalColours::kMonochrome, true},
      {"NO_COLOR wins", true, 256, "1", "truecolor", true, TerminalColours::kMonochrome, true},
      {"an empty NO_COLOR does not count", true, 256, "", "", true, TerminalColours::k256, true},
      {"a locale that is not UTF-8", true, 256, "", "", false, TerminalColours::k256, false},
      {"monochrome and not UTF-8", true, 0, "", "", false, TerminalColours::kMonochrome, false},
  };
  for (const Case& c : cases) {
    ChartOutput output;
    output.is_terminal = c.is_terminal;
    // The same size in each row, above the 80 columns a chart needs: it must reach the canvas
    // unchanged whatever colours are chosen.
    output.columns = 100;
    output.rows = 30;
    output.terminfo_colours = c.terminfo_colours;
    output.no_color = c.no_color;
    output.colorterm = c.colorterm;
    output.utf8_locale = c.utf8_locale;
    const chart::ChartCanvas canvas = chart_canvas(output);
    EXPECT_EQ(canvas.colours, c.colours) << c.what;
    EXPECT_EQ(canvas.utf8, c.utf8) << c.what;
    EXPECT_EQ(canvas.columns, 100) << c.what;
    EXPECT_EQ(canvas.rows, 30) << c.what;
  }
}

// Refusal takes both a terminal and a width from 1 to 79: 79 is refused and 80 is not. A width of
// 0 passes, and so does 40 when the output is no terminal.
TEST(ChartCanvas, ATerminalNarrowerThanTheChartIsRefused) {
  struct Case {
    bool is_terminal;
    int columns;
    bool refused;
  };
  for (const Case c : {Case{true, 79, true}, Case{true, 1, true}, Case{true, 80, false},
                       Case{true, 200, false}, Case{true, 0, false}, Case{false, 40, false}}) {
    ChartOutput output;
    output.is_terminal = c.is_terminal;
    output.columns = c.columns;
    // An empty string means there is no problem; the text doubles as the yes-or-no answer.
    const std::string problem = chart_canvas_problem(output);
    EXPECT_EQ(!problem.empty(), c.refused) << c.is_terminal << " " << c.columns;
    if (c.refused) {
      EXPECT_NE(
          problem.find("at least 80 columns (this one has " + std::to_string(c.columns) + ")"),
          std::string::npos)
          << problem;
      // The message has to stay on one line.
      EXPECT_EQ(problem.find('\n'), std::string::npos);
    }
  }
}

// The expected counts come from the terminal database of the machine running the test, so it must
// hold these entries. An unknown or empty type gives 0, the same as a known type without colours,
// so callers cannot tell the two apart.
TEST(Terminfo, ColoursOfTheTerminalType) {
  struct Case {
    const char* type;
    int colours;
  };
  for (const Case c :
       {Case{"xterm-256color", 256}, Case{"linux", 8}, Case{"xterm", 8}, Case{"vt100", 0},
        Case{"dumb", 0}, Case{"no-such-terminal-type", 0}, Case{"", 0}}) {
    EXPECT_EQ(terminfo_colours(c.type), c.colours) << c.type;
  }
  // Null is what getenv returns when a variable is unset, so it must be accepted like an unknown
  // type.
  EXPECT_EQ(terminfo_colours(nullptr), 0);
  // Asking twice gives the same answer: nothing is left set up in between.
  EXPECT_EQ(terminfo_colours("xterm-256color"), 256);
}

}  // namespace
}  // namespace varnel
