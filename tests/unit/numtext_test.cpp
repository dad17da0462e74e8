#include "text/numtext.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace varnel {
namespace {

struct FloatCase {
  float value;
  const char* text;
};

TEST(NumText, SingleValuesUseAtMostSevenDigits) {
  const FloatCase cases[] = {
      {0.9f, " .9"},
      {0.0f, " 0"},
      {-0.25f, "-.25"},
      {-5.0f, "-5"},
      {117.47f, " 117.47"},
      {1.0f / 3.0f, " .3333333"},
      {7.7148f, " 7.7148"},
      {2.0f / 3.0f, " .6666667"},
      {123456789.0f, " 123456800"},
      {0.00001f, " .00001"},
      {24.0f, " 24"},
      {-3.3005f, "-3.3005"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
}

TEST(NumText, SingleValuesBetweenSevenDigitTextsRoundFromTheirBinaryValue) {
  // Each shortest text has eight digits ending in 5; the value itself lies
  // below or above that half, and the seven digits follow the value.
  const FloatCase cases[] = {
      {1.0000005f, " 1"},         // 1.00000048...
      {1.0000015f, " 1.000002"},  // 1.00000155...
      {1.0000035f, " 1.000003"},  // 1.00000346...
      {1.0000055f, " 1.000005"},  // 1.00000548...
      {123456.785f, " 123456.8"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
}

// number_text's rule spelled out with the C++ library alone: the shortest digits
// when there are at most `digits` of them, else the value correctly rounded.
template <typename T>
std::string reference_text(T value, int digits) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  int count = 0;
  for (const char* p = buf; p != res.ptr && *p != 'e'; ++p) count += *p >= '0' && *p <= '9';
  if (count > digits) {
    res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
  }
  // Back to a number and out again in number_text's plain form: the same digits
  // read back give the same shortest text.
  double shown = 0;
  std::from_chars(buf, res.ptr, shown);
  char plain[512];
  const auto out = std::to_chars(plain, plain + sizeof plain, shown, std::chars_format::fixed);
  std::string text(plain, out.ptr);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  return text[0] == '-' ? text : " " + text;
}

TEST(NumText, RunsOfNeighbouringValuesFollowTheRule) {
  // Consecutive singles and doubles where seven and sixteen digits are too
  // few and the last kept digit is decided by the value's binary form.
  for (const float start : {0.1f, 1.0f, 8.0f, 9.999f, 359.9f, 1e-3f}) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &start, sizeof bits);
    for (int i = 0; i < 20000; ++i, ++bits) {
      float value = 0;
      std::memcpy(&value, &bits, sizeof value);
      ASSERT_EQ(number_text(value), reference_text(value, 7)) << std::hexfloat << value;
    }
  }
  for (const double start : {0.1, 1.0 / 3, 8.0, 9.999999999999, 359.9, 2451545.5}) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &start, sizeof bits);
    for (int i = 0; i < 20000; ++i, ++bits) {
      double value = 0;
      std::memcpy(&value, &bits, sizeof value);
      ASSERT_EQ(number_text(value), reference_text(value, 16)) << std::hexfloat << value;
    }
  }
}

struct DoubleCase {
  double value;
  const char* text;
};

TEST(NumText, DoubleValuesUseAtMostSixteenDigits) {
  const DoubleCase cases[] = {
      {33.82, " 33.82"},
      {-84.35, "-84.35"},
      {0.1, " .1"},
      {1.0 / 3.0, " .3333333333333333"},
      {2.0 / 3.0, " .6666666666666666"},
      {0.1 + 0.2, " .3"},
      {-23.014, "-23.014"},
      {2451545.0, " 2451545"},
      {1e20, " 100000000000000000000"},
      {-0.004, "-.004"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
}

TEST(NumText, BareFormHasNoLeadingBlank) {
  EXPECT_EQ(number_text_bare(33.82), "33.82");
  EXPECT_EQ(number_text_bare(-84.35), "-84.35");
  EXPECT_EQ(number_text_bare(-5.0f), "-5");
  EXPECT_EQ(number_text_bare(0.5f), ".5");
  EXPECT_EQ(number_text_bare(0.0), "0");
}

struct ValueCase {
  const char* text;
  double value;
};

TEST(TextValue, ReadsTheLeadingNumberSkippingBlanks) {
  const ValueCase cases[] = {
      {"5 ", 5},    {"- 84", -84}, {"+33", 33},     {"", 0},       {"abc", 0},     {"12:30", 12},
      {" 1 2", 12}, {".5", 0.5},   {"-.25", -0.25}, {"1E3", 1000}, {"2.5D2", 250}, {"3e", 3},
      {"-", 0},     {"1,5", 1},    {"0019", 19},    {"+", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(text_value(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

TEST(TextValue, IgnoresTheLocaleAndSaturatesHugeValues) {
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_DOUBLE_EQ(text_value("33.82"), 33.82);
  EXPECT_TRUE(std::isinf(text_value("9E999")));
  EXPECT_TRUE(std::isinf(text_value("-9E999")) && text_value("-9E999") < 0);
  EXPECT_DOUBLE_EQ(text_value("1E-999"), 0.0);
  const char* decimal_comma[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"};
  for (const char* name : decimal_comma) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      EXPECT_DOUBLE_EQ(text_value("33.82"), 33.82) << name;
      EXPECT_EQ(number_text(33.82), " 33.82") << name;
      break;
    }
  }
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace varnel
