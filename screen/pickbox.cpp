/*
 * Shows a list of items in a box and lets the user move a bar through it until Enter or a hot key
 * ends the choice. pick_from_list runs the loop: PickLayout works out the columns once, PickList
 * draws pages and paints the bar, read_key supplies the keys, and SavedArea puts the covered cells
 * back when asked. Items are numbered from 1 and fill each column from top to bottom. The first
 * item shown is kept in PickBoxState, so it carries over to a later call with the same state.
 */
#include "screen/pickbox.h"

#include <algorithm>
#include <optional>

namespace varnel {
namespace {

constexpr int kScanHome = 71, kScanUp = 72, kScanPageUp = 73, kScanLeft = 75, kScanRight = 77,
              kScanEnd = 79, kScanDown = 80, kScanPageDown = 81;
constexpr int kEnter = 13;
constexpr int kBlankFrameStyle = 32;  // draw_box style whose every frame cell is a blank

char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string upper_ascii(std::string text) {
  for (char& c : text) c = upper_ascii(c);
  return text;
}

// Where the list's slots are: computed once per call from the rectangle and
// the longest item.
struct PickLayout {
  int item_count = 0;
  int max_len = 0;
  int inner_height = 1;
  int columns = 1;
  int page_size = 1;
  std::vector<int> column_x;  // x of column 1, 2, ...

  explicit PickLayout(const PickBoxParams& p) {
    item_count = static_cast<int>(p.items.size());
    for (const auto& item : p.items) max_len = std::max(max_len, static_cast<int>(item.size()));
    const int inner_width = p.right - p.left - 3;
    // A rectangle with no item row still gets one, so the scrolling below
    // always moves.
    inner_height = std::max(p.bottom - p.top - 1, 1);
    // Rounded up: 20 items in columns of 8 rows give 27 / 8 = 3.
    const int needed = (item_count + inner_height - 1) / inner_height;
    // Takes as many columns as fit, but no more than needed. With left 10, right 50 and max_len 8,
    // inner_width is 37, so 37 / 9 = 4 fit and, if 3 are needed, 3 are used. The floor of 1 covers
    // items wider than the box.
    columns = std::max(std::min(inner_width / (max_len + 1), needed), 1);
    // With those numbers the gap is 37 % 27 / 3 = 3, which puts the columns at x 12, 23 and 34.
    const int gap = std::max(inner_width % ((max_len + 1) * columns) / columns, 1);
    column_x.resize(static_cast<std::size_t>(columns));
    column_x[0] = p.left + 2;
    for (std::size_t j = 1; j < column_x.size(); ++j) column_x[j] = column_x[j - 1] + max_len + gap;
    page_size = columns * inner_height;
  }
};

struct ItemPlace {
  int row = 0, col = 0;  // 0 = not on the current page
};

class PickList {
 public:
  PickList(Screen& screen, PickBoxState& state, const PickBoxParams& params)
      : screen_(screen),
        state_(state),
        p_(params),
        layout_(params),
        places_(static_cast<std::size_t>(layout_.item_count) + 1) {}

  int count() const { return layout_.item_count; }
  int page_size() const { return layout_.page_size; }
  int clamp_item(int i) const { return std::clamp(i, 1, count()); }

  // A frame_style of 0 leaves out the outer frame, but the inside is drawn as a blank box either
  // way.
  void draw_frame() {
    if (p_.frame_style != 0)
      screen_.draw_box(p_.item_attr, p_.frame_style, p_.frame_attr, p_.page, p_.top, p_.left,
                       p_.bottom, p_.right);
    screen_.draw_box(p_.item_attr, kBlankFrameStyle, p_.frame_attr, p_.page, p_.top + 1,
                     p_.left + 1, p_.bottom - 1, p_.right - 1);
  }

