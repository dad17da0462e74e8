#pragma once
// The form and field editor of the date-entry and setup screens.
//
// edit_field edits one text under a picture mask that decides, position by
// position, which characters are accepted; edit_form moves between the fields
// of a form, checks each against its type and limits, and returns the
// function key (or Esc) that ends the form.
//
// Mask characters (one per text position; +128 makes a position required, so
// the field cannot be left while it is blank):
//   ?  any character            A  a letter, upper-cased
//   .  . + - blank or digit     a  a letter, lower-cased
//   #  + - blank or digit       B  blank or letter, upper-cased
//   9  a digit                  b  blank or letter, lower-cased
//   @  blank or digit           C  digit, \, blank or letter (upper-cased)
//   blank: a fixed position the cursor skips (the ":" of "+33:49")
//   anything else: any character
//
// Key strings are those of platform/keyboard.h. A field ends on Enter, Up,
// Down, PgUp, PgDn, F1..F10 or Esc.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "screen/screen.h"
#include "screen/text_console.h"

namespace varnel {

// Overtype (the mode at program start) or insert. One setting for the whole
// run: the caller owns it and hands the same object to every editor.
struct EditMode {
  bool insert = false;
};

// Field types: what a field must hold before the form lets the user go on.
inline constexpr int kFieldNoCheck = 0;
inline constexpr int kFieldNotEmpty = 1;
inline constexpr int kFieldTextRange = 2;     // low <= text <= high as character strings
inline constexpr int kFieldNumericRange = 3;  // value of low <= value of text <= value of high

// A form as parallel lists; element i describes field i + 1. A field whose
// row or column is 0 or whose mask is empty is skipped; a list shorter than
// the field count reads as 0 / empty for the missing fields.
struct Form {
  std::vector<std::string> texts;  // in and out
  std::vector<int> rows;
  std::vector<int> columns;
  std::vector<std::string> masks;
  std::vector<int> types;
  std::vector<std::string> lows;
  std::vector<std::string> highs;
  // Keys (whole key strings) that end the form at once, whatever the fields
  // hold: the ways out of a screen, which a field left invalid must not
  // block.
  std::vector<std::string> unchecked_exits;
  // Called with a field's number and its text (blank-padded, as shown) each
  // time the field is shown while it is edited: on entering it and after
  // every key. The screen draws there what follows from the text (the value
  // it will be saved as) and may change other fields' texts and masks (an
  // empty mask skips a field) and draw them.
  std::function<void(int field, const std::string& text)> on_edit;
};

class FormEditor {
 public:
  // Field texts are written into `page` of the screen in the console's
  // current colour; the visible cursor is the console's, shaped by the
  // normal or insert scan lines of `cursor_shapes`.
  FormEditor(Screen& screen, TextConsole& console, Keyboard& keyboard, EditMode& mode,
             CursorShapes cursor_shapes, int page = 0);

  void set_cursor_shapes(CursorShapes shapes) { cursor_shapes_ = shapes; }
  void set_page(int page) { page_ = page; }

  // Runs the form over fields 1..count. `field` (in: the field to start at,
  // 0 meaning 1; out: the field the user was on) and `cursor` (in/out: the
  // position in that field). Returns the function key or Esc that ended the
  // form, once every field passes its check (a key of unchecked_exits at
  // once). A form with no field to edit
  // returns "" at once.
  std::string edit_form(Form& form, int count, int& field, int& cursor);

  // Edits one field whose first cell is at the console's cursor. Returns the
  // key that ended the editing; `text` comes back without trailing blanks
  // and `cursor` holds the final position (1-based).
  std::string edit_field(std::string& text, std::string_view mask, int& cursor);

 private:
  void place_cursor(int row, int col);

  Screen& screen_;
  TextConsole& console_;
  Keyboard& keyboard_;
  EditMode& mode_;
  CursorShapes cursor_shapes_;
  int page_;
  // The form's on_edit for the field edit_form is editing; empty otherwise.
  std::function<void(const std::string&)> on_edit_;
};

// Whether a field text passes the check of its type (values of limits read
// with text_value for the numeric range).
bool field_passes(int type, const std::string& text, const std::string& low,
                  const std::string& high);

}  // namespace varnel
