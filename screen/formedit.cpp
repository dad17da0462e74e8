#include "screen/formedit.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "text/numtext.h"
#include "text/words.h"

namespace varnel {
namespace {

// The keys that end a field, in the order the form editor knows them.
enum class ExitKey { none, enter, up, down, page_up, page_down, function, escape };

ExitKey exit_key_of(const std::string& key) {
  if (key.size() == 1) {
    if (key[0] == kCharEnter) return ExitKey::enter;
    if (key[0] == kCharEsc) return ExitKey::escape;
    return ExitKey::none;
  }
  if (!is_extended(key)) return ExitKey::none;
  const char scan = key[1];
  if (scan == kScanUp) return ExitKey::up;
  if (scan == kScanDown) return ExitKey::down;
  if (scan == kScanPgUp) return ExitKey::page_up;
  if (scan == kScanPgDn) return ExitKey::page_down;
  if (scan >= kScanF1 && scan <= kScanF10) return ExitKey::function;
  return ExitKey::none;
}

bool is_upper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool is_letter(unsigned char c) { return is_upper(c) || is_lower(c); }
char to_upper(unsigned char c) { return static_cast<char>(is_lower(c) ? c - 32 : c); }
char to_lower(unsigned char c) { return static_cast<char>(is_upper(c) ? c + 32 : c); }

// The character stored for ch typed at a position of mask character `kind`
// (the +128 already taken off), or nothing when the position refuses it.
std::optional<char> accept(unsigned char kind, unsigned char ch) {
  const bool digit = is_digit(ch), blank = ch == ' ', sign = ch == '+' || ch == '-';
  switch (kind) {
    case '.':
      if (digit || blank || sign || ch == '.') return static_cast<char>(ch);
      return std::nullopt;
    case '#':
      if (digit || blank || sign) return static_cast<char>(ch);
      return std::nullopt;
    case '9':
      if (digit) return static_cast<char>(ch);
      return std::nullopt;
    case '@':
      if (digit || blank) return static_cast<char>(ch);
      return std::nullopt;
    case 'A':
      if (is_letter(ch)) return to_upper(ch);
      return std::nullopt;
    case 'a':
      if (is_letter(ch)) return to_lower(ch);
      return std::nullopt;
    case 'B':
      if (blank || is_letter(ch)) return to_upper(ch);
      return std::nullopt;
    case 'b':
      if (blank || is_letter(ch)) return to_lower(ch);
      return std::nullopt;
    case 'C':
      if (digit || blank || ch == '\\' || is_letter(ch)) return to_upper(ch);
      return std::nullopt;
    case ' ':
      return std::nullopt;
    default:  // "?" and every other mask character take anything
      return static_cast<char>(ch);
  }
}

bool is_word_delimiter(char c) { return c == ' ' || c == '.' || c == '\\' || c == '/' || c == '"'; }

// The text of one field under its mask while it is being edited. Positions
// are 1-based, as the cursor counts them.
class FieldBuffer {
 public:
  FieldBuffer(const std::string& text, std::string_view mask) : text_(text), mask_(mask) {
    if (text_.size() < mask_.size()) text_.resize(mask_.size(), ' ');
    if (mask_.size() < text_.size()) mask_.resize(text_.size(), '?');
  }

  int length() const { return static_cast<int>(text_.size()); }
  const std::string& text() const { return text_; }
  char at(int pos) const { return text_[index(pos)]; }

  bool required(int pos) const { return mask_byte(pos) > 128 && editable(pos); }
  bool editable(int pos) const { return pos >= 1 && pos <= length() && kind(pos) != ' '; }

  std::optional<char> accept_at(int pos, unsigned char ch) const {
    if (!editable(pos)) return std::nullopt;
    return accept(kind(pos), ch);
  }

  // First editable position after pos, or 0.
  int next_editable(int pos) const {
    for (int p = std::max(pos + 1, 1); p <= length(); ++p)
      if (editable(p)) return p;
    return 0;
  }
  // Last editable position before pos, or 0.
  int previous_editable(int pos) const {
    for (int p = std::min(pos - 1, length()); p >= 1; --p)
      if (editable(p)) return p;
    return 0;
  }

