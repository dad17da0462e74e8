#pragma once
// Helpers of the engine's tests: a listener that logs every call with its
// arguments, in order, and the inputs of one date at a site.

#include <cstdint>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/compute.h"
#include "astro/listener.h"

namespace varnel::astro::testing {

struct RecordedCall {
  std::string name;
  std::vector<double> args;
};

// A listener that takes every value and keeps nothing: the engine alone.
class NullListener : public DayListener {
 public:
  void showheader() override {}
  void settextcolors() override {}
  void showsunpos(double, double) override {}
  void showeqntime(float) override {}
  void showtimsunrise(float, float) override {}
  void showtimsunset(float, float) override {}
  void shownosun(int) override {}
  void showtwilite(float&, float&, int& which) override { which = 0; }
  void shownotwilite(int) override {}
  void showdark(float, float, int) override {}
  void showcolong(double) override {}
  void showmoonpos(double, double, double) override {}
  void showphase(double) override {}
  void showtimmoonrise(float, float, int, int) override {}
  void showtimmoonset(float, float, int, int) override {}
  void shownomoon(int) override {}
};

class RecordingListener : public DayListener {
 public:
  std::vector<RecordedCall> calls;
  // Whether showtwilite clears its flag on return, as the presentation does.
  bool clearsTwilightFlag = true;
  // Whether showtwilite scribbles over the times it is handed by reference.
  bool overwritesTwilightTimes = false;

  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const auto& call : calls) result.push_back(call.name);
    return result;
  }
  // The first call of that name, nullptr when there is none.
  const RecordedCall* find(const std::string& name) const {
    for (const auto& call : calls) {
      if (call.name == name) return &call;
    }
    return nullptr;
  }

  void showheader() override { log("showheader", {}); }
  void settextcolors() override { log("settextcolors", {}); }
  void showsunpos(double ra, double dec) override { log("showsunpos", {ra, dec}); }
  void showeqntime(float minutes) override { log("showeqntime", {minutes}); }
  void showtimsunrise(float time, float azimuth) override { log("showtimsunrise", {time, azimuth}); }
  void showtimsunset(float time, float azimuth) override { log("showtimsunset", {time, azimuth}); }
  void shownosun(int status) override { log("shownosun", {double(status)}); }
  void showtwilite(float& morning, float& evening, int& which) override {
    log("showtwilite", {morning, evening, double(which)});
    if (clearsTwilightFlag) which = 0;
    if (overwritesTwilightTimes) morning = evening = -99;
  }
  void shownotwilite(int status) override { log("shownotwilite", {double(status)}); }
  void showdark(float morning, float evening, int status) override {
    log("showdark", {morning, evening, double(status)});
  }
  void showcolong(double colongitude) override { log("showcolong", {colongitude}); }
  void showmoonpos(double ra, double dec, double phase) override { log("showmoonpos", {ra, dec, phase}); }
  void showphase(double phase) override { log("showphase", {phase}); }
  void showtimmoonrise(float time, float azimuth, int status, int count) override {
    log("showtimmoonrise", {time, azimuth, double(status), double(count)});
  }
  void showtimmoonset(float time, float azimuth, int status, int count) override {
    log("showtimmoonset", {time, azimuth, double(status), double(count)});
  }
  void shownomoon(int status) override { log("shownomoon", {double(status)}); }

 private:
  void log(const char* name, std::vector<double> args) { calls.push_back({name, std::move(args)}); }
};

struct Site {
  double latitude;
  double longitude;
  float zone;
};

// The worked examples' site, 33 deg 49' N, 84 deg 21' W, Eastern standard
// time. Its latitude is the exact 33 + 49/60: the figures of the examples
// come out with it, while the two-decimal 33.82 of a configuration file moves
// the event times by about 1e-4 hour.
inline constexpr Site kAtlanta{33 + 49.0 / 60, -84.35, -5};

// The inputs of one date (mm-dd-yyyy) at a site, as the driver sets them; the
// day count D is the local midnight that ends the date, formed in double.
inline DayInput day_at(const Site& site, const std::string& date, std::int16_t twilightAngle = 18) {
  DayInput in;
  in.latitude = site.latitude;
  in.longitude = site.longitude;
  in.zone = site.zone;
  in.twilightAngle = twilightAngle;
  in.month = std::stod(date.substr(0, 2));
  in.day = std::stod(date.substr(3, 2));
  in.year = std::stod(date.substr(6, 4));
  in.dayNumber = datetojd(date);
  const std::int32_t dayCounter = in.dayNumber - kDayCountEpoch;
  in.dayCount = dayCounter - static_cast<double>(site.zone) / 24 + 1.0;
  return in;
}

}  // namespace varnel::astro::testing
