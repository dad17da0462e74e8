#include "driver/setupscreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include "driver/config.h"
#include "driver/dst.h"
#include "driver/help.h"
#include "driver/site_zone.h"
#include "driver/zone.h"
#include "screen/images.h"
#include "text/numtext.h"
#include "text/picture.h"

namespace varnel {
namespace {

// Item i of the list stands on screen row 7 + i: the named zones, then
// International.
constexpr int kEastern = 2;
constexpr int kInternational = static_cast<int>(kNamedZones.size()) + 1;

constexpr int kListTop = 7, kListLeft = 32, kListBottom = 14, kListRight = 48;
constexpr int kItemColumn = 34, kItemCells = 13;
int item_row(int item) { return kListTop + item; }

// The hot keys: the six hot letters, then F1 (positions 7 and 8: NUL and
// the scan code) and Esc (position 9).
const std::string kHotKeys = std::string("AECMPI") + keys::kF1 + keys::kEsc;
constexpr int kHotF1 = 7;
constexpr int kHotEsc = 9;

struct ListColours {
  std::uint8_t item, frame, hot, bar;
};
ListColours list_colours(bool colour_adapter) {
  if (colour_adapter) return {0x07, 0x0B, 0x03, 0x79};
  return {0x07, 0x07, 0x0F, 0x78};
}

// First-run texts of the fields.
constexpr std::string_view kFirstLatitude = "+33:49";
constexpr std::string_view kFirstLongitude = "- 84:21";
constexpr std::string_view kFirstZone = "-5";

struct FieldPlace {
  int row, col;
  const char* mask;
};
constexpr std::array<FieldPlace, 3> kNamedFields = {
    {{16, 42, "?## ##"}, {18, 42, "?### ##"}, {21, 42, "A"}}};
// The Zone name field: a name of the zone database, 32 characters at most
// (America/Argentina/ComodRivadavia).
constexpr const char* kZoneNameMask = "????????????????????????????????";
constexpr std::array<FieldPlace, 5> kInternationalFields = {{{18, 27, "?## ##"},
                                                             {21, 26, "?### ##"},
                                                             {18, 73, "A"},
                                                             {21, 51, "....."},
                                                             {23, 27, kZoneNameMask}}};
constexpr int kLatitudeField = 1, kLongitudeField = 2, kDaylightField = 3, kZoneField = 4,
              kZoneNameField = 5;

// What the International panel writes beside its fields: after the Time Zone
// field the offset it will be saved as, under the Zone name what the name
// stands for.
struct TextPlace {
  int row, col;
  std::size_t width;
};
constexpr TextPlace kSavedOffsetPlace{21, 57, 17};
constexpr TextPlace kZoneNameStatePlace{24, 27, 52};

int first_item(bool need_setup, const SiteConfig& site) {
  if (need_setup) return kEastern;
  // A file that names a zone of the database was set up as International.
  if (!site.database_zone.empty()) return kInternational;
  const std::string& zone_name = site.zone_name;
  const auto p = zone_name.find_first_not_of(' ');
  if (p == std::string::npos) return 1;
  switch (zone_name[p]) {
    case 'A':
      return 1;
    case 'E':
      return 2;
    case 'C':
      return 3;
    case 'M':
      return 4;
    case 'P':
      return 5;
    case '+':
    case '-':
    case '0':
      return kInternational;
    default:
      return 1;
  }
}

bool colour_adapter(const RunState& run) { return run.output.colour_display; }

PickBoxResult pick_zone(ScreenContext& ctx, int start_item, const ListColours& colours) {
  PickBoxParams params;
  params.save_area = false;
  params.page = kScreenPage;
  params.top = kListTop;
  params.left = kListLeft;
  params.bottom = kListBottom;
  params.right = kListRight;
  params.selection = start_item;
  params.item_attr = colours.item;
  params.frame_style = 0;
  params.frame_attr = colours.frame;
  params.hot_attr = colours.hot;
  params.bar_attr = colours.bar;
  params.hot_keys = kHotKeys;
  for (const NamedZone& zone : kNamedZones) {
    params.items.emplace_back(zone.name);
    params.hot_positions.push_back(1);
  }
  params.items.emplace_back("International");
  params.hot_positions.push_back(1);
  return pick_from_list(ctx.screen, ctx.keyboard, ctx.pick_box, params);
}

// The bar stays on the chosen zone while the fields are edited; the row the
// list started on gets its plain colours back first.
void mark_choice(ScreenContext& ctx, int start_item, int chosen, const ListColours& colours) {
  const int page = kScreenPage;
  ctx.screen.paint_attributes(page, item_row(start_item), kItemColumn, colours.item, kItemCells);
  ctx.screen.paint_attributes(page, item_row(start_item), kItemColumn, colours.hot, 1);
  ctx.screen.paint_attributes(page, item_row(chosen), kItemColumn, colours.bar, kItemCells);
}

// The form of the lower panel with its starting texts. zone_abbrev is the
// loaded site's (empty when the screens ran in a zone of the database, whose
// abbreviations say nothing of the standard offset).
Form starting_form(bool international, bool first_run, const SiteConfig& site,
                   const std::string& zone_abbrev) {
  Form form;
  const auto add = [&form](const FieldPlace& place, std::string text) {
    form.texts.push_back(std::move(text));
    form.rows.push_back(place.row);
    form.columns.push_back(place.col);
    form.masks.emplace_back(place.mask);
  };
  const std::string latitude = first_run ? std::string(kFirstLatitude) : site.latitude_text;
  const std::string longitude = first_run ? std::string(kFirstLongitude) : site.longitude_text;
  // Reopened, the daylight answer is the stored one, so a save made only to
  // correct the site keeps it; a first run suggests the usual answer.
  const auto daylight = [&](const char* first_run_text) {
    if (first_run) return std::string(first_run_text);
    return std::string(site.dst_observed ? "Y" : "N");
  };
  if (international) {
    add(kInternationalFields[0], latitude);
    add(kInternationalFields[1], longitude);
    add(kInternationalFields[2], daylight("N"));
    add(kInternationalFields[3],
        first_run ? std::string(kFirstZone) : zone_field_text(zone_abbrev, site.standard_zone));
    add(kInternationalFields[4], first_run ? std::string() : site.database_zone);
  } else {
    add(kNamedFields[0], latitude);
    add(kNamedFields[1], longitude);
    add(kNamedFields[2], daylight("Y"));
  }
  return form;
}

void draw_panel(ScreenContext& ctx, bool international, const Form& form) {
  if (international)
    draw_international_zone_panel(ctx.screen);
  else
    draw_listed_zone_panel(ctx.screen);
  for (std::size_t i = 0; i < form.texts.size(); ++i) {
    ctx.screen.write_text(form.texts[i], kScreenPage, form.rows[i], form.columns[i],
                          ctx.console.attribute());
  }
}

struct AngleParts {
  std::string degrees, minutes;
};

// Latitude: the 3 characters before the ":" and the 2 after it.
AngleParts latitude_parts(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return {text, ""};
  const std::size_t start = colon >= 3 ? colon - 3 : 0;
  return {text.substr(start, colon - start), text.substr(colon + 1, 2)};
}

// Longitude: everything before the ":" and everything after it.
AngleParts longitude_parts(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return {text, ""};
  return {text.substr(0, colon), text.substr(colon + 1)};
}

bool within(double value, double low, double high) { return value >= low && value <= high; }

// Degrees within +-limit and minutes 0..60, and the angle they make a real
// one: 90:30 passes both range checks yet is no latitude, and a file
// holding it could never be loaded again.
bool angle_passes(const AngleParts& parts, double limit) {
  if (!within(text_value(parts.degrees), -limit, limit)) return false;
  if (!within(text_value(parts.minutes), 0, 60)) return false;
  return std::fabs(compose_angle(parts.degrees, parts.minutes)) <= limit;
}

std::string trimmed_text(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// The latitude the form's field stands for; 0 while it is no latitude.
double form_latitude(const Form& form) {
  const AngleParts latitude = latitude_parts(form.texts[kLatitudeField - 1]);
  return angle_passes(latitude, 90) ? compose_angle(latitude.degrees, latitude.minutes) : 0;
}

// The instant the daylight answer of a named zone is taken at.
std::int64_t now_utc() { return static_cast<std::int64_t>(std::time(nullptr)); }

struct CheckFailure {
  int field = 0;  // 0: every check passed
  bool beep = false;
};

// The checks in order; on success entry holds the new site.
CheckFailure check_fields(const Form& form, bool international, SiteConfig& entry) {
  const AngleParts latitude = latitude_parts(form.texts[kLatitudeField - 1]);
  if (!angle_passes(latitude, 90)) return {kLatitudeField, true};
  const AngleParts longitude = longitude_parts(form.texts[kLongitudeField - 1]);
  if (!angle_passes(longitude, 180)) return {kLongitudeField, true};

  const std::string& daylight = form.texts[kDaylightField - 1];
  if (daylight == "N")
    entry.dst_observed = false;
  else if (daylight == "Y")
    entry.dst_observed = true;
  else
    return {kDaylightField, false};

  const double latitude_value = compose_angle(latitude.degrees, latitude.minutes);
  double zone = 0;
  std::optional<ClassicZoneFields> named;
  const std::string zone_name =
      international ? trimmed_text(form.texts[kZoneNameField - 1]) : std::string();
  if (!zone_name.empty()) {
    // A named zone decides the offset and daylight answer of the five
    // numbers, as a classic reader fits it best today.
    const std::unique_ptr<TimeZone> zone = open_database_zone(zone_name);
    if (zone == nullptr) return {kZoneNameField, true};
    named = classic_zone_fields(*zone, latitude_value, now_utc());
  } else if (international) {
    zone = text_value(form.texts[kZoneField - 1]);
    // The zones in use reach from -12 to +14 (Kiribati's Line Islands).
    if (!within(zone, -12, 14)) return {kZoneField, true};
  }

  entry.latitude = latitude_value;
  entry.longitude = compose_angle(longitude.degrees, longitude.minutes);
  entry.database_zone = zone_name;
  if (named) {
    entry.standard_zone = named->standard_zone;
    entry.dst_observed = named->dst_observed;
  } else if (international) {
    entry.standard_zone = half_hour_zone(zone);
  }
  return {};
}

// The text after the Time Zone field: what its text will be saved as.
std::string saved_offset_text(const std::string& field_text) {
  const double value = text_value(field_text);
  if (!within(value, -12, 14)) return "outside -12..+14";
  const auto minutes = static_cast<int>(std::lround(half_hour_zone(value) * 60.0));
  return "UTC" + offset_text(minutes);
}

// The International panel while its form is edited: the saved offset beside
// the Time Zone field, and the Zone name's meaning under it. A name of the
// zone database fills in the Time Zone and daylight fields, which the
// cursor then skips; without one they are the user's again.
class InternationalPanel {
 public:
  InternationalPanel(ScreenContext& ctx, Form& form) : ctx_(ctx), form_(form) {}

  // The form's on_edit: the live text of the field being edited.
  void on_edit(int field, const std::string& text) {
    if (field == kZoneField) show_saved_offset(text);
    if (field == kZoneNameField) apply_zone_name(text);
    // The latitude decides whether a named zone is one of the listed ones.
    if (field == kLatitudeField) apply_zone_name(form_.texts[kZoneNameField - 1]);
  }

  // Everything from the texts as they stand (the panel just drawn).
  void refresh() {
    apply_zone_name(form_.texts[kZoneNameField - 1]);
    show_saved_offset(form_.texts[kZoneField - 1]);
  }

  // A name picked from the list.
  void set_zone_name(const std::string& name) {
    form_.texts[kZoneNameField - 1] = name;
    draw_field(kZoneNameField, ctx_.console.attribute());
    refresh();
  }

 private:
  std::uint8_t note_attr() const { return colour_adapter(ctx_.run) ? 0x0B : 0x07; }

  void write(const TextPlace& place, std::string text, std::uint8_t attr) {
    text.resize(place.width, ' ');
    ctx_.screen.write_text(text, kScreenPage, place.row, place.col, attr);
  }

  // What will be saved: the Time Zone field's offset, rounded to the half
  // hour; with a named zone, that zone's standard offset as it is.
  void show_saved_offset(const std::string& text) {
    write(kSavedOffsetPlace,
          named_minutes_ ? "UTC" + offset_text(*named_minutes_) : saved_offset_text(text),
          note_attr());
  }

  // A field's text over the whole width of its mask and the blank cell after
  // it (a named zone's offset may be a character longer: +12.75 for the
  // Chatham Islands).
  void draw_field(int field, std::uint8_t attr) {
    const auto i = static_cast<std::size_t>(field - 1);
    std::string text = form_.texts[i];
    text.resize(std::max(text.size(), std::string_view(kInternationalFields[i].mask).size() + 1),
                ' ');
    ctx_.screen.write_text(text, kScreenPage, form_.rows[i], form_.columns[i], attr);
  }

  void set_locked(bool locked) {
    for (const int field : {kDaylightField, kZoneField}) {
      const auto i = static_cast<std::size_t>(field - 1);
      form_.masks[i] = locked ? std::string() : std::string(kInternationalFields[i].mask);
      draw_field(field, locked ? note_attr() : ctx_.console.attribute());
    }
  }

  void apply_zone_name(const std::string& text) {
    const std::string name = trimmed_text(text);
    const std::unique_ptr<TimeZone> zone = name.empty() ? nullptr : open_database_zone(name);
    if (zone == nullptr) {
      named_minutes_.reset();
      set_locked(false);
      show_saved_offset(form_.texts[kZoneField - 1]);
      write(kZoneNameStatePlace,
            name.empty() ? "none: the Time Zone and daylight answer above"
                         : "no such zone in the zone database (F2 lists them)",
            note_attr());
      return;
    }
    const std::int64_t now = now_utc();
    const ClassicZoneFields fields = classic_zone_fields(*zone, form_latitude(form_), now);
    form_.texts[kDaylightField - 1] = fields.daylight_now ? "Y" : "N";
    form_.texts[kZoneField - 1] = zone_field_text("", fields.standard_zone);
    named_minutes_ = static_cast<int>(std::lround(fields.standard_zone * 60.0));
    set_locked(true);
    show_saved_offset(form_.texts[kZoneField - 1]);
    const ZoneOffset offset = zone->event_offset(now, {}, {});
    write(kZoneNameStatePlace,
          "now UTC" + offset_text(offset.minutes) +
              (offset.abbreviation.empty() ? "" : " " + offset.abbreviation) +
              ", daylight time by its rules",
          note_attr());
  }

  ScreenContext& ctx_;
  Form& form_;
  // The standard offset of the zone the Zone name names; none without one.
  std::optional<int> named_minutes_;
};

// The zones of the database to pick the Zone name from, in a box over the
// screen: those that match what the field holds (all when none does), the
// bar on its name when it is one. Returns the name picked, or "" for Esc.
std::string pick_database_zone(ScreenContext& ctx, const std::string& typed) {
  const std::string wanted = trimmed_text(typed);
  const std::vector<std::string> all = database_zone_names();
  // A whole name shows every zone, the bar on it, to pick another.
  const std::vector<std::string> names =
      std::binary_search(all.begin(), all.end(), wanted) ? all : zone_names_matching(all, wanted);
  if (names.empty()) {
    ctx.console.bell();
    return {};
  }
  constexpr int kTop = 3, kLeft = 6, kBottom = 22, kRight = 75;
  const ListColours colours = list_colours(colour_adapter(ctx.run));
  std::vector<std::uint16_t> saved;
  ctx.screen.save_rectangle(VideoMemory::kColumns, kTop, kLeft, kBottom, kRight, saved);
  ctx.screen.draw_box(colours.item, 1, colours.frame, kScreenPage, kTop, kLeft, kBottom, kRight);
  constexpr std::string_view kTitle = " Zones of the zone database ";
  constexpr std::string_view kKeys = " Enter - Select    Esc - Back ";
  ctx.screen.write_text(kTitle, kScreenPage, kTop,
                        (kLeft + kRight + 1 - static_cast<int>(kTitle.size())) / 2, colours.frame);
  ctx.screen.write_text(kKeys, kScreenPage, kBottom,
                        (kLeft + kRight + 1 - static_cast<int>(kKeys.size())) / 2, colours.frame);

  PickBoxParams params;
  params.page = kScreenPage;
  params.top = kTop;
  params.left = kLeft;
  params.bottom = kBottom;
  params.right = kRight;
  const auto at = std::find(names.begin(), names.end(), wanted);
  params.selection = at == names.end() ? 1 : static_cast<int>(at - names.begin()) + 1;
  params.item_attr = colours.item;
  params.frame_attr = colours.frame;
  params.hot_attr = colours.item;
  params.bar_attr = colours.bar;
  params.hot_keys = std::string(1, kCharEsc);
  params.items = names;
  PickBoxState state;
  const PickBoxResult picked = pick_from_list(ctx.screen, ctx.keyboard, state, params);
  ctx.screen.restore_rectangle(VideoMemory::kColumns, kTop, kLeft, kBottom, kRight, saved);
  if (picked.char_code == kCharEsc || picked.selection < 1) return {};
  return names[static_cast<std::size_t>(picked.selection - 1)];
}

// Greedy word wrap; a word longer than a line is cut across lines.
std::vector<std::string> wrap(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(i, end - i);
    i = end;
    while (!word.empty()) {
      const std::size_t room = line.empty() ? width : width - std::min(width, line.size() + 1);
      if (word.size() <= room) {
        if (!line.empty()) line += ' ';
        line += word;
        word = {};
      } else if (line.empty()) {
        line = std::string(word.substr(0, width));
        word.remove_prefix(width);
        lines.push_back(std::move(line));
        line.clear();
      } else {
        lines.push_back(std::move(line));
        line.clear();
      }
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// A box over the middle of the screen that tells why the setup was not
// saved; it waits for a key and puts the screen back as it was.
constexpr int kErrorTop = 9, kErrorLeft = 5, kErrorBottom = 18, kErrorRight = 76;
constexpr std::size_t kErrorWidth = kErrorRight - kErrorLeft - 3;
constexpr std::size_t kErrorLines = 5;

void show_save_failure(ScreenContext& ctx, const ConfigResult& failure) {
  std::vector<std::string> lines = {"The setup was not saved."};
  for (const std::string* part : {&failure.setup_error_line, &failure.message}) {
    for (std::string& line : wrap(*part, kErrorWidth)) lines.push_back(std::move(line));
  }
  if (lines.size() > kErrorLines) lines.resize(kErrorLines);

  const std::uint8_t attr = colour_adapter(ctx.run) ? 0x1E : 0x0F;
  std::vector<std::uint16_t> saved;
  ctx.screen.save_rectangle(VideoMemory::kColumns, kErrorTop, kErrorLeft, kErrorBottom, kErrorRight,
                            saved);
  ctx.screen.draw_box(attr, 4, attr, 0, kErrorTop, kErrorLeft, kErrorBottom, kErrorRight);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ctx.screen.write_text(lines[i], 0, kErrorTop + 2 + static_cast<int>(i), kErrorLeft + 2, attr);
  }
  constexpr std::string_view kPressAnyKey = "Press any key to continue.";
  ctx.screen.write_text(kPressAnyKey, 0, kErrorBottom - 1,
                        (kErrorLeft + kErrorRight + 1 - static_cast<int>(kPressAnyKey.size())) / 2,
                        attr);
  ctx.console.bell();
  ctx.keyboard.clear_typeahead();
  float no_time_limit = 0;
  ctx.keyboard.wait_for_key_or_seconds(no_time_limit);
  ctx.screen.restore_rectangle(VideoMemory::kColumns, kErrorTop, kErrorLeft, kErrorBottom,
                               kErrorRight, saved);
}

// Writes the new site with a run count of 0, its tz= line and every other
// line of the file it was read from (read_path), and reads it back; the
// reload names the zone, builds the texts and counts this run. site and
// title_pause change only when both steps succeed.
ConfigResult save_and_reload(const std::string& path, const std::string& read_path,
                             const SiteConfig& entry, SiteConfig& site, float& title_pause) {
  ConfigResult saved = save_config(path, entry, 0, ZoneLine::kFromSite, read_path);
  if (!saved.ok()) return saved;
  SiteConfig reloaded = entry;
  float pause = title_pause;
  bool missing = false;
  ConfigResult loaded = load_config(path, reloaded, pause, missing);
  if (loaded.status == ConfigStatus::kMissing) {
    loaded.status = ConfigStatus::kFailed;
    loaded.message = "The configuration file " + path + " was written but cannot be found again.";
  }
  if (!loaded.ok()) return loaded;
  site = reloaded;
  title_pause = pause;
  return loaded;
}

}  // namespace

double compose_angle(const std::string& degrees, const std::string& minutes) {
  const double d = text_value(degrees);
  double angle = d;
  if (!(minutes == "00" || minutes.empty())) {
    const double m = text_value(minutes);
    const auto first = degrees.find_first_not_of(' ');
    const bool minus_sign = first != std::string::npos && degrees[first] == '-';
    if (d == 0 && minus_sign)
      angle = -(m / 60);
    else if (d < 0)
      angle = d - m / 60;
    else
      angle = d + m / 60;
  }
  std::string text = number_text(angle);
  round_number_text(text, 2);
  return text_value(text);
}

float half_hour_zone(double value) { return static_cast<float>(std::floor(value * 2 + 0.5) * 0.5); }

std::string zone_field_text(const std::string& zone_abbrev, float standard_zone) {
  const std::string abbrev = zone_abbrev.empty() ? number_text(standard_zone) : zone_abbrev;
  if (const NamedZone* zone = named_zone_of_abbrev(abbrev)) {
    return std::to_string(static_cast<int>(zone->offset));
  }
  if (text_value(abbrev) > 0) {
    const auto first = abbrev.find_first_not_of(' ');
    return "+" + abbrev.substr(first == std::string::npos ? abbrev.size() : first);
  }
  return abbrev;
}

SetupResult run_setup_screen(ScreenContext& ctx, bool& need_setup, float& title_pause) {
  Screen& screen = ctx.screen;
  RunState& run = ctx.run;
  const ColorScheme& colours = run.colors;

  const auto leave = [&] {
    ctx.console.color(colours.normal_fg, colours.normal_bg);
    if (need_setup) return SetupResult::kQuit;
    need_setup = false;
    return SetupResult::kCancelled;
  };
  const auto help = [&] {
    show_setup_help(screen, ctx.keyboard);
    ctx.keyboard.clear_typeahead();
  };

  for (;;) {
    // The zone list.
    SiteConfig entry = ctx.site;
    entry.international_zone = false;
    draw_setup_screen(screen);
    const ListColours list = list_colours(colour_adapter(run));
    if (!colour_adapter(run)) {
      run.colors.cursor_start = 12;
      run.colors.cursor_end = 13;
    }
    const int start_item = first_item(need_setup, ctx.site);
    const PickBoxResult pick = pick_zone(ctx, start_item, list);
    if (pick.selection == kHotEsc) return leave();
    if (pick.selection >= kHotF1) {
      help();
      continue;
    }
    const int chosen = pick.selection;
    mark_choice(ctx, start_item, chosen, list);
    const bool international = chosen == kInternational;
    if (international) {
      entry.international_zone = true;
    } else {
      entry.standard_zone = kNamedZones[static_cast<std::size_t>(chosen - 1)].offset;
    }

    // The field form.
    ctx.console.color(colours.bright_fg, colours.bright_bg);
    Form form = starting_form(international, need_setup, ctx.site,
                              run.zone != nullptr ? std::string() : ctx.site.zone_abbrev);
    draw_panel(ctx, international, form);
    InternationalPanel panel(ctx, form);
    if (international) {
      form.on_edit = [&panel](int field, const std::string& text) { panel.on_edit(field, text); };
      panel.refresh();
    }
    const int count = static_cast<int>(form.texts.size());
    int field = 1;
    bool restart = false;
    while (!restart) {
      ctx.editor.set_cursor_shapes(editor_cursor_shapes(run));
      ctx.editor.set_page(kScreenPage);
      int cursor = 1;
      const std::string key = ctx.editor.edit_form(form, count, field, cursor);
      const char last = key.empty() ? '\0' : key.back();
      if (last == kCharEsc) return leave();
      if (last == kScanF1) {
        help();
        restart = true;
        continue;
      }
      if (international && key == keys::kF2) {
        const std::string picked = pick_database_zone(ctx, form.texts[kZoneNameField - 1]);
        if (!picked.empty()) panel.set_zone_name(picked);
        field = kZoneNameField;
        continue;
      }

      SiteConfig checked = entry;
      const CheckFailure failure = check_fields(form, international, checked);
      if (failure.field != 0) {
        if (failure.beep) ctx.console.bell();
        field = failure.field;
        continue;
      }
      const std::string& save_path =
          run.config_save_path.empty() ? run.config_path : run.config_save_path;
      const ConfigResult result =
          save_and_reload(save_path, run.config_path, checked, ctx.site, title_pause);
      if (!result.ok()) {
        show_save_failure(ctx, result);
        field = 1;
        continue;
      }
      run.config_path = save_path;  // the file now read is the one just saved
      need_setup = false;
      // The screens go on in the zone the file now names (a zone checked
      // just now, so it opens; were it gone, the classic rule holds).
      choose_screen_zone(run, ctx.site, run.config_path);
      return SetupResult::kSaved;
    }
  }
}

}  // namespace varnel
