#pragma once
// The number texts of the exports, each the screen's own field without its
// blanks: the value's number text, rounded and laid out in the field's
// picture as the results screen does it, then trimmed ("117.5", "-23.01",
// "18:46", "-3m 18s").
//
// Every text is written straight from the value when the value's decimal
// rounding can be told from its binary form (all but values within a hair
// of a rounding midpoint); those few, and any value outside the fields'
// ranges, go through the picture layout itself (the *_by_picture texts),
// so the bytes are the screen's in every case.

#include <cstddef>
#include <string_view>

namespace varnel {

// A short text held in place, without the heap: the texts of one exported
// date are made for every date of a range. A longer text is cut at the
// capacity (no text the exports write comes near it).
template <std::size_t Capacity>
class ShortText {
 public:
  ShortText() = default;
  ShortText(std::string_view text) { assign(text); }  // NOLINT: a text like any other
  ShortText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  void assign(std::string_view text) {
    size_ = text.size() < Capacity ? text.size() : Capacity;
    text.copy(text_, size_);
  }
  // Room to write into: data() then resize(n) with n <= Capacity.
  char* data() { return text_; }
  void resize(std::size_t size) { size_ = size < Capacity ? size : Capacity; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {text_, size_}; }
  operator std::string_view() const { return view(); }  // NOLINT: read as a text

  friend bool operator==(const ShortText& a, std::string_view b) { return a.view() == b; }

 private:
  char text_[Capacity];
  std::size_t size_ = 0;
};

// Room for any number text of the fields, the longest being a single's
// whole digits (39) with a sign and a decimal.
using NumberText = ShortText<48>;

// Azimuth: one decimal in "###.#" ("117.5").
NumberText azimuth_text(float degrees);
NumberText azimuth_text_by_picture(float degrees);
// The Moon's age: one decimal in "##.#" ("28.5").
NumberText age_text(float days);
NumberText age_text_by_picture(float days);
// Hours of darkness: one decimal, no picture ("11.1").
NumberText darkness_text(float hours);
NumberText darkness_text_by_picture(float hours);
// Declination: two decimals in "+##.##" ("-23.01", "5.25").
NumberText declination_text(double degrees);
NumberText declination_text_by_picture(double degrees);
// Colongitude: whole degrees in "###", the fraction dropped ("257").
NumberText colongitude_text(double degrees);
NumberText colongitude_text_by_picture(double degrees);
// A time or right ascension in hours as h:mm, hours by floor and minutes
// cut to the whole minute ("18:46"); empty when the picture fails.
NumberText clock_text(float hours);
NumberText clock_text_by_picture(float hours);
// The equation of time in minutes as "-3m 18s".
NumberText equation_text(float minutes);
NumberText equation_text_by_picture(float minutes);

}  // namespace varnel
