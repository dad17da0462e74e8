#pragma once
// A results formatter over a fresh video memory, with the console's lines
// captured, for the presentation tests; and the crossings and values they
// hand it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "astro/compute.h"
#include "astro/day_result.h"
#include "present/records.h"
#include "present/results.h"
#include "screen/screen.h"
#include "screen/text_console.h"
#include "screen/video_memory.h"

namespace varnel::testing_present {

inline constexpr std::uint8_t kValueAttr = 0x0E;  // yellow on black
inline constexpr std::uint8_t kTextAttr = 0x07;

class PresenterFixture {
 public:
  PresenterFixture() {
    set_date(1, 1, 2000);
    site.zone_abbrev = "EST";
    date.zone_abbrev = "EST";
  }
  ~PresenterFixture() {
    if (console_out_ != nullptr) std::fclose(console_out_);
  }
  PresenterFixture(const PresenterFixture&) = delete;
  PresenterFixture& operator=(const PresenterFixture&) = delete;

  void set_date(int month, int day, int year) {
    date.month = month;
    date.day = day;
    date.year = year;
    auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    date.month_text = two(month);
    date.day_text = two(day);
    date.year_text = std::to_string(year);
  }

  // The characters of len cells from (row, col) of a page.
  std::string text_at(int page, int row, int col, int len) const {
    std::string out;
    for (int c = col; c < col + len; ++c) out += static_cast<char>(video.character(page, row, c));
    return out;
  }

  // The cells from (row, col) hold text, every one in attr.
  ::testing::AssertionResult field_is(int page, int row, int col, std::string_view text,
                                      std::uint8_t attr) const {
    const std::string got = text_at(page, row, col, static_cast<int>(text.size()));
    if (got != text) {
      return ::testing::AssertionFailure() << "row " << row << " col " << col << ": \"" << got
                                           << "\", expected \"" << text << "\"";
    }
    for (int c = col; c < col + static_cast<int>(text.size()); ++c) {
      if (video.attribute(page, row, c) != attr) {
        return ::testing::AssertionFailure() << "row " << row << " col " << c << ": attribute "
                                             << static_cast<int>(video.attribute(page, row, c))
                                             << ", expected " << static_cast<int>(attr);
      }
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult value_at(int row, int col, std::string_view text) const {
    return field_is(/*page=*/0, row, col, text, kValueAttr);
  }

  std::vector<std::uint8_t> page_bytes(int page) const {
    const std::uint8_t* start = video.data() + VideoMemory::offset(page, 1, 1);
    return {start, start + VideoMemory::kColumns * VideoMemory::kRows * 2};
  }

  // Everything the console wrote in line mode so far.
  std::string console_text() {
    std::fflush(console_out_);
    std::string out;
    std::rewind(console_out_);
    for (int c = std::fgetc(console_out_); c != EOF; c = std::fgetc(console_out_)) {
      out += static_cast<char>(c);
    }
    return out;
  }

 private:
  std::FILE* console_out_ = std::tmpfile();

 public:
  VideoMemory video;
  Screen screen{video};
  TextConsole console{screen, console_out_};
  OutputState output;
  ColorScheme colors;
  DateFields date;
  SiteConfig site;
  DayTexts texts;
  ResultsFormatter results{&screen, console, output, colors, date, site, texts};
  // The formatter of switch P: the same texts, nothing drawn.
  ResultsFormatter texts_only{nullptr, console, output, colors, date, site, texts};
};

inline astro::Crossing rising(float time, float azimuth = 90.0f) {
  return {astro::CrossingKind::kRising, time, azimuth};
}
inline astro::Crossing setting(float time, float azimuth = 270.0f) {
  return {astro::CrossingKind::kSetting, time, azimuth};
}

}  // namespace varnel::testing_present
