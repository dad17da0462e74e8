#include "text/numtext.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace varnel {
namespace {

struct FloatCase {
  float value;
  const char* text;
};

TEST(NumText, SingleValuesUseAtMostSevenDigits) {
  const FloatCase cases[] = {
      {0.9f, " .9"},          {0.0f, " 0"},          {-0.25f, "-.25"},     {-5.0f, "-5"},
      {117.47f, " 117.47"},   {1.0f / 3.0f, " .3333333"}, {7.7148f, " 7.7148"},
      {2.0f / 3.0f, " .6666667"}, {123456789.0f, " 123456800"}, {0.00001f, " .00001"},
      {24.0f, " 24"},         {-3.3005f, "-3.3005"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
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
      {2.0 / 3.0, " .6666666666666666"}, {0.1 + 0.2, " .3"},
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
      {"5 ", 5},        {"- 84", -84},    {"+33", 33},      {"", 0},
      {"abc", 0},       {"12:30", 12},    {" 1 2", 12},     {".5", 0.5},
      {"-.25", -0.25},  {"1E3", 1000},    {"2.5D2", 250},   {"3e", 3},
      {"-", 0},         {"1,5", 1},       {"0019", 19},     {"+", 0},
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
