/*
 * Renders a year chart as one SVG document, appended piece by piece to a single string. It works
 * from the chart's dates and spans directly, not from the character grid, whose title line is all
 * it borrows. Later elements paint over earlier ones, so the order of drawing matters: nights,
 * then axes, marks and legend. column_x and hour_y turn a date index and an hour after noon into
 * drawing units, and the plot and its marks share them to stay aligned.
 */
#include "present/chart_svg.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "present/chart_grid.h"

namespace varnel::chart {
namespace {

using G = SvgGeometry;

constexpr const char* kDaylightFill = "#f6d77a";
constexpr const char* kTwilightFill = "#3f6fb5";
constexpr const char* kDarknessFill = "#0c1836";
constexpr const char* kMoonFill = "#f2f2e6";
constexpr const char* kTodayStroke = "#d7191c";
constexpr const char* kClockChangeFill = "#b8339a";

constexpr std::array<const char*, 12> kMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Numbers in the C form whatever the locale: at most two decimals.
std::string num(double value) {
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  // Trailing zeros go, then a bare point: 12.50 becomes 12.5 and 100.00 becomes 100. Stopping once
  // the point is removed keeps the zeros of the whole part, or 100 would shrink to 1.
  while (text.find('.') != std::string_view::npos && (text.back() == '0' || text.back() == '.')) {
    const bool point = text.back() == '.';
    text.remove_suffix(1);
    if (point) break;
  }
  return std::string(text);
}

// Beyond the escaped markup characters, anything outside ASCII becomes a numeric reference, so é
// is written as &#233; and the output stays plain ASCII.
std::string xml_text(std::u32string_view text) {
  std::string out;
  for (const char32_t ch : text) {
    switch (ch) {
      case U'&':
        out += "&amp;";
        continue;
      case U'<':
        out += "&lt;";
        continue;
      case U'>':
        out += "&gt;";
        continue;
      case U'"':
        out += "&quot;";
        continue;
      default:
        break;
    }
    const auto c = static_cast<std::uint32_t>(ch);
    if (c < 0x20) continue;  // not allowed in XML 1.0 text
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += "&#" + std::to_string(c) + ";";
    }
  }
  return out;
}

// Gives the left edge of a date's column; passing the number of dates gives the right edge of the
// plot.
double column_x(int index) { return G::kPlotLeft + index * G::kColumnWidth; }
// Time runs downwards: noon at the top, midnight halfway, the next noon at the bottom.
double hour_y(double hour) { return G::kPlotTop + hour * G::kHourHeight; }

void rect(std::string& out, double x, double y, double w, double h, const char* fill,
          std::string_view extra = {}) {
  out += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" +
         num(h) + "\" fill=\"" + fill + "\"";
  if (!extra.empty()) {
    out += ' ';
    out += extra;
  }
  out += "/>\n";
}

// Content and attributes are inserted as they are, so text that may hold markup characters must
// pass through xml_text first, as the title does.
void text(std::string& out, double x, double y, std::string_view content,
          std::string_view attributes) {
  out += "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" " + std::string(attributes) + ">" +
         std::string(content) + "</text>\n";
}

// The Moon's spans over the night (the Sun below the horizon).
std::vector<HourSpan> moon_over_night(const ChartDate& date) {
  std::vector<HourSpan> spans;
  for (const HourSpan& m : date.moon) {
    for (const SkySpan& s : date.sky) {
      if (s.sky == Sky::kDaylight) continue;
      const float a = std::max(m.start, s.start), b = std::min(m.end, s.end);
      if (b <= a) continue;
      // Sky spans that meet share the same boundary value, so exact comparison is enough to join
      // pieces. A Moon up 5..14 over twilight 6..8 and darkness 8..16 gives 6..8, then 8..14,
      // joined into 6..14 and drawn as one rectangle.
      if (!spans.empty() && spans.back().end == a) {
        spans.back().end = b;
      } else {
        spans.push_back({a, b});
      }
    }
  }
  return spans;
}

void draw_nights(std::string& out, const YearChart& chart) {
  const double plot_width = static_cast<double>(chart.dates.size()) * G::kColumnWidth;
  out += "<g shape-rendering=\"crispEdges\">\n";
  // One daylight rectangle lies under the whole plot, so the loop below adds only the twilight and
  // darkness spans.
  rect(out, G::kPlotLeft, G::kPlotTop, plot_width, 24 * G::kHourHeight, kDaylightFill);
  for (std::size_t i = 0; i < chart.dates.size(); ++i) {
    const double x = column_x(static_cast<int>(i));
    for (const SkySpan& s : chart.dates[i].sky) {
      if (s.sky == Sky::kDaylight) continue;
      rect(out, x, hour_y(s.start), G::kColumnWidth, (s.end - s.start) * G::kHourHeight,
           s.sky == Sky::kTwilight ? kTwilightFill : kDarknessFill);
    }
  }
  // The Moon gets a second group after all the sky, since its translucent rectangles must lie over
  // the twilight and darkness. The group carries the fill once for all of them.
  out += "</g>\n<g shape-rendering=\"crispEdges\" fill=\"" + std::string(kMoonFill) + "\">\n";
  for (std::size_t i = 0; i < chart.dates.size(); ++i) {
    const ChartDate& date = chart.dates[i];
    // Opacity runs from 0.2 at new Moon to 0.8 at full, so a thin Moon still shows and a full one
    // lets some sky through.
    const std::string opacity = "fill-opacity=\"" + num(0.2 + 0.6 * date.moon_illumination) + "\"";
    for (const HourSpan& m : moon_over_night(date)) {
      out += "<rect x=\"" + num(column_x(static_cast<int>(i))) + "\" y=\"" + num(hour_y(m.start)) +
             "\" width=\"" + num(G::kColumnWidth) + "\" height=\"" +
             num((m.end - m.start) * G::kHourHeight) + "\" " + opacity + "/>\n";
    }
  }
  out += "</g>\n";
}

void draw_axes(std::string& out, const YearChart& chart) {
  const int dates = static_cast<int>(chart.dates.size());
  const double right = column_x(dates);
  const double bottom = hour_y(24);
  out += "<g stroke=\"#ffffff\" stroke-opacity=\"0.35\" stroke-width=\"0.6\">\n";
  // Lines at 0 and 24 are left out because the frame drawn below covers those edges; the month
  // lines skip January for the same reason.
  for (int h = 3; h < 24; h += 3) {
    out += "<line x1=\"" + num(G::kPlotLeft) + "\" y1=\"" + num(hour_y(h)) + "\" x2=\"" +
           num(right) + "\" y2=\"" + num(hour_y(h)) + "\"/>\n";
  }
  for (std::size_t m = 1; m < 12; ++m) {
    const double x = column_x(chart.month_start[m]);
    out += "<line x1=\"" + num(x) + "\" y1=\"" + num(G::kPlotTop) + "\" x2=\"" + num(x) +
           "\" y2=\"" + num(bottom) + "\"/>\n";
  }
  out += "</g>\n";
  out += "<rect x=\"" + num(G::kPlotLeft) + "\" y=\"" + num(G::kPlotTop) + "\" width=\"" +
         num(right - G::kPlotLeft) + "\" height=\"" + num(bottom - G::kPlotTop) +
         "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"1\"/>\n";

  const std::string_view left_label =
      "font-size=\"13\" text-anchor=\"end\" dominant-baseline=\"middle\"";
  const std::string_view right_label =
      "font-size=\"13\" text-anchor=\"start\" dominant-baseline=\"middle\"";
  // Labels include both edges and show clock time: h = 0 gives 12:00, h = 12 gives 00:00 and h =
  // 15 gives 03:00. Whole hours are exact in a float, so the cast loses nothing.
  for (int h = 0; h <= 24; h += 3) {
    char label[8];
    std::snprintf(label, sizeof label, "%02d:00",
                  static_cast<int>(clock_hour(static_cast<float>(h))));
    text(out, G::kPlotLeft - 6, hour_y(h), label, left_label);
    text(out, right + 6, hour_y(h), label, right_label);
  }
  for (std::size_t m = 0; m < 12; ++m) {
    const int first = chart.month_start[m];
    // December has no following month and ends at the date count. In a common year February runs
    // from index 31 to 59, so its name is centred at column 45.
    const int next = m + 1 < 12 ? chart.month_start[m + 1] : dates;
    const double middle = (column_x(first) + column_x(next)) / 2;
    text(out, middle, bottom + 18, kMonthNames[m], "font-size=\"14\" text-anchor=\"middle\"");
  }
}

void draw_marks(std::string& out, const YearChart& chart) {
  const double top = G::kPlotTop;
  for (std::size_t i = 0; i < chart.dates.size(); ++i) {
    if (!chart.dates[i].offset_changes) continue;
    const double x = column_x(static_cast<int>(i)) + G::kColumnWidth / 2;
    // A triangle pointing down, its tip 2 units above the plot and centred on the date's column.
    // The nested title is what viewers can show as a tooltip.
    out += "<path d=\"M" + num(x) + " " + num(top - 2) + " l-5 -9 h10 z\" fill=\"" +
           kClockChangeFill + "\"><title>clock change</title></path>\n";
  }
  // An index of -1 means today is not in this year, and then neither line nor label is drawn.
  if (chart.today_index >= 0) {
    const double x = column_x(chart.today_index) + G::kColumnWidth / 2;
    out += "<line x1=\"" + num(x) + "\" y1=\"" + num(top - 14) + "\" x2=\"" + num(x) + "\" y2=\"" +
           num(hour_y(24)) + "\" stroke=\"" + kTodayStroke + "\" stroke-width=\"1.2\"/>\n";
    text(out, x, top - 17, "today",
         "font-size=\"12\" text-anchor=\"middle\" fill=\"" + std::string(kTodayStroke) + "\"");
  }
}

void draw_legend(std::string& out) {
  double x = G::kPlotLeft;
  const double y = hour_y(24) + 40;
  const std::string_view label = "font-size=\"13\" dominant-baseline=\"middle\"";
  // Captures x by reference, so each call draws at the current position and moves it on by the
  // given advance, which must leave room for the name.
  auto swatch = [&](const char* fill, std::string_view extra, const char* name, double advance) {
    rect(out, x, y - 7, 22, 14, fill, extra);
    text(out, x + 28, y, name, label);
    x += advance;
  };
  swatch(kDaylightFill, "stroke=\"#999999\" stroke-width=\"0.5\"", "daylight", 110);
  swatch(kTwilightFill, {}, "twilight", 110);
  swatch(kDarknessFill, {}, "darkness", 110);
  // Three sample Moons over darkness use the same opacity formula as draw_nights, giving 0.35,
  // 0.56 and 0.8. Change both together or the legend no longer matches the plot.
  for (const double illumination : {0.25, 0.6, 1.0}) {
    rect(out, x, y - 7, 14, 14, kDarknessFill);
    rect(out, x, y - 7, 14, 14, kMoonFill,
         "fill-opacity=\"" + num(0.2 + 0.6 * illumination) + "\"");
    x += 14;
  }
  text(out, x + 6, y, "Moon up, brighter near full", label);
  x += 220;
  out += "<line x1=\"" + num(x + 11) + "\" y1=\"" + num(y - 8) + "\" x2=\"" + num(x + 11) +
         "\" y2=\"" + num(y + 8) + "\" stroke=\"" + kTodayStroke + "\" stroke-width=\"1.2\"/>\n";
  text(out, x + 28, y, "today", label);
  x += 90;
  out += "<path d=\"M" + num(x + 11) + " " + num(y + 5) + " l-5 -9 h10 z\" fill=\"" +
         kClockChangeFill + "\"/>\n";
  text(out, x + 28, y, "clock change", label);
}

}  // namespace

std::string render_svg(const YearChart& chart) {
  std::string out;
  // Reserving room up front spares repeated reallocation while hundreds of columns are appended.
  out.reserve(200'000);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out +=
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"270mm\" height=\"190mm\" "
      "viewBox=\"0 0 " +
      num(G::kWidth) + " " + num(G::kHeight) +
      "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n";
  // Escaped once here, then used both as the document's title and as the visible heading.
  const std::string title = xml_text(chart_title(chart));
  out += "<title>" + title + "</title>\n";
  rect(out, 0, 0, G::kWidth, G::kHeight, "#ffffff");
  text(out, G::kPlotLeft, 34, title, "font-size=\"20\" font-weight=\"bold\"");
  text(out, G::kPlotLeft, 58,
       "Each column is one night, from noon of its date to noon of the next, in local clock time.",
       "font-size=\"13\" fill=\"#444444\"");
  draw_nights(out, chart);
  draw_axes(out, chart);
  draw_marks(out, chart);
  draw_legend(out);
  out += "</svg>\n";
  return out;
}

}  // namespace varnel::chart
