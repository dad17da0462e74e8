// The exports' number texts written straight from the value against the
// same texts made the screen's way (number text, rounding, picture): a table
// of the values that matter, then sweeps of each field's range and of the
// values around every rounding midpoint, on both sides of the point where
// the direct texts hand over to the picture.

#include "present/export_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace varnel {
namespace {

template <typename T>
struct Field {
  const char* name;
  NumberText (*direct)(T);
  NumberText (*by_picture)(T);
};

const Field<float> kSingleFields[] = {
    {"azimuth", azimuth_text, azimuth_text_by_picture},
    {"age", age_text, age_text_by_picture},
    {"darkness", darkness_text, darkness_text_by_picture},
    {"clock", clock_text, clock_text_by_picture},
    {"equation", equation_text, equation_text_by_picture},
};
const Field<double> kDoubleFields[] = {
    {"declination", declination_text, declination_text_by_picture},
    {"colongitude", colongitude_text, colongitude_text_by_picture},
};

// Compares the two texts of every value; reports the first few that differ.
template <typename T>
class Comparison {
 public:
  explicit Comparison(const Field<T>& field) : field_(field) {}
  void check(T value) {
    ++count_;
    const NumberText direct = field_.direct(value);
    const NumberText by_picture = field_.by_picture(value);
    if (direct.view() == by_picture.view()) return;
    if (++differences_ <= 5) {
      ADD_FAILURE() << field_.name << "(" << std::hexfloat << value << std::defaultfloat << " = "
                    << value << "): direct \"" << direct.view() << "\", picture \""
                    << by_picture.view() << "\"";
    }
  }
  // Every value of [from, to] in steps, then the values around each
  // midpoint of the given spacing (k + 1/2 units), by steps of a fraction of
  // the hand-over distance and by single binary places.
  void sweep(double from, double to, double step, double unit, double hand_over) {
    for (double v = from; v <= to; v += step) check(static_cast<T>(v));
    for (double m = std::floor(from / unit) * unit + unit / 2; m <= to; m += unit) {
      for (int j = -24; j <= 24; ++j) check(static_cast<T>(m + j * hand_over / 8));
      T below = static_cast<T>(m), above = below;
      for (int j = 0; j < 8; ++j) {
        check(below);
        check(above);
        below = std::nextafter(below, static_cast<T>(-1e9));
        above = std::nextafter(above, static_cast<T>(1e9));
      }
    }
  }
  int differences() const { return differences_; }
  long count() const { return count_; }

 private:
  const Field<T>& field_;
  long count_ = 0;
  int differences_ = 0;
};

// Values of every kind: the fields' ranges and beyond, exact midpoints,
// carries into a new digit, signs, zero, tiny and huge values, NaN.
const double kTable[] = {0,      -0.0,    0.04,   0.05,    0.0500001, 0.95,     0.96,        9.95,
                         9.96,   99.94,   99.95,  99.96,   359.94,    359.95,   359.96,      359.99,
                         360,    999.94,  999.95, 1000,    1e7,       1.25e-30, -0.004,      -0.005,
                         -0.006, -0.995,  -23.01, -23.015, -99.99,    99.995,   -3.31,       -0.5,
                         -0.2,   23.999,  24,     24.005,  0.000514,  257.9,    360 - 1e-14, 1e30,
                         -1e30,  7.99999, 3.7e-5, 12.345,  1e-320};

TEST(ExportNumbers, TableOfValuesAsThePictureWritesThem) {
  for (const Field<float>& field : kSingleFields) {
    Comparison<float> comparison(field);
    for (const double v : kTable) comparison.check(static_cast<float>(v));
    comparison.check(std::numeric_limits<float>::quiet_NaN());
    comparison.check(std::numeric_limits<float>::infinity());
  }
  for (const Field<double>& field : kDoubleFields) {
    Comparison<double> comparison(field);
    for (const double v : kTable) comparison.check(v);
    comparison.check(std::numeric_limits<double>::quiet_NaN());
    comparison.check(-std::numeric_limits<double>::infinity());
  }
}

TEST(ExportNumbers, TextsOfKnownValues) {
  EXPECT_EQ(azimuth_text(117.54f), "117.5");
  EXPECT_EQ(azimuth_text(359.96f), "360.0");
  EXPECT_EQ(azimuth_text(0.04f), "0.0");
  EXPECT_EQ(age_text(28.49f), "28.5");
  EXPECT_EQ(darkness_text(0.96f), "1.0");
  EXPECT_EQ(declination_text(-23.0149), "-23.01");
  EXPECT_EQ(declination_text(-0.004), "-0.00");  // a negative value keeps its sign
  EXPECT_EQ(declination_text(5.25), "5.25");
  EXPECT_EQ(colongitude_text(359.99), "359");
  EXPECT_EQ(clock_text(18.7733f), "18:46");
  EXPECT_EQ(clock_text(0.5f), "0:30");
  EXPECT_EQ(equation_text(-3.31f), "-3m 18s");
  EXPECT_EQ(equation_text(-0.5f), "-0m 30s");
  EXPECT_EQ(equation_text(12.0f), "12m 00s");
  // A text longer than any the engine gives is kept whole.
  EXPECT_EQ(darkness_text(1e30f), "1000000000000000000000000000000.0");
}

// The ranges the engine gives each field, and a margin.
TEST(ExportNumbers, SweepsOfSingleFields) {
  struct Sweep {
    const Field<float>& field;
    double from, to, step, unit, hand_over;
  };
  // hand_over: the distance from a midpoint within which the direct text
  // hands over to the picture (1e-4 for one decimal); the clock and the
  // equation cut, so their edges are the whole minutes.
  const Sweep sweeps[] = {
      {kSingleFields[0], 0, 400, 0.00137, 0.1, 1e-4},
      {kSingleFields[1], 0, 110, 0.00071, 0.1, 1e-4},
      {kSingleFields[2], 0, 25, 0.00023, 0.1, 1e-4},
      {kSingleFields[3], -1, 26, 0.000093, 1.0 / 60, 1e-4},
      {kSingleFields[4], -25, 25, 0.000087, 1.0 / 60, 1e-4},
  };
  for (const Sweep& s : sweeps) {
    Comparison<float> comparison(s.field);
    comparison.sweep(s.from, s.to, s.step, s.unit, s.hand_over);
    EXPECT_EQ(comparison.differences(), 0) << s.field.name;
    EXPECT_GT(comparison.count(), 100000) << s.field.name;
  }
}

TEST(ExportNumbers, SweepsOfDoubleFields) {
  Comparison<double> declination(kDoubleFields[0]);
  declination.sweep(-40, 40, 0.0000731, 0.01, 1e-11);
  EXPECT_EQ(declination.differences(), 0);
  Comparison<double> colongitude(kDoubleFields[1]);
  colongitude.sweep(0, 400, 0.000317, 1, 1e-9);
  // The whole degrees themselves, approached from below.
  for (double degree = 1; degree <= 400; ++degree) {
    double below = degree;
    for (int j = 0; j < 64; ++j) colongitude.check(below = std::nextafter(below, 0.0));
    for (const double gap : {1e-13, 1e-12, 1e-10, 0.9e-9, 1.1e-9, 1e-8}) {
      colongitude.check(degree - gap);
    }
  }
  EXPECT_EQ(colongitude.differences(), 0);
}

}  // namespace
}  // namespace varnel
