#include "driver/zone.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "driver/dst.h"
#include "text/shown_text.h"

namespace varnel {
namespace {

constexpr int kSecondsPerDay = 86400;

// Offsets are shown and computed to the minute: times are shown to the
// minute, and ISO 8601 offsets have no seconds. The local mean time of the
// zone database before standard time (New York -4:56:02) becomes -04:56.
int minutes_of_offset(long seconds) {
  return static_cast<int>(std::lround(static_cast<double>(seconds) / 60.0));
}

class FixedZone final : public TimeZone {
 public:
  // Named "UTC+05:45", abbreviated as the zone database abbreviates such
  // zones: "+0545", "-03", "UTC".
  explicit FixedZone(int minutes)
      : offset_{minutes, static_cast<float>(minutes / 60.0), {}},
        name_(minutes == 0 ? "UTC" : "UTC" + offset_text(minutes)) {
    if (minutes == 0) {
      offset_.abbreviation = "UTC";
    } else {
      const std::string text = offset_text(minutes);  // "+05:45"
      offset_.abbreviation = text.substr(0, 3) + (minutes % 60 != 0 ? text.substr(4, 2) : "");
    }
  }
  std::string name() const override { return name_; }
  ZoneOffset date_offset(const CalendarDate&) const override { return offset_; }
  ZoneOffset event_offset(std::int64_t, const CalendarDate&, const ZoneOffset&) const override {
    return offset_;
  }

 private:
  ZoneOffset offset_;
  std::string name_;
};

// A zone of the system's database, read by the C library. The library keeps
// one current zone for the process (the TZ variable): opening the zone makes
// it the process's local zone (so "today" on the screens of a run with --tz
// is the zone's date), and each query makes sure it still is before asking.
class DatabaseZone final : public TimeZone {
 public:
  DatabaseZone(std::string name, std::string path) : name_(std::move(name)), tz_(":" + path) {
    make_current();
  }

  std::string name() const override { return name_; }

  ZoneOffset date_offset(const CalendarDate& date) const override {
    // The offset in effect at local noon: a changeover happens at night, so
    // noon has the offset of most of the date's daylight (a changeover
    // Sunday counts with its new offset, as the built-in rule does).
    const std::int64_t local_noon = days_since_1970(date) * kSecondsPerDay + kSecondsPerDay / 2;
    std::int64_t utc = local_noon - offset_at(local_noon).minutes * 60;
    utc = local_noon - offset_at(utc).minutes * 60;
    return offset_at(utc);
  }

  ZoneOffset event_offset(std::int64_t utc_seconds, const CalendarDate&,
                          const ZoneOffset&) const override {
    return offset_at(utc_seconds);
  }

 private:
  void make_current() const {
    const char* current = std::getenv("TZ");
    if (current == nullptr || tz_ != current) {
      setenv("TZ", tz_.c_str(), 1);
      tzset();
    }
  }

  ZoneOffset offset_at(std::int64_t utc_seconds) const {
    make_current();
    const std::time_t t = static_cast<std::time_t>(utc_seconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return {};
    ZoneOffset offset;
    offset.minutes = minutes_of_offset(local.tm_gmtoff);
    offset.hours = static_cast<float>(offset.minutes / 60.0);
    if (local.tm_zone != nullptr) offset.abbreviation = local.tm_zone;
    return offset;
  }

  std::string name_;
  std::string tz_;
};

// The configuration file's zone: the offset of the date (built-in daylight
// rule or the international flag) for every event of the date.
class ClassicZone final : public TimeZone {
 public:
  explicit ClassicZone(const SiteConfig& site) : site_(site) {}
  std::string name() const override { return site_.zone_name; }
  ZoneOffset date_offset(const CalendarDate& date) const override {
    const SiteConfig& site = site_;
    // The rule of prepare_date_fields: an international zone's flag means daylight time
    // now; a named zone follows the built-in rule when it observes it.
    const bool daylight = site.international_zone
                              ? site.dst_observed
                              : site.dst_observed && dst_in_effect(date.month, date.day, date.year);
    const float hours = daylight ? site.standard_zone + 1 : site.standard_zone;
    ZoneOffset offset;
    offset.minutes = static_cast<int>(std::lround(static_cast<double>(hours) * 60));
    offset.hours = hours;
    if (!site.international_zone && site.zone_abbrev.size() == 3) {
      offset.abbreviation = site.zone_abbrev;
      if (site.dst_observed) offset.abbreviation[1] = daylight ? 'D' : 'S';
    }
    return offset;
  }
  ZoneOffset event_offset(std::int64_t, const CalendarDate&,
                          const ZoneOffset& date_offset) const override {
    return date_offset;
  }
  bool is_classic() const override { return true; }

