// Draws a fixed test screen through the screen routines, shows it on the
// terminal and echoes every key string it reads, until "q". The presenter's
// end-to-end test drives it in tmux and reads the pane back.
//
// Layout (1-based rows and columns):
//   row 1        title, white on blue, "#" in the bottom right cell (25, 80)
//   rows 3-7     the four frame styles at columns 2, 22, 42, 62 (18 wide)
//   row 9        "F00" ... "F15": each foreground on black, from column 2, 4 apart
//   row 11       "B0" ... "B7": bright white on each background, from column 2, 4 apart
//   row 13       "BLINK" in blinking yellow on black at column 2
//   row 15       the code page 437 glyphs FA F9 F8 01 03 DB B2 B0 at column 2
//   row 17       "key:" and the bytes of the last key string in hex
//   row 19       the count of keys read ("keys: n")
//   row 21       the console's own printing; the cursor is shown there
//
// Keys with a meaning: "q" ends, "b" rings the console's bell, "e" sounds
// the keyboard's error buzz, "A" aborts (a fatal signal while the screen is
// up). Every other key is only shown.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/keyboard.h"
#include "screen/screen.h"
#include "screen/text_console.h"
#include "screen/video_memory.h"
#include "terminal/terminal.h"

namespace {

using varnel::colour_attribute;
using varnel::Screen;

std::string hex_bytes(const std::string& key) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if (!text.empty()) text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

void draw_test_screen(Screen& screen) {
  screen.write_text("VARNEL presenter demo - q quits", 0, 1, 1, colour_attribute(15, 1));
  screen.write_text("#", 0, 25, 80, colour_attribute(14, 0));

  for (int style = 1; style <= 4; ++style) {
    const int left = 2 + (style - 1) * 20;
    screen.draw_box(colour_attribute(7, 0), style, colour_attribute(11, 0), 0, 3, left, 7,
                    left + 17);
    screen.write_text("style " + std::to_string(style), 0, 5, left + 2, colour_attribute(7, 0));
  }

  for (int fg = 0; fg < 16; ++fg) {
    const std::string label = std::string(fg < 10 ? "F0" : "F1") + std::to_string(fg % 10);
    screen.write_text(label, 0, 9, 2 + fg * 4, colour_attribute(fg, 0));
  }
  for (int bg = 0; bg < 8; ++bg) {
    screen.write_text("B" + std::to_string(bg), 0, 11, 2 + bg * 4, colour_attribute(15, bg));
  }
  screen.write_text("BLINK", 0, 13, 2, colour_attribute(14 + 16, 0));
  screen.write_text("\xFA\xF9\xF8\x01\x03\xDB\xB2\xB0", 0, 15, 2, colour_attribute(7, 0));
}

}  // namespace

int main() {
  if (!varnel::terminal_available()) {
    std::fputs("presenter_demo needs a terminal.\n", stderr);
    return 1;
  }
  varnel::VideoMemory video;
  Screen screen(video);
  varnel::TextConsole console(screen);
  std::string error;
  auto terminal = varnel::Terminal::open(video, &error);
  if (!terminal) {
    std::fprintf(stderr, "presenter_demo: %s\n", error.c_str());
    return 1;
  }
  console.set_screen_mode(true);
  terminal->attach_console(&console);
  varnel::SteadyClock clock;
  varnel::Keyboard keyboard(*terminal, clock, *terminal);

  draw_test_screen(screen);
  screen.write_text("key:", 0, 17, 2, colour_attribute(7, 0));
  console.color(10, 0);
  console.locate(21, 2);
  console.print("ready");
  console.set_cursor_visible(true);

  int count = 0;
  for (;;) {
    const std::string key = keyboard.wait_key();
    if (key == "q") break;
    if (key == "A") std::abort();
    if (key == "b") console.bell();
    if (key == "e") keyboard.error_buzz();
    ++count;
    screen.clear_rectangle(17, 7, 17, 40, ' ', colour_attribute(7, 0));
    screen.write_text(hex_bytes(key), 0, 17, 7, colour_attribute(14, 0));
    screen.write_text("keys: " + std::to_string(count), 0, 19, 2, colour_attribute(7, 0));
  }
  terminal->close();
  return 0;
}
