/*
 * Turns the bytes of a TZif time zone file, or a rule alone, into a table of change instants that
 * a binary search can answer from. Reading goes header, data, closing rule, and each step returns
 * an empty text on success or the reason for refusing the file. The rule's changes are then
 * appended after the listed ones through kLastTableYear, so a lookup needs the table only. Two
 * things must hold throughout: change_at rises strictly, and type_from has one valid index into
 * types for each change.
 */
#include "driver/zone_table.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <optional>

namespace varnel {
namespace {

constexpr std::size_t kHeaderSize = 44;
constexpr std::size_t kMostTypes = 256;  // a transition's type is one byte
// Offsets the format allows (RFC 8536): just under -25 hours to just under +26.
constexpr std::int32_t kLeastOffset = -89999;
constexpr std::int32_t kMostOffset = 93599;

// The day count is multiplied in 64 bits, since seconds from 1970 outgrow 32 bits in 2038.
std::int64_t first_instant_of_year(int year) {
  const std::chrono::sys_days day = std::chrono::year_month_day{
      std::chrono::year(year), std::chrono::January, std::chrono::day(1)};
  return day.time_since_epoch().count() * std::int64_t{86400};
}

// Big-endian fields read from the file's bytes, each checked to be there.
class Bytes {
 public:
  explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
  // Compares with the bytes left instead of adding count to the position, so a huge count cannot
  // wrap around. This relies on the position never passing the end.
  bool has(std::size_t count) const { return bytes_.size() - at_ >= count; }
  std::size_t position() const { return at_; }
  void skip(std::size_t count) { at_ += count; }
  // Does no check itself: has() must have covered the whole block before this, skip() or the field
  // readers are called.
  std::uint8_t byte() { return static_cast<std::uint8_t>(bytes_[at_++]); }
  std::uint32_t unsigned32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | byte();
    return value;
  }
  std::int64_t signed_field(std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = value << 8 | byte();
    // Four bytes must pass through 32 bits to keep their sign: FF FF FF FF becomes -1 here, but
    // would be 4294967295 if widened directly.
    if (width == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return static_cast<std::int64_t>(value);
  }
  std::string_view view(std::size_t count) const { return bytes_.substr(at_, count); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

struct Counts {
  std::uint32_t ut_indicators = 0, standard_indicators = 0, leap_seconds = 0, transitions = 0,
                types = 0, characters = 0;
  // The bytes of the data that follow the header, with times of time_width bytes.
  std::uint64_t data_size(std::size_t time_width) const {
    // Summed in 64 bits because each count can be as large as 32 bits allow. A change takes its
    // time and a type byte, a type six bytes, a leap second its time and four bytes. With 8-byte
    // times, 2 changes, 3 types and 12 characters need 18 + 18 + 12 = 48 bytes.
    return std::uint64_t{transitions} * (time_width + 1) + std::uint64_t{types} * 6 + characters +
           std::uint64_t{leap_seconds} * (time_width + 4) + standard_indicators + ut_indicators;
  }
};

// A header: "TZif", the version, fifteen unused bytes, six counts.
std::string read_header(Bytes& in, char& version, Counts& counts) {
  // One check covers all the reads below: 4 + 1 + 15 + 6 * 4 = 44 bytes.
  if (!in.has(kHeaderSize)) return "it ends within its header";
  if (in.view(4) != "TZif") return "a header does not start with TZif";
  in.skip(4);
  version = static_cast<char>(in.byte());
  in.skip(15);
  counts.ut_indicators = in.unsigned32();
  counts.standard_indicators = in.unsigned32();
  counts.leap_seconds = in.unsigned32();
  counts.transitions = in.unsigned32();
  counts.types = in.unsigned32();
  counts.characters = in.unsigned32();
  if (counts.types == 0 || counts.types > kMostTypes)
    return "its count of local time types is wrong";
  if (counts.characters == 0) return "it has no abbreviations";
  if ((counts.ut_indicators != 0 && counts.ut_indicators != counts.types) ||
      (counts.standard_indicators != 0 && counts.standard_indicators != counts.types)) {
    return "its indicator counts do not match its types";
  }
  return {};
}

// Fills the table from one data block, whose parts must be read in the order they are stored.
// After an error the table may be partly filled, so it must not be used.
std::string read_data(Bytes& in, const Counts& counts, std::size_t time_width, ZoneTable& table) {
  // Every read below stays within this size, so none of them checks again.
  if (!in.has(counts.data_size(time_width))) return "it ends within its data";
  table.change_at.resize(counts.transitions);
  for (std::int64_t& at : table.change_at) at = in.signed_field(time_width);
  for (std::size_t i = 1; i < table.change_at.size(); ++i) {
    // Equal times are refused too, as the lookup's binary search needs one type for each instant.
    if (table.change_at[i] <= table.change_at[i - 1]) return "its change times are out of order";
  }
  table.type_from.resize(counts.transitions);
  for (std::uint16_t& type : table.type_from) {
    type = in.byte();
    if (type >= counts.types) return "a change names a local time type it does not have";
  }
  struct RawType {
    std::int32_t offset;
    std::uint8_t daylight, abbreviation_at;
  };
  // Held back until the abbreviations are read, because they are stored after the types that point
  // into them.
  std::vector<RawType> raw(counts.types);
  for (RawType& type : raw) {
    type.offset = static_cast<std::int32_t>(in.signed_field(4));
    type.daylight = in.byte();
    type.abbreviation_at = in.byte();
    if (type.offset < kLeastOffset || type.offset > kMostOffset) {
      return "a local time type has an offset of more than a day";
    }
    if (type.daylight > 1) return "a local time type's daylight flag is neither 0 nor 1";
    if (type.abbreviation_at >= counts.characters) {
      return "a local time type's abbreviation lies outside the file's abbreviations";
    }
  }
  const std::string_view characters = in.view(counts.characters);
  in.skip(counts.characters);
  for (const RawType& type : raw) {
    // Types may share characters: in "LMT\0EDT\0" position 4 gives "EDT" and position 5 gives
    // "DT".
    const std::size_t end = characters.find('\0', type.abbreviation_at);
    if (end == std::string_view::npos) return "an abbreviation is not ended";
    table.types.push_back(
        {type.offset, type.daylight == 1,
         std::string(characters.substr(type.abbreviation_at, end - type.abbreviation_at))});
  }
  // Leap seconds and the indicators do not change an offset.
  in.skip(std::size_t{counts.leap_seconds} * (time_width + 4) + counts.standard_indicators +
          counts.ut_indicators);
  return {};
}

// Finds an equal type (offset, flag and abbreviation) or appends it, so indexes already given out
// stay valid. A full 256 types plus two from a rule reach index 257, which is why indexes here are
// wider than the file's single byte.
std::uint16_t type_index(ZoneTable& table, const LocalTimeType& type) {
  const auto found = std::find(table.types.begin(), table.types.end(), type);
  if (found != table.types.end()) return static_cast<std::uint16_t>(found - table.types.begin());
  table.types.push_back(type);
  return static_cast<std::uint16_t>(table.types.size() - 1);
}

// The rule's changes after from, through kLastTableYear, added to the table.
void add_rule_changes(ZoneTable& table, const ZoneRule& rule, std::int64_t from) {
  const std::uint16_t standard = type_index(table, rule.standard);
  const std::uint16_t daylight = rule.daylight ? type_index(table, *rule.daylight) : standard;
  for (const RuleTransition& change :
       rule_transitions(rule, from, first_instant_of_year(kLastTableYear + 1))) {
    // The range leaves out both ends, so an instant equal to from is not added twice and change_at
    // keeps rising.
    table.change_at.push_back(change.at);
    table.type_from.push_back(change.daylight ? daylight : standard);
  }
}

// The first year of a table made from a rule alone.
constexpr int kFirstRuleYear = 1799;

}  // namespace

std::size_t ZoneTable::type_index_at(std::int64_t utc_seconds) const {
  // Finds the first change later than the instant, so a change counts from its own second. With
  // changes at 100 and 200, 99 gets the type before the first change, 100 the first change's type,
  // and 250 the last one's.
  const auto after = std::upper_bound(change_at.begin(), change_at.end(), utc_seconds);
  if (after == change_at.begin()) return type_before_first_change;
  return type_from[static_cast<std::size_t>(after - change_at.begin()) - 1];
}

ZoneTableRead read_zone_table(std::string_view bytes) {
  ZoneTableRead read;
  Bytes in(bytes);
  char version = 0;
  Counts counts;
  if (!(read.error = read_header(in, version, counts)).empty()) return read;
  // Kept apart because the second header overwrites version, while the choice of time width and
  // closing rule depends on the first.
  const bool version_1 = version == '\0';
  if (!version_1 && version < '2') {
    read.error = "its version is unknown";
    return read;
  }
  if (!version_1) {
    // The 64-bit data follow the 32-bit data, under a header of their own.
    if (!in.has(counts.data_size(4))) {
      read.error = "it ends within its data";
      return read;
    }
    in.skip(counts.data_size(4));
    if (!(read.error = read_header(in, version, counts)).empty()) return read;
  }
  if (!(read.error = read_data(in, counts, version_1 ? 4 : 8, read.table)).empty()) return read;
  if (version_1) return read;

  // The closing rule, between two newlines (empty when there is none).
  if (!in.has(1) || in.byte() != '\n') {
    read.error = "its closing rule is missing";
    return read;
  }
  const std::string_view rest = bytes.substr(in.position());
  const std::size_t end = rest.find('\n');
  if (end == std::string_view::npos) {
    read.error = "its closing rule is not ended";
    return read;
  }
  const std::string_view text = rest.substr(0, end);
  // Without a rule the last listed type simply stays in effect.
  if (text.empty()) return read;
  const std::optional<ZoneRule> rule = parse_zone_rule(text);
  if (!rule) {
    read.error = "its closing rule '" + std::string(text) + "' cannot be read";
    return read;
  }
  ZoneTable& table = read.table;
  if (table.change_at.empty()) {
    // A file without changes holds its rule for all times.
    table = rule_table(*rule);
    return read;
  }
  // From the last listed change on, the rule gives the local time.
  table.type_from.back() = type_index(table, rule_type_at(*rule, table.change_at.back()));
  add_rule_changes(table, *rule, table.change_at.back());
  return read;
}

ZoneTable rule_table(const ZoneRule& rule) {
  ZoneTable table;
  const std::int64_t from = first_instant_of_year(kFirstRuleYear);
  // Instants before the table's start get this type too. A southern rule is in daylight time on
  // January 1, so its daylight type then takes index 0.
  table.type_before_first_change = type_index(table, rule_type_at(rule, from));
  add_rule_changes(table, rule, from);
  return table;
}

}  // namespace varnel