  // pos clamped to the text and moved forward past fixed positions; back to
  // the last editable one when none follows. A field with no editable
  // position keeps the clamped place.
  int settle(int pos) const {
    pos = std::clamp(pos, 1, std::max(length(), 1));
    if (editable(pos) || length() == 0) return pos;
    if (int next = next_editable(pos)) return next;
    if (int previous = previous_editable(pos)) return previous;
    return pos;
  }

  // Last position of the run of equal mask characters that starts at pos.
  int run_end(int pos) const {
    int end = pos;
    while (end < length() && mask_byte(end + 1) == mask_byte(pos)) ++end;
    return end;
  }

  // Removes the character at pos, closing the gap within its run and
  // putting a blank at the run's end.
  void remove_at(int pos) {
    const int end = run_end(pos);
    for (int p = pos; p < end; ++p) text_[index(p)] = text_[index(p + 1)];
    text_[index(end)] = ' ';
  }

  // Inserts ch at pos, shifting the rest of the run one place right; the
  // run's last character falls off its end.
  void insert_at(int pos, char ch) {
    const int end = run_end(pos);
    for (int p = end; p > pos; --p) text_[index(p)] = text_[index(p - 1)];
    text_[index(pos)] = ch;
  }

  void put(int pos, char ch) { text_[index(pos)] = ch; }

  void blank_editable_from(int pos) {
    for (int p = pos; p <= length(); ++p)
      if (editable(p)) text_[index(p)] = ' ';
  }

  // Position just after the last non-blank character, 1 when all are blank.
  int after_last_character() const {
    const auto last = text_.find_last_not_of(' ');
    if (last == std::string::npos) return 1;
    return std::min(static_cast<int>(last) + 2, length());
  }

  // Start of the next word after pos (a word starts after a delimiter), or 0.
  int next_word(int pos) const {
    for (int p = std::max(pos + 1, 2); p <= length(); ++p)
      if (word_starts_at(p)) return p;
    return 0;
  }
  int previous_word(int pos) const {
    for (int p = std::min(pos - 1, length()); p >= 1; --p)
      if (word_starts_at(p)) return p;
    return 0;
  }

  // First required position left blank, or 0.
  int blank_required() const {
    for (int p = 1; p <= length(); ++p)
      if (required(p) && at(p) == ' ') return p;
    return 0;
  }

  std::string trimmed() const {
    const auto last = text_.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text_.substr(0, last + 1);
  }

 private:
  static std::size_t index(int pos) { return static_cast<std::size_t>(pos - 1); }
  unsigned char mask_byte(int pos) const { return static_cast<unsigned char>(mask_[index(pos)]); }
  unsigned char kind(int pos) const {
    const unsigned char m = mask_byte(pos);
    return m > 128 ? static_cast<unsigned char>(m - 128) : m;
  }
  bool word_starts_at(int pos) const {
    if (is_word_delimiter(at(pos))) return false;
    return pos == 1 || is_word_delimiter(at(pos - 1));
  }

  std::string text_;
  std::string mask_;
};

// The fields of one edit_form call and the moves between them.
class FormLayout {
 public:
  FormLayout(const Form& form, int count) : form_(form) {
    count_ = std::clamp(count, 0, static_cast<int>(form.texts.size()));
  }

  int count() const { return count_; }
  int row(int field) const { return element(form_.rows, field, 0); }
  int column(int field) const { return element(form_.columns, field, 0); }
  std::string mask(int field) const { return element(form_.masks, field, std::string()); }
  int type(int field) const { return element(form_.types, field, kFieldNoCheck); }

  bool usable(int field) const {
    return field >= 1 && field <= count_ && row(field) != 0 && column(field) != 0 &&
           !mask(field).empty();
  }

  // The first usable field from `field` on, wrapping; 0 when there is none.
  int first_usable_from(int field) const {
    for (int step = 0; step < count_; ++step) {
      const int f = (field - 1 + step) % count_ + 1;
      if (usable(f)) return f;
    }
    return 0;
  }
  int next_after(int field) const { return first_usable_from(field % count_ + 1); }

