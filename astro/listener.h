#pragma once
// The engine hands every value of a date to a listener the moment it exists,
// in a fixed order (see computesun / computemoon in astro/compute.h). The
// presentation implements it; tests implement it to record the calls.

namespace varnel::astro {

class DayListener {
 public:
  virtual ~DayListener() = default;

  // computesun, in this order.
  virtual void showheader() = 0;
  // Sets the console's text colours to the results screen's normal colours
  // (called only when neither the one-line mode nor the print-only mode is on).
  virtual void settextcolors() = 0;
  virtual void showsunpos(double ra, double dec) = 0;      // degrees, ra in [0, 360)
  virtual void showeqntime(float minutes) = 0;             // equation of time, minutes of time
  virtual void showtimsunrise(float time, float azimuth) = 0;
  virtual void showtimsunset(float time, float azimuth) = 0;
  virtual void shownosun(int status) = 0;
  // which: 1 when the morning time is the new event, 0 for the evening;
  // the listener clears it on return.
  virtual void showtwilite(float& morning, float& evening, int& which) = 0;
  virtual void shownotwilite(int status) = 0;
  virtual void showdark(float morning, float evening, int status) = 0;

  // computemoon, in this order.
  virtual void showcolong(double colongitude) = 0;
  virtual void showmoonpos(double ra, double dec, double phase) = 0;
  virtual void showphase(double phase) = 0;
  virtual void showtimmoonrise(float time, float azimuth, int status, int count) = 0;
  virtual void showtimmoonset(float time, float azimuth, int status, int count) = 0;
  virtual void shownomoon(int status) = 0;
};

}  // namespace varnel::astro
