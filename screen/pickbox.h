#pragma once
// pick_from_list: a list of strings inside a rectangle of the screen with a
// highlight bar the user moves with the cursor keys; it ends on Enter or on
// one of the caller's hot keys.
//
// The items are laid out in as many columns as fit (column after column,
// each top to bottom over the rows strictly inside the rectangle) and scroll
// a column at a time when there are more items than slots.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "screen/screen.h"

namespace varnel {

// What survives between calls: the item shown in the first slot.
struct PickBoxState {
  int first_shown = 1;
};

struct PickBoxParams {
  // Keep the screen under the rectangle and put it back when the list ends;
  // otherwise the list stays on the screen.
  bool save_area = false;
  int page = 0;                                  // display page of every write
  int top = 1, left = 1, bottom = 1, right = 1;  // the frame's rectangle
  int selection = 1;                             // the item highlighted first
  std::uint8_t item_attr = 0x07;                 // item texts and the blank interior
  int frame_style = 0;                           // 0 = no frame, else a draw_box style
  std::uint8_t frame_attr = 0x07;
  std::uint8_t hot_attr = 0x0F;  // each item's hot letter
  std::uint8_t bar_attr = 0x70;  // the highlight bar
  // Keys that end the list besides Enter, each as its key string (one
  // character, or NUL + scan code); letters match in either case.
  std::string hot_keys;
  std::vector<std::string> items;  // item 1 is items[0]
  // Parallel to items: the 1-based position of each item's hot letter, 0 or
  // missing = none.
  std::vector<int> hot_positions;
};

struct PickBoxResult {
  // The item under the bar after Enter, or the 1-based position in hot_keys
  // of the key that ended the list. 0 when there were no items.
  int selection = 0;
  int scan_code = 0;  // of the ending key, 0 for a character key
  int char_code = 0;  // of the ending key (letters upper-cased), 0 for an extended key
};

// Shows the list and returns when a list-ending key is pressed. With no
// items it returns at once without drawing.
PickBoxResult pick_from_list(Screen& screen, Keyboard& keyboard, PickBoxState& state,
                             const PickBoxParams& params);

}  // namespace varnel