  bool passes(int field) const {
    return field_passes(type(field), form_.texts[static_cast<std::size_t>(field - 1)],
                        element(form_.lows, field, std::string()),
                        element(form_.highs, field, std::string()));
  }
  int first_failing() const {
    for (int f = 1; f <= count_; ++f)
      if (usable(f) && !passes(f)) return f;
    return 0;
  }

  // PgUp: the top row's leftmost field; PgDn: the bottom row's rightmost.
  int corner(bool top) const {
    int best = 0;
    for (int f = 1; f <= count_; ++f) {
      if (!usable(f)) continue;
      if (best == 0) {
        best = f;
        continue;
      }
      const int row_order = row(f) - row(best), column_order = column(f) - column(best);
      const bool better = top ? (row_order < 0 || (row_order == 0 && column_order < 0))
                              : (row_order > 0 || (row_order == 0 && column_order > 0));
      if (better) best = f;
    }
    return best;
  }

  // Up (step -1) or Down (step +1): the nearest row in that direction that
  // holds a field; there, a field starting within the current field's
  // columns, else the one starting nearest to its first column. Past the
  // form's first or last row the current field stays.
  int vertical_move(int field, int step) const {
    int low_row = row(field), high_row = row(field);
    for (int f = 1; f <= count_; ++f) {
      if (!usable(f)) continue;
      low_row = std::min(low_row, row(f));
      high_row = std::max(high_row, row(f));
    }
    const int left = column(field);
    const int right = left + static_cast<int>(mask(field).size()) - 1;
    for (int r = row(field) + step; r >= low_row && r <= high_row; r += step) {
      int nearest = 0;
      for (int f = 1; f <= count_; ++f) {
        if (!usable(f) || row(f) != r) continue;
        if (column(f) >= left && column(f) <= right) return f;
        if (nearest == 0 || std::abs(column(f) - left) < std::abs(column(nearest) - left))
          nearest = f;
      }
      if (nearest != 0) return nearest;
    }
    return field;
  }

 private:
  template <typename T>
  static T element(const std::vector<T>& list, int field, T missing) {
    const auto i = static_cast<std::size_t>(field - 1);
    return field >= 1 && i < list.size() ? list[i] : missing;
  }