 private:
  SiteConfig site_;
};

// "+05:45", "-3", "+0545", "5:30" after an optional "UTC"; nullopt when the
// text is not an offset.
std::optional<int> fixed_offset_minutes(std::string_view text) {
  if (text.rfind("UTC", 0) == 0) {
    text.remove_prefix(3);
    if (text.empty()) return 0;
  } else if (text == "Z") {
    return 0;
  } else if (text.empty() || (text.front() != '+' && text.front() != '-')) {
    return std::nullopt;
  }
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return std::nullopt;
  const int sign = text.front() == '-' ? -1 : 1;
  text.remove_prefix(1);
  std::string digits;
  bool colon = false;
  for (char c : text) {
    if (c == ':' && !colon && !digits.empty()) {
      colon = true;
      if (digits.size() == 1) digits.insert(0, "0");
      if (digits.size() != 2) return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      digits += c;
    } else {
      return std::nullopt;
    }
  }
  int hours = 0, minutes = 0;
  if (colon) {
    if (digits.size() != 4) return std::nullopt;
  } else if (digits.size() == 1 || digits.size() == 2) {
    digits = (digits.size() == 1 ? "0" : "") + digits + "00";
  } else if (digits.size() == 3 || digits.size() == 4) {
    if (digits.size() == 3) digits.insert(0, "0");
  } else {
    return std::nullopt;
  }
  hours = std::atoi(digits.substr(0, 2).c_str());
  minutes = std::atoi(digits.substr(2, 2).c_str());
  if (minutes >= 60 || hours * 60 + minutes > 14 * 60) return std::nullopt;
  return sign * (hours * 60 + minutes);
}

// A zone name is a relative path inside the database: letters, digits and
// "_+-./", no empty, "." or ".." part.
bool safe_zone_name(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t slash = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '+' || c == '-' || c == '.';
      if (!ok) return false;
    }
    start = slash + 1;
  }
  return true;
}

// True when the file starts as a compiled zone file does.
bool is_zone_file(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char magic[4] = {};
  const bool ok = std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "TZif", 4) == 0;
  std::fclose(file);
  return ok;
}

}  // namespace

std::string offset_text(int minutes) {
  const int magnitude = std::abs(minutes);
  const int hours = magnitude / 60 % 100;
  const int rest = magnitude % 60;
  const char text[] = {minutes < 0 ? '-' : '+',
                       static_cast<char>('0' + hours / 10),
                       static_cast<char>('0' + hours % 10),
                       ':',
                       static_cast<char>('0' + rest / 10),
                       static_cast<char>('0' + rest % 10)};
  return std::string(text, sizeof text);
}

ZoneOpen open_zone(const std::string& text, const std::string& zoneinfo_dir) {
  ZoneOpen open;
  if (const std::optional<int> minutes = fixed_offset_minutes(text)) {
    open.zone = std::make_unique<FixedZone>(*minutes);
    return open;
  }
  const bool offset_like =
      !text.empty() && (text.front() == '+' || text.front() == '-' || text.rfind("UTC+", 0) == 0 ||
                        text.rfind("UTC-", 0) == 0);
  if (offset_like) {
    open.error = shown_value(text) + " is not an offset (+HH:MM, -HH or UTC-3, at most 14 hours)";
    return open;
  }
  const std::string path = zoneinfo_dir + "/" + text;
  if (!safe_zone_name(text) || !is_zone_file(path)) {
    open.error = "unknown time zone " + shown_value(text) + " (no such zone in " +
                 shown_path(zoneinfo_dir) +
                 "; a name such as Europe/London, or an offset such as +05:45)";
    return open;
  }
  open.zone = std::make_unique<DatabaseZone>(text, path);
  return open;
}

std::unique_ptr<TimeZone> classic_zone(const SiteConfig& site) {
  return std::make_unique<ClassicZone>(site);
}

}  // namespace varnel