  // Also clamps the caller's selection. The places are cleared first because shown and the paint
  // methods take a nonzero row to mean that the item is on this page.
  void draw_page(int& selection) {
    std::fill(places_.begin(), places_.end(), ItemPlace{});
    selection = clamp_item(selection);
    // The page scrolls by whole columns. With first at 1, a page of 6 and columns of 3, selection
    // 8 moves first to 4, so items 4 to 9 are shown.
    int& first = state_.first_shown;
    while (first + layout_.page_size - 1 < selection) first += layout_.inner_height;
    while (selection < first) first -= layout_.inner_height;
    // A first slot kept from a call with another layout may land before
    // item 1; the page then starts at item 1.
    first = std::max(first, 1);

    int row = p_.top + 1;
    std::size_t column = 0;
    for (int slot = 0, i = first; slot < layout_.page_size; ++slot, ++i) {
      const int x = layout_.column_x[column];
      if (i <= count()) {
        screen_.write_text(field_text(i), p_.page, row, x, p_.item_attr);
        places_[static_cast<std::size_t>(i)] = {row, x};
        paint_hot_letter(i);
      } else {
        screen_.write_text(std::string(static_cast<std::size_t>(layout_.max_len), ' '), p_.page,
                           row, x, p_.item_attr);
      }
      if (++row > p_.bottom - 1) {
        row = p_.top + 1;
        ++column;
        if (column >= layout_.column_x.size()) break;
      }
    }
  }

  bool shown(int i) const { return places_[static_cast<std::size_t>(i)].row != 0; }

  void paint_bar(int i) { paint_field(i, p_.bar_attr); }
  // The bar also covers the hot letter, so its attribute has to be painted again after the
  // field's.
  void unpaint_bar(int i) {
    paint_field(i, p_.item_attr);
    paint_hot_letter(i);
  }

  // The selection after a movement key of this scan code.
  int moved(int selection, int scan_code) const {
    // Steps off the first or last item wrap round. Other steps may leave the range 1 to n, and
    // pick_from_list clamps them: page up from 3 with a page of 10 gives -7, which becomes 1.
    const int n = count();
    switch (scan_code) {
      case kScanHome:
        return 1;
      case kScanEnd:
        return n;
      case kScanPageUp:
        return selection == 1 ? n : selection - layout_.page_size;
      case kScanPageDown:
        return selection == n ? 1 : selection + layout_.page_size;
      case kScanRight:
        return selection == n ? 1 : selection + layout_.inner_height;
      case kScanLeft:
        return selection == 1 ? n : selection - layout_.inner_height;
      case kScanUp:
        return selection == 1 ? n : selection - 1;
      case kScanDown:
        return selection == n ? 1 : selection + 1;
      default:
        return selection;
    }
  }

 private:
  std::string field_text(int i) const {
    std::string text = p_.items[static_cast<std::size_t>(i - 1)];
    text.resize(static_cast<std::size_t>(layout_.max_len), ' ');
    return text;
  }
  // hot_positions may be shorter than items; a missing entry or 0 means no hot letter. Positions
  // count from 1, hence the - 1 in paint_hot_letter.
  int hot_position(int i) const {
    const auto k = static_cast<std::size_t>(i - 1);
    return k < p_.hot_positions.size() ? p_.hot_positions[k] : 0;
  }
  void paint_hot_letter(int i) {
    const auto& place = places_[static_cast<std::size_t>(i)];
    if (place.row == 0) return;
    if (const int hot = hot_position(i))
      screen_.paint_attributes(p_.page, place.row, place.col + hot - 1, p_.hot_attr, 1);
  }
  void paint_field(int i, std::uint8_t attr) {
    const auto& place = places_[static_cast<std::size_t>(i)];
    if (place.row != 0)
      screen_.paint_attributes(p_.page, place.row, place.col, attr, layout_.max_len);
  }

