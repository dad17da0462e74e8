#include "driver/zone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

#include "driver/dst.h"
#include "driver/zone_rule.h"
#include "driver/zone_table.h"
#include "text/shown_text.h"

namespace varnel {
namespace {

// A compiled zone file is a few kilobytes; anything this long is not one.
constexpr std::size_t kLongestZoneFile = 1 << 20;

// The database's offsets have seconds; the local mean time before standard
// time (New York -4:56:02) becomes -04:56.
int minutes_of_offset(std::int32_t seconds) {
  return static_cast<int>(std::lround(static_cast<double>(seconds) / 60.0));
}

class FixedZone final : public TimeZone {
 public:
  // Named "UTC+05:45", abbreviated as the zone database abbreviates such
  // zones: "+0545", "-03", "UTC".
  explicit FixedZone(int minutes)
      : offset_{minutes, {}, {}}, name_(minutes == 0 ? "UTC" : "UTC" + offset_text(minutes)) {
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

// A zone of the database (or of a rule alone): its table of changes, read
// once, with each type's offset to the minute.
class TableZone final : public TimeZone {
 public:
  TableZone(std::string name, ZoneTable table) : name_(std::move(name)), table_(std::move(table)) {
    for (const LocalTimeType& type : table_.types) {
      offsets_.push_back({minutes_of_offset(type.utc_offset), type.abbreviation, {}});
    }
  }

  std::string name() const override { return name_; }

  ZoneOffset date_offset(const CalendarDate& date) const override {
    // The offset in effect at local noon: a changeover happens at night, so
    // noon has the offset of most of the date's daylight (a changeover
    // Sunday counts with its new offset, as the built-in rule does).
    const std::int64_t local_noon = days_since_1970(date) * kSecondsPerDay + kSecondsPerDay / 2;
    std::int64_t utc = local_noon - offset_at(local_noon).seconds();
    utc = local_noon - offset_at(utc).seconds();
    return offset_at(utc);
  }

  ZoneOffset event_offset(std::int64_t utc_seconds, const CalendarDate&,
                          const ZoneOffset&) const override {
    return offset_at(utc_seconds);
  }

 private:
  const ZoneOffset& offset_at(std::int64_t utc_seconds) const {
    return offsets_[table_.type_index_at(utc_seconds)];
  }

  std::string name_;
  ZoneTable table_;
  std::vector<ZoneOffset> offsets_;  // one per type of the table
};

// The configuration file's zone: the offset of the date (built-in daylight
// rule or the international flag) for every event of the date.
class ClassicZone final : public TimeZone {
 public:
  explicit ClassicZone(const SiteConfig& site) : site_(site) {}
  std::string name() const override { return site_.zone_name; }
  ZoneOffset date_offset(const CalendarDate& date) const override {
    return classic_date_offset(site_, date);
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

// A compiled zone file read whole: not one (no such file, or it does not
// start as one does), damaged, or its table.
struct ZoneFile {
  enum class Status { kRead, kNotAZoneFile, kDamaged } status = Status::kNotAZoneFile;
  ZoneTable table;
  std::string why;  // for a damaged file
};

ZoneFile read_zone_file(const std::string& path) {
  ZoneFile file;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return file;
  std::ifstream in(path, std::ios::binary);
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!in || error) return file;
  std::string bytes(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kLongestZoneFile + 1)),
                    '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.compare(0, 4, "TZif") != 0) return file;
  file.status = ZoneFile::Status::kDamaged;
  if (bytes.size() > kLongestZoneFile) {
    file.why = "it is too long for a zone file";
    return file;
  }
  ZoneTableRead read = read_zone_table(bytes);
  if (!read.ok()) {
    file.why = read.error;
    return file;
  }
  file.status = ZoneFile::Status::kRead;
  file.table = std::move(read.table);
  return file;
}

std::string damaged_message(const std::string& name, const std::string& path,
                            const std::string& why) {
  return "the zone file of " + shown_value(name) + " (" + shown_path(path) + ") is damaged: " + why;
}

// The zone of a compiled file under a name; an error when the file is not
// a zone file or is damaged.
ZoneOpen open_zone_file(const std::string& name, const std::string& path,
                        const std::string& not_a_zone_message) {
  ZoneOpen open;
  ZoneFile file = read_zone_file(path);
  switch (file.status) {
    case ZoneFile::Status::kRead:
      open.zone = std::make_unique<TableZone>(name, std::move(file.table));
      break;
    case ZoneFile::Status::kNotAZoneFile:
      open.error = not_a_zone_message;
      break;
    case ZoneFile::Status::kDamaged:
      open.error = damaged_message(name, path, file.why);
      break;
  }
  return open;
}

ZoneOpen utc_zone() { return ZoneOpen{std::make_unique<FixedZone>(0), {}}; }

// The name of a path under the database ("Europe/Paris"); empty when the
// path is not inside it.
std::string name_in_database(const std::filesystem::path& path, const std::string& zoneinfo_dir) {
  const std::filesystem::path relative = path.lexically_normal().lexically_relative(
      std::filesystem::path(zoneinfo_dir).lexically_normal());
  const std::string name = relative.generic_string();
  return safe_zone_name(name) ? name : std::string();
}

// The local time file: the zone it links to in the database, else the file
// itself; UTC when there is no such file.
ZoneOpen open_localtime(const SystemZoneSource& source) {
  namespace fs = std::filesystem;
  const fs::path path(source.localtime_path);
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (status.type() == fs::file_type::not_found) return utc_zone();
  if (status.type() == fs::file_type::symlink) {
    fs::path target = fs::read_symlink(path, error);
    if (!error) {
      if (target.is_relative()) target = path.parent_path() / target;
      const std::string name = name_in_database(target, source.zoneinfo_dir);
      if (!name.empty()) {
        ZoneOpen open = open_zone(name, source.zoneinfo_dir);
        if (open.zone) return open;
      }
    }
    if (!fs::exists(path, error)) return utc_zone();  // a link to nothing
  }
  return open_zone_file(source.localtime_path, source.localtime_path,
                        "the local time file " + source.localtime_path + " is not a zone file");
}

}  // namespace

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
  const std::string unknown = "unknown time zone " + shown_value(text) + " (no such zone in " +
                              shown_path(zoneinfo_dir) +
                              "; a name such as Europe/London, or an offset such as +05:45)";
  if (!safe_zone_name(text)) {
    open.error = unknown;
    return open;
  }
  return open_zone_file(text, zoneinfo_dir + "/" + text, unknown);
}

ZoneOpen open_system_zone(const SystemZoneSource& source) {
  if (!source.tz_variable) return open_localtime(source);
  std::string value = *source.tz_variable;
  if (value.empty()) return utc_zone();
  if (value.front() == ':') {
    value.erase(0, 1);
    if (value.empty()) return open_localtime(source);
  }
  const std::string described = "the TZ variable (" + shown_value(*source.tz_variable) + ")";
  if (value.front() == '/') {
    if (value == source.localtime_path) return open_localtime(source);
    const std::string name = name_in_database(value, source.zoneinfo_dir);
    return open_zone_file(name.empty() ? value : name, value, described + " names no zone file");
  }
  if (safe_zone_name(value)) {
    const std::string path = source.zoneinfo_dir + "/" + value;
    ZoneFile file = read_zone_file(path);
    if (file.status == ZoneFile::Status::kRead) {
      return ZoneOpen{std::make_unique<TableZone>(value, std::move(file.table)), {}};
    }
    if (file.status == ZoneFile::Status::kDamaged) {
      return ZoneOpen{nullptr, damaged_message(value, path, file.why)};
    }
  }
  // Not a file of the database: a rule of its own ("EST5EDT,M3.2.0,M11.1.0").
  if (const std::optional<ZoneRule> rule = parse_zone_rule(value)) {
    return ZoneOpen{std::make_unique<TableZone>(value, rule_table(*rule)), {}};
  }
  return ZoneOpen{nullptr, described + " names no zone of " + source.zoneinfo_dir +
                               " and is not a zone rule such as EST5EDT,M3.2.0,M11.1.0"};
}

std::unique_ptr<TimeZone> classic_zone(const SiteConfig& site) {
  return std::make_unique<ClassicZone>(site);
}

ZoneOffset offset_at_instant(const TimeZone& zone, std::int64_t utc_seconds) {
  // The local date: the UT date moved by its own offset; then the offset
  // the zone shows an instant of that date with.
  const CalendarDate utc_date = calendar_date_of(julian_day_at(utc_seconds, 0));
  const CalendarDate date =
      calendar_date_of(julian_day_at(utc_seconds, zone.date_offset(utc_date).seconds()));
  return zone.event_offset(utc_seconds, date, zone.date_offset(date));
}

CalendarDate local_date_at(const TimeZone& zone, std::int64_t utc_seconds) {
  const ZoneOffset offset = offset_at_instant(zone, utc_seconds);
  return calendar_date_of(julian_day_at(utc_seconds, offset.seconds()));
}

}  // namespace varnel
