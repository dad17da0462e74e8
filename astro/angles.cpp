#include "astro/angles.h"

#include <cmath>

#include "astro/constants.h"

namespace varnel::astro {

double revolutions_to_radians(double revolutions) {
  return (revolutions - std::floor(revolutions)) * kFullTurn;
}

double arctan2(double y, double x) {
  // On the y axis the quotient does not exist; answer with the direction
  // itself (straight up is pi/2, straight down 3pi/2, within the range of
  // the other results) instead of dividing by zero.
  if (x == 0) {
    if (y > 0) return pi() / 2;
    if (y < 0) return 3 * pi() / 2;
    return 0;
  }
  double angle = std::atan(y / x);
  if (x <= 0) angle = angle + pi();
  return angle;
}

double reduce_to_range(double x, double p) {
  // One exact remainder does what stepping by whole periods would do: each
  // step is exact in double, and so is fmod.
  double reduced = std::fmod(x, p);
  if (reduced <= 0) reduced = reduced + p;
  return reduced;
}

float whole_minutes_of(double x) {
  return static_cast<float>(std::fabs(std::trunc((x - std::trunc(x)) * 60)));
}

}  // namespace varnel::astro
