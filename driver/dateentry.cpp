#include "driver/dateentry.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "astro/calendar.h"
#include "driver/chart_view.h"
#include "driver/help.h"
#include "driver/setupscreen.h"
#include "driver/zone.h"
#include "present/date_text.h"
#include "screen/images.h"
#include "screen/video_memory.h"

namespace varnel {
namespace {

struct DateField {
  int row, col;
  const char* mask;
  const char* low;
  const char* high;
};
// Fields 1-3 are the (first) date, 4-6 the last date of a range.
constexpr std::array<DateField, 6> kFields = {{{11, 31, "##", "1", "12"},
                                               {11, 41, "##", "1", "31"},
                                               {11, 50, "####", "1800", "2200"},
                                               {15, 31, "##", "1", "12"},
                                               {15, 41, "##", "1", "31"},
                                               {15, 50, "####", "1800", "2200"}}};
constexpr int kOneDateFields = 3;
constexpr int kRangeFields = 6;

// The ways out of the program (Esc, F6) leave the form whatever its fields
// hold.

// The frame area the help and definitions pages are drawn over.
constexpr int kFrameTop = 8, kFrameLeft = 10, kFrameBottom = 24, kFrameRight = 72;

constexpr std::string_view kChartKeyLabel = " F7 - Year chart ";

// Row 19 of the DEFAULTS panel, after the frame's "Daylight time system".
struct DaylightLine {
  std::string_view text;
  int column;
  std::array<std::pair<int, int>, 2> plain_cells;  // (first column, count); count 0 = none
};
DaylightLine daylight_line(bool observed, bool international) {
  if (observed && international) return {"savings time IS in effect.", 42, {{{42, 13}, {57, 12}}}};
  if (observed) return {"IS in effect.", 54, {{{56, 11}, {0, 0}}}};
  if (international) return {"savings time IS NOT in effect.", 42, {{{42, 13}, {61, 11}}}};
  return {"IS NOT in effect.", 54, {{{60, 11}, {0, 0}}}};
}
// With --tz the zone's own rules decide, whatever the file says.
constexpr DaylightLine kTzDaylightLine{"time follows the --tz zone.", 42, {{{42, 5}, {68, 1}}}};
// So do those of the zone the file names on its tz= line (the setup's Zone
// name).
constexpr DaylightLine kFileZoneDaylightLine{
    "time follows the named zone.", 42, {{{42, 5}, {69, 1}}}};
// The zone's name ends at the frame's right edge.
constexpr std::size_t kZoneNameWidth = kFrameRight - 44;

// "03" gives "3 ": a leading "0" dropped, left-justified in two characters.
std::string two_character_field(std::string_view digits) {
  std::string text(digits);
  if (!text.empty() && text[0] == '0') text.erase(0, 1);
  text.resize(2, ' ');
  return text;
}

// The two digits of a month or a day, a zero before one digit.
std::string two_digits(std::int32_t value) {
  std::string text = std::to_string(value);
  if (text.size() < 2) text.insert(0, 1, '0');
  return text;
}

// Both dates start on today's date: its month and day as fields of two
// characters, its year's last four digits.
Form starting_form(const astro::CalendarDate& today) {
  const std::string month = two_character_field(two_digits(today.month));
  const std::string day = two_character_field(two_digits(today.day));
  std::string year = std::to_string(today.year);
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  if (year.size() > 4) year.erase(0, year.size() - 4);
  Form form;
  form.texts = {month, day, year, month, day, year};
  form.unchecked_exits = {keys::kEsc, keys::kF6};
  for (const DateField& field : kFields) {
    form.rows.push_back(field.row);
    form.columns.push_back(field.col);
    form.masks.emplace_back(field.mask);
    form.types.push_back(kFieldNumericRange);
    form.lows.emplace_back(field.low);
    form.highs.emplace_back(field.high);
  }
  return form;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class DateEntryScreen {
 public:
  DateEntryScreen(ScreenContext& ctx, const astro::CalendarDate& today)
      : ctx_(ctx), form_(starting_form(today)) {}

  // Shows the DEFAULTS panel and the fields and runs the form; returns the key
  // that ended it.
  std::string edit();
  // The dates of the field texts as the conversion reads them.
  void dates(std::int32_t& begin_jd, std::int32_t& end_jd);

  void set_field_count(int count) { field_count_ = count; }
  void f4_short_printout();
  void f5_long_printout();
  void f8_range_with_pause();
  void f9_range_with_printout();

 private:
  void show_defaults();
  void write_fields();
  bool colour_adapter() const { return ctx_.run.output.colour_display; }
  int page() const { return kScreenPage; }

  ScreenContext& ctx_;
  Form form_;
  int field_count_ = kOneDateFields;
};

void DateEntryScreen::show_defaults() {
  const SiteConfig& site = ctx_.site;
  const ColorScheme& colours = ctx_.run.colors;
  const std::uint8_t highlight = colour_attribute(colours.highlight_fg, colours.highlight_bg);
  Screen& screen = ctx_.screen;
  screen.write_text(site.latitude_text, page(), 17, 25, highlight);
  screen.write_text(site.longitude_text, page(), 19,
                    31 - static_cast<int>(site.longitude_text.size()), highlight);
  const TimeZone* zone = ctx_.run.zone;
  screen.write_text(zone != nullptr ? zone->name().substr(0, kZoneNameWidth) : site.zone_name,
                    page(), 17, 44, highlight);

  // F7 sits on the frame's bottom edge, clear of the two key lines.
  screen.write_text(kChartKeyLabel, page(), 24, 54, 0x07);

  const DaylightLine line = zone == nullptr
                                ? daylight_line(site.dst_observed, site.international_zone)
                            : zone == ctx_.run.command_line_zone ? kTzDaylightLine
                                                                 : kFileZoneDaylightLine;
  screen.write_text(line.text, page(), 19, line.column, highlight);
  const std::uint8_t plain = colour_adapter() ? 0x02 : 0x07;
  for (const auto& [column, count] : line.plain_cells) {
    if (count > 0) screen.paint_attributes(page(), 19, column, plain, count);
  }
  if (!colour_adapter()) {
    ctx_.run.colors.cursor_start = 12;
    ctx_.run.colors.cursor_end = 13;
  }
}

void DateEntryScreen::write_fields() {
  const ColorScheme& colours = ctx_.run.colors;
  const std::uint8_t normal = colour_attribute(colours.normal_fg, colours.normal_bg);
  for (int i = 0; i < field_count_; ++i) {
    std::string& text = form_.texts[static_cast<std::size_t>(i)];
    if (!text.empty() && text[0] == '0') text.erase(0, 1);
    const DateField& field = kFields[static_cast<std::size_t>(i)];
    ctx_.screen.write_text(text, page(), field.row, field.col, normal);
  }
}

std::string DateEntryScreen::edit() {
  show_defaults();
  const ColorScheme& colours = ctx_.run.colors;
  ctx_.console.color(colours.normal_fg, colours.normal_bg);
  write_fields();
  ctx_.keyboard.clear_typeahead();
  ctx_.editor.set_cursor_shapes(editor_cursor_shapes(ctx_.run));
  ctx_.editor.set_page(page());
  int field = 1, cursor = 1;
  const std::string key = ctx_.editor.edit_form(form_, field_count_, field, cursor);

  // Month and day texts in the two-digit form of a date text.
  for (const int i : {0, 1, 3, 4}) {
    std::string& text = form_.texts[static_cast<std::size_t>(i)];
    text = trimmed(text);
    if (text.size() == 1) text = "0" + text;
  }
  return key;
}

void DateEntryScreen::dates(std::int32_t& begin_jd, std::int32_t& end_jd) {
  const auto& t = form_.texts;
  const std::string first = t[0] + "-" + t[1] + "-" + t[2];
  const std::string last = ctx_.run.output.range_mode ? t[3] + "-" + t[4] + "-" + t[5] : first;
  begin_jd = julian_day_of_text(first);
  end_jd = julian_day_of_text(last);
}

// F4 and F5 switch a printout on; switching it off turns the pause on.
void DateEntryScreen::f4_short_printout() {
  OutputState& out = ctx_.run.output;
  Screen& screen = ctx_.screen;
  if (out.print_mode == kNoPrintout || out.print_mode == kLongPrintout) {
    out.pause_each = false;
    draw_stars_over_pause_mark(screen);
    out.print_mode = kShortPrintout;
    draw_short_printout_mark(screen);
  } else {
    out.pause_each = true;
    out.print_mode = kNoPrintout;
    draw_stars_over_printout_mark(screen);
    draw_pause_mark(screen);
  }
}

void DateEntryScreen::f5_long_printout() {
  OutputState& out = ctx_.run.output;
  Screen& screen = ctx_.screen;
  if (out.print_mode == kNoPrintout || out.print_mode == kShortPrintout) {
    out.print_mode = kLongPrintout;
    out.pause_each = false;
    draw_stars_over_pause_mark(screen);
    draw_long_printout_mark(screen);
  } else {
    out.print_mode = kNoPrintout;
    out.pause_each = true;
    draw_stars_over_printout_mark(screen);
    draw_pause_mark(screen);
  }
}

// One date <-> a paused range; a short-printout range becomes a paused one.
void DateEntryScreen::f8_range_with_pause() {
  OutputState& out = ctx_.run.output;
  Screen& screen = ctx_.screen;
  if (!out.range_mode) {
    out.pause_each = true;
    out.range_mode = true;
    field_count_ = kRangeFields;
    draw_date_range_entry(screen);
    draw_range_keys(screen);
    draw_pause_mark(screen);
  } else if (out.print_mode == kShortPrintout) {
    out.pause_each = true;
    out.print_mode = kNoPrintout;
    field_count_ = kRangeFields;
    draw_stars_over_printout_mark(screen);
    draw_range_keys(screen);
    draw_pause_mark(screen);
  } else {
    out.pause_each = false;
    field_count_ = kOneDateFields;
    draw_single_date_entry(screen);
    draw_stars_over_pause_mark(screen);
    out.range_mode = false;
  }
}

// One date <-> a range with a short printout and no pause; a paused range
// becomes a printed one.
void DateEntryScreen::f9_range_with_printout() {
  OutputState& out = ctx_.run.output;
  Screen& screen = ctx_.screen;
  if (!out.range_mode) {
    field_count_ = kRangeFields;
    draw_date_range_entry(screen);
    out.print_mode = kShortPrintout;
    draw_short_printout_mark(screen);
    out.range_mode = true;
  } else if (out.pause_each) {
    out.pause_each = false;
    out.print_mode = kShortPrintout;
    field_count_ = kRangeFields;
    draw_date_range_entry(screen);
    draw_stars_over_pause_mark(screen);
    draw_short_printout_mark(screen);
  } else {
    field_count_ = kOneDateFields;
    draw_single_date_entry(screen);
    out.range_mode = false;
    out.print_mode = kNoPrintout;
    draw_stars_over_printout_mark(screen);
    out.pause_each = false;
    draw_stars_over_pause_mark(screen);
  }
}

// Shows help or definitions pages over the frame area and then puts the
// frame back exactly as it was: the one-date or the range frame, the range
// keys of a paused range, the fields.
template <typename Pages>
void pages_over_frame(ScreenContext& ctx, Pages show_pages) {
  std::vector<std::uint16_t> saved;
  ctx.screen.save_rectangle(VideoMemory::kColumns, kFrameTop, kFrameLeft, kFrameBottom, kFrameRight,
                            saved);
  show_pages(ctx.screen, ctx.keyboard);
  ctx.screen.restore_rectangle(VideoMemory::kColumns, kFrameTop, kFrameLeft, kFrameBottom,
                               kFrameRight, saved);
  ctx.keyboard.clear_typeahead();
}

}  // namespace

DateEntryResult enter_dates(ScreenContext& ctx, const astro::CalendarDate& today,
                            std::int32_t& begin_jd, std::int32_t& end_jd) {
  // F2 comes back here: a fresh screen on today's date, the modes kept.
  for (;;) {
    DateEntryScreen entry(ctx, today);
    draw_single_date_entry(ctx.screen);
    entry.set_field_count(kOneDateFields);

    bool restart = false;
    while (!restart) {
      const std::string key = entry.edit();
      // Esc and F6 end the program even with a field left out of its limits.
      if (key == keys::kEsc || key == keys::kF6) return DateEntryResult::kQuit;
      entry.dates(begin_jd, end_jd);
      const char last = key.empty() ? '\0' : key.back();
      switch (last) {
        case kScanF1:
          pages_over_frame(ctx, show_input_help);
          break;
        case kScanF2: {
          // The setup runs as a reconfiguration: its own flag and pause, so
          // Esc there only comes back here.
          bool need_setup = false;
          float pause = 0;
          if (run_setup_screen(ctx, need_setup, pause) == SetupResult::kQuit)
            return DateEntryResult::kQuit;
          draw_star_field(ctx.screen);
          draw_logo(ctx.screen);
          restart = true;
          break;
        }
        case kScanF3:
          pages_over_frame(ctx, definitions);
          break;
        case kScanF4:
          entry.f4_short_printout();
          break;
        case kScanF5:
          entry.f5_long_printout();
          break;
        case kScanF6:
        case kCharEsc:
          return DateEntryResult::kQuit;
        case kScanF7:
          show_year_chart(ctx, begin_jd, today);
          break;
        case kScanF8:
          entry.f8_range_with_pause();
          break;
        case kScanF9:
          entry.f9_range_with_printout();
          break;
        default:
          return DateEntryResult::kAccepted;
      }
    }
  }
}

}  // namespace varnel