  const Form& form_;
  int count_ = 0;
};

}  // namespace

bool field_passes(int type, const std::string& text, const std::string& low,
                  const std::string& high) {
  switch (type) {
    case kFieldNotEmpty:
      return !text.empty();
    case kFieldTextRange:
      return low <= text && text <= high;
    case kFieldNumericRange: {
      const double value = text_value(text);
      return text_value(low) <= value && value <= text_value(high);
    }
    default:
      return true;
  }
}

FormEditor::FormEditor(Screen& screen, TextConsole& console, Keyboard& keyboard, EditMode& mode,
                       CursorShapes cursor_shapes, int page)
    : screen_(screen),
      console_(console),
      keyboard_(keyboard),
      mode_(mode),
      cursor_shapes_(cursor_shapes),
      page_(page) {}

void FormEditor::place_cursor(int row, int col) {
  console_.locate(row, col);
  if (mode_.insert)
    console_.set_cursor_shape(cursor_shapes_.insert_start, cursor_shapes_.insert_end);
  else
    console_.set_cursor_shape(cursor_shapes_.normal_start, cursor_shapes_.normal_end);
  console_.set_cursor_visible(true);
}

std::string FormEditor::edit_field(std::string& text, std::string_view mask, int& cursor) {
  const int row = console_.row(), col = console_.col();
  FieldBuffer field(text, mask);
  int pos = field.settle(cursor);
  const auto show = [&](const std::string& shown) {
    screen_.write_text(shown, page_, row, col, console_.attribute());
  };

  for (;;) {
    show(field.text());
    if (on_edit_) on_edit_(field.text());
    place_cursor(row, col + pos - 1);
    const std::string key = keyboard_.wait_key();

    if (exit_key_of(key) != ExitKey::none) {
      if (const int missing = field.blank_required()) {
        keyboard_.error_buzz();
        pos = missing;
        continue;
      }
      text = field.trimmed();
      std::string shown = text;
      shown.resize(static_cast<std::size_t>(field.length()), ' ');
      show(shown);
      cursor = pos;
      console_.set_cursor_visible(false);
      return key;
    }

    if (is_extended(key)) {
      switch (key[1]) {
        case kScanLeft:
          if (const int p = field.previous_editable(pos)) pos = p;
          break;
        case kScanRight:
          if (const int p = field.next_editable(pos)) pos = p;
          break;
        case kScanHome:
          pos = field.settle(1);
          break;
        case kScanEnd:
          pos = field.settle(field.after_last_character());
          break;
        case kScanIns:
          mode_.insert = !mode_.insert;
          break;
        case kScanDel:
          if (field.editable(pos))
            field.remove_at(pos);
          else
            keyboard_.error_buzz();
          break;
        case kScanCtrlRight:
          if (const int p = field.next_word(pos)) pos = field.settle(p);
          break;
        case kScanCtrlLeft:
          if (const int p = field.previous_word(pos)) pos = field.settle(p);
          break;
        case kScanCtrlEnd:
          field.blank_editable_from(pos);
          break;
        default:
          keyboard_.error_buzz();
      }
      continue;
    }

    if (key.size() != 1 || key[0] == kCharTab) {
      keyboard_.error_buzz();
      continue;
    }
    if (key[0] == kCharBackspace) {
      const int p = field.previous_editable(pos);
      if (p == 0) {
        keyboard_.error_buzz();
      } else {
        pos = p;
        field.remove_at(pos);
      }
      continue;
    }

    const auto stored = field.accept_at(pos, static_cast<unsigned char>(key[0]));
    if (!stored) {
      keyboard_.error_buzz();
      continue;
    }
    if (mode_.insert) {
      field.insert_at(pos, *stored);
    } else {
      field.put(pos, *stored);
    }
    if (const int p = field.next_editable(pos)) pos = p;
  }
}

std::string FormEditor::edit_form(Form& form, int count, int& field, int& cursor) {
  const FormLayout layout(form, count);
  if (layout.count() == 0) return std::string();
  int current = layout.first_usable_from(field >= 1 && field <= layout.count() ? field : 1);
  if (current == 0) return std::string();
  field = current;

  for (;;) {
    auto& text = form.texts[static_cast<std::size_t>(current - 1)];
    console_.locate(layout.row(current), layout.column(current));
    // Set for this field only, and cleared however edit_field ends (a hang-up
    // leaves by an exception).
    struct Watch {
      std::function<void(const std::string&)>& hook;
      ~Watch() { hook = nullptr; }
    } watch{on_edit_};
    if (form.on_edit) {
      on_edit_ = [&form, current](const std::string& shown) { form.on_edit(current, shown); };
    }
    const std::string key = edit_field(text, layout.mask(current), cursor);
    if (std::find(form.unchecked_exits.begin(), form.unchecked_exits.end(), key) !=
        form.unchecked_exits.end()) {
      return key;
    }

    if (!layout.passes(current)) {
      keyboard_.error_buzz();
      continue;
    }

    int next = current;
    switch (exit_key_of(key)) {
      case ExitKey::enter:
        next = layout.next_after(current);
        break;
      case ExitKey::page_up:
        next = layout.corner(true);
        break;
      case ExitKey::page_down:
        next = layout.corner(false);
        break;
      case ExitKey::up:
        next = layout.vertical_move(current, -1);
        break;
      case ExitKey::down:
        next = layout.vertical_move(current, +1);
        break;
      case ExitKey::function:
      case ExitKey::escape:
        next = layout.first_failing();
        if (next == 0) return key;
        keyboard_.error_buzz();
        break;
      case ExitKey::none:
        break;
    }
    if (next != current) {
      current = next;
      field = current;
      // On the date-entry screen fields 3 and 6 are years: typing there
      // replaces the last two digits.
      cursor = (current == 3 || current == 6) ? 3 : 1;
    }
  }
}

}  // namespace varnel
