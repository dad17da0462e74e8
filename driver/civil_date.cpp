#include "driver/civil_date.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "astro/angles.h"
#include "astro/compute.h"
#include "astro/search.h"
#include "driver/cli_options.h"

namespace varnel {
namespace {

using astro::Crossing;
using astro::CrossingKind;
using astro::EventSearch;
using astro::EventStatus;

constexpr std::int64_t kSecondsPerMinute = 60;
// How far from a midnight a crossing can lie and still be the one that two
// searches meeting there, each with its own target, put on either side of
// it: the Moon's targets of two noons differ by about a hundredth of a
// degree, a few seconds of its motion (minutes where it grazes the horizon).
constexpr double kSeamReach = 600;

// The local midnight a date's clock reading starts from, as if at UTC.
std::int64_t clock_midnight(std::int32_t julian_day) {
  return static_cast<std::int64_t>(julian_day - kUnixEpochJulianDay) * kSecondsPerDay;
}

// The inputs of the date with the 24 hours searched beginning at window_start.
astro::DayInput input_from(std::int64_t window_start, std::int32_t julian_day,
                           const CivilSite& site) {
  // The window's start is the local midnight at this offset.
  const ZoneOffset window{
      static_cast<int>((clock_midnight(julian_day) - window_start) / kSecondsPerMinute), {}, {}};
  return astro::day_input_at(site.latitude, site.longitude, window.engine_hours(),
                             site.twilight_angle, julian_day);
}

// A crossing time that shows as the given seconds after midnight (whole
// minutes): the middle of its minute, as the engine's times carry half a
// minute.
float time_showing(std::int64_t seconds) {
  const std::int64_t whole_minutes =
      (seconds >= 0 ? seconds : seconds - (kSecondsPerMinute - 1)) / kSecondsPerMinute;
  return static_cast<float>((static_cast<double>(whole_minutes) + 0.5) / 60.0);
}

// One engine search of 24 hours from `start`.
struct Window {
  const astro::DayResult* result = nullptr;
  std::int64_t start = 0;
};

// The searches that cover a date's hours: one from its first instant, and
// one up to its last when it has more than 24. The date's own search is
// taken where it begins at the right instant; another is computed.
class DateWindows {
 public:
  DateWindows(const CivilDay& day, const CivilSite& site) {
    const CivilBounds& bounds = day.bounds;
    if (bounds.skipped()) return;
    first_ = window_from(day, bounds.start, site, computed_[0]);
    if (bounds.end > bounds.start + kSecondsPerDay) {
      second_ = window_from(day, bounds.end - kSecondsPerDay, site, computed_[1]);
    }
  }
  DateWindows(const DateWindows&) = delete;
  DateWindows& operator=(const DateWindows&) = delete;
  ~DateWindows() = default;

  const Window& first() const { return first_; }
  const std::optional<Window>& second() const { return second_; }
  const Window& last() const { return second_ ? *second_ : first_; }
  // Where the second search takes over from the first: the first one's end.
  std::int64_t takeover() const { return first_.start + kSecondsPerDay; }

 private:
  static Window window_from(const CivilDay& day, std::int64_t start, const CivilSite& site,
                            std::optional<astro::DayResult>& storage) {
    if (start == day.searched_from) return {&day.searched, start};
    storage = astro::compute_day(input_from(start, day.julian_day, site));
    return {&*storage, start};
  }

  std::array<std::optional<astro::DayResult>, 2> computed_;
  Window first_;
  std::optional<Window> second_;
};

// A crossing of a window placed in time. Made for every crossing of every
// date of a range, so it is left uninitialised until filled.
struct Timed {
  Crossing crossing;   // its time counted from `from`
  std::int64_t from;   // the start of its window
  double instant;      // the crossing, seconds from 1970-01-01T00:00Z
  std::int64_t shown;  // its minute as the screens show it
  bool at_own_minute;  // written with its instant's own minute
};

Timed timed(const Crossing& crossing, std::int64_t from) {
  const double hours = static_cast<double>(crossing.time) - astro::kHalfMinute;
  return {crossing, from, static_cast<double>(from) + hours * 3600,
          from + shown_seconds(crossing.time), false};
}

// The crossings of a date in time order: a search's at most, and the few
// taken from its neighbours.
class TimedList {
 public:
  static constexpr int kCapacity = astro::CrossingList::kCapacity + 4;
  void push_back(const Timed& t) {
    if (size_ < kCapacity) items_[size_++] = t;
  }
  void erase(int index) {
    for (int i = index; i + 1 < size_; ++i) items_[i] = items_[i + 1];
    if (index < size_) --size_;
  }
  int size() const { return size_; }
  Timed& operator[](int i) { return items_[i]; }
  const Timed& operator[](int i) const { return items_[i]; }

