/*
 * Shows a set of three pages one at a time and turns them by key until the user leaves. The public
 * functions differ only in the page set they hand to one shared loop, and none puts back what the
 * pages covered.
 */
#include "driver/help.h"

#include <array>

#include "screen/images.h"

namespace varnel {
namespace {

using PageImage = void (*)(Screen&, int, int);
using PageSet = std::array<PageImage, 3>;

// PgUp arrives as NUL + "I", Up as NUL + "H".
bool pages_back(const std::string& key) { return key == "I" || key == "H"; }

// The page index stays within 0 to 2 because a step back from the first page or on from the last
// returns before the index moves.
void show_pages(Screen& screen, Keyboard& keyboard, const PageSet& pages) {
  std::size_t page = 0;
  for (;;) {
    pages[page](screen, 0, 0);
    float no_time_limit = 0;
    const std::string key = keyboard.wait_for_key_or_seconds(no_time_limit);
    if (key.size() == 1 && key[0] == kCharEsc) return;
    if (pages_back(key)) {
      if (page == 0) return;  // back from the first page leaves the help
      --page;
      continue;
    }
    if (page + 1 == pages.size()) return;
    ++page;
  }
}

}  // namespace

void show_input_help(Screen& screen, Keyboard& keyboard) {
  show_pages(screen, keyboard,
             {draw_input_help_page_1, draw_input_help_page_2, draw_input_help_page_3});
}

void show_setup_help(Screen& screen, Keyboard& keyboard) {
  show_pages(screen, keyboard,
             {draw_setup_help_page_1, draw_setup_help_page_2, draw_setup_help_page_3});
}

void definitions(Screen& screen, Keyboard& keyboard) {
  show_pages(screen, keyboard,
             {draw_definitions_page_1, draw_definitions_page_2, draw_definitions_page_3});
}

}  // namespace varnel
