// Reads a tmux pane as `tmux capture-pane -p -e` prints it (text with SGR
// escape codes) from standard input and reports cells of it, so that the
// end-to-end tests can check characters and colours at a known place.
//
//   pane_cells ROW COL [COUNT]
//
// prints three lines: the COUNT characters (default 1) from 1-based (ROW,
// COL) in UTF-8; the style of the first of them as
//   fg=<colour> bg=<colour> bold=<0|1> blink=<0|1> reverse=<0|1>
// (a colour is a number 0-255, "rgb" or "default"); and "uniform" when all
// COUNT cells share that style, else "mixed". Every character counts as one
// cell. Exits 2 on bad arguments, 1 when the cells are not in the pane.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Style {
  std::string fg = "default";
  std::string bg = "default";
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const Style&) const = default;
};

struct Cell {
  std::string text;
  Style style;
};

std::vector<int> sgr_numbers(const std::string& params) {
  std::vector<int> numbers;
  int value = 0;
  bool any = false;
  for (const char c : params) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    } else {
      numbers.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  numbers.push_back(any ? value : 0);
  return numbers;
}

void apply_sgr(const std::string& params, Style& style) {
  const std::vector<int> n = sgr_numbers(params);
  for (std::size_t i = 0; i < n.size(); ++i) {
    const int code = n[i];
    if (code == 0) {
      style = Style();
    } else if (code == 1) {
      style.bold = true;
    } else if (code == 22) {
      style.bold = false;
    } else if (code == 5) {
      style.blink = true;
    } else if (code == 25) {
      style.blink = false;
    } else if (code == 7) {
      style.reverse = true;
    } else if (code == 27) {
      style.reverse = false;
    } else if (code >= 30 && code <= 37) {
      style.fg = std::to_string(code - 30);
    } else if (code >= 90 && code <= 97) {
      style.fg = std::to_string(code - 90 + 8);
    } else if (code == 39) {
      style.fg = "default";
    } else if (code >= 40 && code <= 47) {
      style.bg = std::to_string(code - 40);
    } else if (code >= 100 && code <= 107) {
      style.bg = std::to_string(code - 100 + 8);
    } else if (code == 49) {
      style.bg = "default";
    } else if (code == 38 || code == 48) {
      std::string& target = code == 38 ? style.fg : style.bg;
      if (i + 2 < n.size() && n[i + 1] == 5) {
        target = std::to_string(n[i + 2]);
        i += 2;
      } else if (i + 4 < n.size() && n[i + 1] == 2) {
        target = "rgb";
        i += 4;
      }
    }
  }
}

// Splits one captured line into cells; the style carries over from line to
// line as the escape codes do.
std::vector<Cell> parse_line(const std::string& line, Style& style) {
  std::vector<Cell> cells;
  std::size_t i = 0;
  while (i < line.size()) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte == 0x1B) {
      if (i + 1 < line.size() && line[i + 1] == '[') {
        std::size_t end = i + 2;
        while (end < line.size() && !(line[end] >= 0x40 && line[end] <= 0x7E)) ++end;
        if (end < line.size() && line[end] == 'm')
          apply_sgr(line.substr(i + 2, end - i - 2), style);
        i = end + 1;
      } else {
        i += 2;
      }
      continue;
    }
    std::size_t length = 1;
    if (byte >= 0xF0) {
      length = 4;
    } else if (byte >= 0xE0) {
      length = 3;
    } else if (byte >= 0xC0) {
      length = 2;
    }
    cells.push_back({line.substr(i, length), style});
    i += length;
  }
  return cells;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: pane_cells ROW COL [COUNT] < capture\n";
    return 2;
  }
  const int row = std::atoi(argv[1]);
  const int col = std::atoi(argv[2]);
  const int count = argc == 4 ? std::atoi(argv[3]) : 1;
  if (row < 1 || col < 1 || count < 1) {
    std::cerr << "pane_cells: ROW, COL and COUNT start at 1\n";
    return 2;
  }

  Style style;
  std::vector<Cell> wanted;
  std::string line;
  for (int number = 1; std::getline(std::cin, line); ++number) {
    const std::vector<Cell> cells = parse_line(line, style);
    if (number != row) continue;
    for (int c = col; c < col + count; ++c) {
      if (static_cast<std::size_t>(c) > cells.size()) break;
      wanted.push_back(cells[static_cast<std::size_t>(c - 1)]);
    }
  }
  if (wanted.size() != static_cast<std::size_t>(count)) {
    std::cerr << "pane_cells: cells " << row << "," << col << " (+" << count
              << ") are not in the pane\n";
    return 1;
  }

  std::string text;
  bool uniform = true;
  for (const Cell& cell : wanted) {
    text += cell.text;
    uniform = uniform && cell.style == wanted.front().style;
  }
  const Style& first = wanted.front().style;
  std::cout << text << "\n"
            << "fg=" << first.fg << " bg=" << first.bg << " bold=" << first.bold
            << " blink=" << first.blink << " reverse=" << first.reverse << "\n"
            << (uniform ? "uniform" : "mixed") << "\n";
  return 0;
}