 private:
  std::array<Timed, kCapacity> items_;  // the first size_ hold the crossings
  int size_ = 0;
};

// The crossings of a window's search with instants in [begin, end).
void add_between(TimedList& out, const EventSearch& search, std::int64_t from, double begin,
                 double end) {
  for (const Crossing& c : search.crossings.all()) {
    const Timed t = timed(c, from);
    if (t.instant >= begin && t.instant < end) out.push_back(t);
  }
}

// Whether a search has the body above its target at the start of its hours.
bool starts_above(const EventSearch& search) {
  const auto all = search.crossings.all();
  if (!all.empty()) return all.front().kind == CrossingKind::kSetting;
  return search.status == EventStatus::kAboveAllDay;
}

// Whether the window's search has the body above its target at an instant
// of its hours.
bool above_at(const EventSearch& search, std::int64_t from, double instant) {
  bool above = starts_above(search);
  for (const Crossing& c : search.crossings.all()) {
    if (timed(c, from).instant >= instant) break;
    above = c.kind == CrossingKind::kRising;
  }
  return above;
}

// What is left where two searches meet at an instant (the one before up to
// it, the one after from it). When they agree on the body's side of its
// target there, each keeps its crossings. When they do not, one crossing at
// the meeting is theirs in common: a crossing of either within reach of it
// is that one, found twice, and goes (the earlier search's first, so the
// later date keeps its own); when neither has one there, neither found it,
// and it is placed at the instant itself.
enum class Seam { kAgree, kDropLastBefore, kDropFirstAfter, kCrossingAt };

Seam seam_at(const EventSearch& before, std::int64_t before_from, const EventSearch& after,
             std::int64_t after_from, std::int64_t instant) {
  const auto at = static_cast<double>(instant);
  if (above_at(before, before_from, at) == above_at(after, after_from, at)) return Seam::kAgree;
  std::optional<double> last_before;
  for (const Crossing& c : before.crossings.all()) {
    const double t = timed(c, before_from).instant;
    if (t < at) last_before = t;
  }
  std::optional<double> first_after;
  for (const Crossing& c : after.crossings.all()) {
    const double t = timed(c, after_from).instant;
    if (t >= at) {
      first_after = t;
      break;
    }
  }
  if (last_before && at - *last_before <= kSeamReach) return Seam::kDropLastBefore;
  if (first_after && *first_after - at <= kSeamReach) return Seam::kDropFirstAfter;
  return Seam::kCrossingAt;
}

using SearchOf = const EventSearch& (*)(const astro::DayResult&);

const EventSearch& sun_of(const astro::DayResult& day) { return day.sun.events; }
const EventSearch& twilight_of(const astro::DayResult& day) { return day.twilight.events; }
const EventSearch& moon_of(const astro::DayResult& day) { return day.moon.events; }

// The crossing at a meeting that neither search found: of the kind that
// takes the body from the earlier search's side to the later one's, with
// the body's azimuth at that instant.
Timed crossing_at(std::int64_t instant, const EventSearch& before, std::int64_t before_from,
                  SearchOf search_of, const CivilSite& site) {
  Timed t{};
  t.crossing.kind = above_at(before, before_from, static_cast<double>(instant))
                        ? CrossingKind::kSetting
                        : CrossingKind::kRising;
  t.crossing.time = time_showing(0);
  if (search_of != twilight_of) {
    const std::int32_t utc_day = julian_day_at(instant, 0);
    const astro::StartAzimuths azimuths =
        astro::azimuths_at_start(input_from(instant, utc_day, site));
    t.crossing.azimuth = search_of == moon_of ? azimuths.moon : azimuths.sun;
  }
  t.from = instant;
  t.instant = static_cast<double>(instant);
  t.shown = instant;
  return t;
}

// One search of the civil date: its crossings and whether the body is above
// its target as the date begins.
struct CivilSearch {
  TimedList crossings;
  bool starts_above = false;
};

CivilSearch civil_search(SearchOf search_of, const DateWindows& own, const Window* before,
                         const Window* after, const CivilBounds& bounds, const CivilSite& site) {
  CivilSearch civil;
  TimedList& kept = civil.crossings;
  const Window& first = own.first();
  const EventSearch& first_search = search_of(*first.result);
  const auto start = static_cast<double>(bounds.start);
  const auto end = static_cast<double>(bounds.end);
  constexpr double kAll = std::numeric_limits<double>::infinity();
  civil.starts_above = starts_above(first_search);

  // The search of the date before: the crossings of its last half minute,
  // which show as this date's 00:00, and the meeting at midnight.
  bool drop_first_own = false;
  if (before != nullptr) {
    const EventSearch& prior = search_of(*before->result);
    const Seam seam = seam_at(prior, before->start, first_search, first.start, bounds.start);
    TimedList earlier;
    add_between(earlier, prior, before->start, -kAll, start);
    if (seam == Seam::kDropLastBefore) earlier.erase(earlier.size() - 1);
    for (int i = 0; i < earlier.size(); ++i) {
      if (earlier[i].shown >= bounds.start) kept.push_back(earlier[i]);
    }
    if (seam == Seam::kCrossingAt) {
      kept.push_back(crossing_at(bounds.start, prior, before->start, search_of, site));
    }
    if (seam == Seam::kDropFirstAfter) {
      drop_first_own = true;
      civil.starts_above = above_at(prior, before->start, start);
    }
  }

  // The date's own hours, from one search or two.
  TimedList own_crossings;
  const double first_until = own.second() ? static_cast<double>(own.takeover()) : kAll;
  add_between(own_crossings, first_search, first.start, start, first_until);
  if (drop_first_own && own_crossings.size() > 0) own_crossings.erase(0);
  if (own.second()) {
    const Window& second = *own.second();
    const EventSearch& second_search = search_of(*second.result);
    const Seam seam =
        seam_at(first_search, first.start, second_search, second.start, own.takeover());
    TimedList later;
    add_between(later, second_search, second.start, first_until, kAll);
    if (seam == Seam::kDropLastBefore && own_crossings.size() > 0) {
      own_crossings.erase(own_crossings.size() - 1);
    } else if (seam == Seam::kDropFirstAfter && later.size() > 0) {
      later.erase(0);
    } else if (seam == Seam::kCrossingAt) {
      own_crossings.push_back(
          crossing_at(own.takeover(), first_search, first.start, search_of, site));
    }
    for (int i = 0; i < later.size(); ++i) own_crossings.push_back(later[i]);
  }

  // The meeting with the date after: its search may take the last crossing.
  if (after != nullptr) {
    const Window& last = own.last();
    const EventSearch& last_search = search_of(*last.result);
    if (seam_at(last_search, last.start, search_of(*after->result), after->start, bounds.end) ==
        Seam::kDropLastBefore) {
      for (int i = own_crossings.size() - 1; i >= 0; --i) {
        if (own_crossings[i].from == last.start && own_crossings[i].instant < end) {
          own_crossings.erase(i);
          break;
        }
      }
    }
  }

  // Each crossing on the date its minute falls on. One of the last half
  // minute shows as the next date's 00:00 and is that date's; where the
  // next date does not begin there (the classic zone's night of a change),
  // it stays, written with its own minute.
  for (int i = 0; i < own_crossings.size(); ++i) {
    Timed t = own_crossings[i];
    if (t.shown < bounds.end) {
      kept.push_back(t);
    } else if (t.instant < end && after == nullptr) {
      const auto minute = static_cast<std::int64_t>(std::floor(t.instant / kSecondsPerMinute));
      t.shown = minute * kSecondsPerMinute;
      t.at_own_minute = true;
      kept.push_back(t);
    }
  }
  return civil;
}

// Whether a search whose 24 hours end at `at` meets the one that begins
// there without a crossing between them: none of its own in its last half
// minute (which would show as the later date's 00:00), and both with the
// body on the same side of its target at that instant.
bool meets_quietly(const EventSearch& before, std::int64_t before_from, const EventSearch& after,
                   std::int64_t at) {
  const auto all = before.crossings.all();
  if (!all.empty() && before_from + shown_seconds(all.back().time) >= at) return false;
  const bool ends_above = all.empty() ? before.status == EventStatus::kAboveAllDay
                                      : all.back().kind == CrossingKind::kRising;
  return ends_above == starts_above(after);
}

// A date of 24 hours that is its own search's, between dates whose searches
// meet its own quietly at both midnights: its crossings are the search's.
bool is_quiet_date(const CivilDay& before, const CivilDay& date, const CivilDay& after) {
  const std::int64_t start = date.bounds.start;
  const std::int64_t end = date.bounds.end;
  if (end != start + kSecondsPerDay || date.searched_from != start || before.bounds.end != start ||
      before.searched_from != start - kSecondsPerDay || after.bounds.start != end ||
      after.searched_from != end) {
    return false;
  }
  for (const SearchOf search_of : {&sun_of, &twilight_of, &moon_of}) {
    if (!meets_quietly(search_of(before.searched), before.searched_from, search_of(date.searched),
                       start) ||
        !meets_quietly(search_of(date.searched), start, search_of(after.searched), end)) {
      return false;
    }
  }
  return true;
}

// The civil search as an engine search: times counted from the date's start.
EventSearch as_event_search(const CivilSearch& civil, std::int64_t start) {
  EventSearch search;
  search.crossings.clear();
  for (int i = 0; i < civil.crossings.size(); ++i) {
    const Timed& t = civil.crossings[i];
    Crossing c = t.crossing;
    // A crossing of a search that began with the date keeps its own time.
    if (t.from != start || t.at_own_minute) c.time = time_showing(t.shown - start);
    search.crossings.add(c);
  }
  const bool rising = search.crossings.count(CrossingKind::kRising) > 0;
  const bool setting = search.crossings.count(CrossingKind::kSetting) > 0;
  if (rising && setting) {
    search.status = EventStatus::kBothFound;
  } else if (rising) {
    search.status = EventStatus::kNoSetting;
  } else if (setting) {
    search.status = EventStatus::kNoRising;
  } else {
    search.status = civil.starts_above ? EventStatus::kAboveAllDay : EventStatus::kBelowAllDay;
  }
  return search;
}

// The first instant of the date julian_day, or nothing when the zone's
// clocks never show it.
std::optional<std::int64_t> first_instant_shown(const TimeZone& zone, std::int32_t julian_day) {
  // Of the local midnights at the offsets of the date before and of the
  // date itself, the earliest that the zone shows on the date: an offset
  // changed at midnight gives the one whose clock reading exists.
  const CalendarDate date = calendar_date_of(julian_day);
  const ZoneOffset date_offset = zone.date_offset(date);
  std::optional<std::int64_t> first;
  for (const std::int32_t day : {julian_day - 1, julian_day}) {
    const ZoneOffset offset =
        day == julian_day ? date_offset : zone.date_offset(calendar_date_of(day));
    const std::int64_t candidate = clock_midnight(julian_day) - offset.seconds();
    const ZoneOffset shown = zone.event_offset(candidate, date, date_offset);
    if (julian_day_at(candidate, shown.seconds()) == julian_day && (!first || candidate < *first)) {
      first = candidate;
    }
  }
  return first;
}

}  // namespace

std::int64_t shown_seconds(float time) {
  const auto hours = static_cast<std::int64_t>(std::floor(time));
  const auto minutes = static_cast<std::int64_t>(astro::whole_minutes_of(time));
  return hours * 3600 + minutes * 60;
}

std::int64_t civil_midnight(const TimeZone& zone, std::int32_t julian_day) {
  // A skipped date begins where the next one does (a zone skips one date
  // at a time).
  for (std::int32_t day = julian_day; day <= julian_day + 2; ++day) {
    if (const std::optional<std::int64_t> first = first_instant_shown(zone, day)) return *first;
  }
  const ZoneOffset offset = zone.date_offset(calendar_date_of(julian_day));
  return clock_midnight(julian_day) - offset.seconds();
}

CivilBounds civil_bounds(const TimeZone& zone, std::int32_t julian_day) {
  if (zone.is_classic()) {
    const ZoneOffset offset = zone.date_offset(calendar_date_of(julian_day));
    const std::int64_t start = clock_midnight(julian_day) - offset.seconds();
    return {start, start + kSecondsPerDay};
  }
  return {civil_midnight(zone, julian_day), civil_midnight(zone, julian_day + 1)};
}

CivilDay civil_day(const TimeZone& zone, const CivilSite& site, std::int32_t julian_day) {
  const ZoneOffset offset = zone.date_offset(calendar_date_of(julian_day));
  CivilDay day;
  day.julian_day = julian_day;
  day.searched = astro::compute_day(astro::day_input_at(
      site.latitude, site.longitude, offset.engine_hours(), site.twilight_angle, julian_day));
  day.searched_from = clock_midnight(julian_day) - offset.seconds();
  day.bounds = civil_bounds(zone, julian_day);
  return day;
}

ZonedDay civil_date(const CivilDay& before, const CivilDay& date, const CivilDay& after,
                    const CivilSite& site) {
  ZonedDay civil{date.searched, date.bounds.start, date.bounds.skipped()};
  astro::DayResult& result = civil.result;
  if (civil.skipped) {
    for (astro::EventSearch* search :
         {&result.sun.events, &result.twilight.events, &result.moon.events}) {
      search->crossings.clear();
      search->status = EventStatus::kBelowAllDay;
    }
    result.twilight.morning = result.twilight.evening = result.twilight.darkness = 0;
    return civil;
  }
  bool twilight_starts_above = starts_above(date.searched.twilight.events);
  if (!is_quiet_date(before, date, after)) {
    const DateWindows own(date, site);
    const DateWindows prior(before, site);
    const DateWindows next(after, site);
    // The neighbours' searches count only where the dates meet.
    const Window* last_before = !before.bounds.skipped() && before.bounds.end == date.bounds.start
                                    ? &prior.last()
                                    : nullptr;
    const Window* first_after =
        !after.bounds.skipped() && after.bounds.start == date.bounds.end ? &next.first() : nullptr;
    const CivilSearch sun = civil_search(sun_of, own, last_before, first_after, date.bounds, site);
    result.sun.events = as_event_search(sun, date.bounds.start);
    const CivilSearch twilight =
        civil_search(twilight_of, own, last_before, first_after, date.bounds, site);
    result.twilight.events = as_event_search(twilight, date.bounds.start);
    twilight_starts_above = twilight.starts_above;
    const CivilSearch moon =
        civil_search(moon_of, own, last_before, first_after, date.bounds, site);
    result.moon.events = as_event_search(moon, date.bounds.start);
  }

  astro::TwilightDay& dark = result.twilight;
  const astro::Crossing* morning = dark.events.last_rising();
  const astro::Crossing* evening = dark.events.last_setting();
  dark.morning = morning != nullptr ? morning->time : 0;
  dark.evening = evening != nullptr ? evening->time : 0;
  const auto all = dark.events.crossings.all();
  const bool starts_below =
      all.empty() ? !twilight_starts_above : all.front().kind == CrossingKind::kRising;
  const auto length =
      static_cast<float>(static_cast<double>(date.bounds.end - date.bounds.start) / 3600.0);
  dark.darkness = astro::hours_below(dark.events.crossings, starts_below, length);
  return civil;
}

ZonedDay civil_date_at(const TimeZone& zone, const CivilSite& site, std::int32_t julian_day) {
  const CivilDay date = civil_day(zone, site, julian_day);
  CivilDay before = civil_day(zone, site, julian_day - 1);
  if (before.bounds.skipped()) before = civil_day(zone, site, julian_day - 2);
  CivilDay after = civil_day(zone, site, julian_day + 1);
  if (after.bounds.skipped()) after = civil_day(zone, site, julian_day + 2);
  return civil_date(before, date, after, site);
}

}  // namespace varnel