  Screen& screen_;
  PickBoxState& state_;
  const PickBoxParams& p_;
  // Must stay declared before places_, whose size is taken from it: members are initialised in
  // declaration order.
  PickLayout layout_;
  std::vector<ItemPlace> places_;  // indexed by item number; [0] unused
};

// The cells of a rectangle of one page, kept while the list is up.
class SavedArea {
 public:
  SavedArea(VideoMemory& video, int page, int top, int left, int bottom, int right)
      : video_(video), page_(page), top_(top), left_(left), bottom_(bottom), right_(right) {
    for (int r = top_; r <= bottom_; ++r)
      for (int c = left_; c <= right_; ++c)
        cells_.push_back({video_.character(page_, r, c), video_.attribute(page_, r, c)});
  }
  // Walks the cells in the same order as the constructor. k advances for skipped cells too, so the
  // remaining ones stay matched.
  void restore() {
    std::size_t k = 0;
    for (int r = top_; r <= bottom_; ++r)
      for (int c = left_; c <= right_; ++c, ++k)
        if (VideoMemory::valid_cell(page_, r, c))
          video_.set_cell(page_, r, c, cells_[k].character, cells_[k].attribute);
  }

 private:
  VideoMemory& video_;
  int page_, top_, left_, bottom_, right_;
  std::vector<Cell> cells_;
};

// The key string k as pick_from_list reads it: letters upper-cased, and its
// character code or scan code.
struct ReadKey {
  std::string key;
  int scan_code = 0;
  int char_code = 0;
};

ReadKey read_key(Keyboard& keyboard) {
  keyboard.clear_typeahead();
  ReadKey k{keyboard.wait_key()};
  if (k.key.size() == 1) {
    k.key[0] = upper_ascii(k.key[0]);
    k.char_code = static_cast<unsigned char>(k.key[0]);
  } else if (k.key.size() == 2) {
    k.scan_code = static_cast<unsigned char>(k.key[1]);
  }
  return k;
}

// 1-based position of k in hot_keys, 0 when it is not a hot key. A single
// character that only matches the scan-code half of an extended hot key
// (";" against F1's NUL ";") does not count.
int hot_key_position(const std::string& hot_keys, const std::string& key) {
  // find reports an empty string at offset 0, which would otherwise count as the first hot key.
  if (key.empty()) return 0;
  const auto at = hot_keys.find(key);
  if (at == std::string::npos) return 0;
  if (key.size() == 1 && at > 0 && hot_keys[at - 1] == '\0') return 0;
  return static_cast<int>(at) + 1;
}

}  // namespace

PickBoxResult pick_from_list(Screen& screen, Keyboard& keyboard, PickBoxState& state,
                             const PickBoxParams& params) {
  PickBoxResult result;
  // clamp_item needs at least one item, since std::clamp requires its lower bound not to exceed
  // the upper.
  if (params.items.empty()) return result;

  PickList list(screen, state, params);
  const std::string hot_keys = upper_ascii(params.hot_keys);
  // The area must be saved before draw_frame, or restoring would bring back the list itself.
  std::optional<SavedArea> saved;
  if (params.save_area)
    saved.emplace(screen.video(), params.page, params.top, params.left, params.bottom,
                  params.right);

  int selection = list.clamp_item(params.selection);
  // When the whole list fits on one page, a first item kept from an earlier call would needlessly
  // hide the start of the list.
  if (list.page_size() >= list.count()) state.first_shown = 1;
  list.draw_frame();
  list.draw_page(selection);

  for (;;) {
    list.paint_bar(selection);
    const ReadKey k = read_key(keyboard);
    result.scan_code = k.scan_code;
    result.char_code = k.char_code;
    // Hot keys are tried before Enter and the movement keys, so a key listed in hot_keys loses its
    // usual meaning here. Its position becomes the selection as it is, without a clamp to the item
    // count.
    if (const int p = hot_key_position(hot_keys, k.key)) {
      selection = p;
      break;
    }
    if (k.char_code == kEnter) break;
    list.unpaint_bar(selection);
    selection = list.clamp_item(list.moved(selection, k.scan_code));
    // A move within the page needs no redraw; the bar itself is painted at the top of the loop.
    if (!list.shown(selection)) list.draw_page(selection);
  }

  if (saved) saved->restore();
  result.selection = selection;
  return result;
}

}  // namespace varnel
