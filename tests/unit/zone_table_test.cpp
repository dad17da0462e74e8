// Compiled zone files made here: what the table takes from each part (the
// changes, the time before the first, the closing rule after the last, a
// file of a rule alone, a version 1 file), and damaged files, which are
// refused with a line naming the zone (status 64 for --tz, 78 for a tz=
// line of the configuration file) instead of being taken as UTC.

#include "driver/zone_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/export_run.h"
#include "driver/zone.h"
#include "tests/unit/zone_fixture.h"

namespace varnel {
namespace {

using zone_fixture::Spec;

constexpr std::int64_t k1883 = -2717650800;  // 1883-11-18 17:00 UT: New York's standard time
constexpr std::int64_t k2000 = 946684800;
constexpr std::int64_t kJuly2150 = 5823129600;  // 2154-07-14, after every listed change
constexpr std::int64_t kJanuary2150 = 5806022400;

// New York in brief: local mean time, then EST/EDT from 1883, the last
// listed change in 2000 and the rule after it.
Spec new_york() {
  Spec spec;
  spec.change_at = {k1883, k2000};
  spec.type_from = {1, 1};
  spec.types = {{-17762, 0, 0}, {-18000, 0, 4}, {-14400, 1, 8}};
  spec.abbreviations = std::string("LMT\0EST\0EDT\0", 12);
  spec.rule = "EST5EDT,M3.2.0,M11.1.0";
  return spec;
}

ZoneTable table_of(const Spec& spec) {
  const ZoneTableRead read = read_zone_table(zone_fixture::bytes_of(spec));
  EXPECT_TRUE(read.ok()) << read.error;
  return read.table;
}

std::string abbreviation_at(const ZoneTable& table, std::int64_t at) {
  return table.type_at(at).abbreviation;
}

TEST(ZoneTable, ChangesThenTheClosingRuleThroughTheLastYear) {
  const ZoneTable table = table_of(new_york());
  EXPECT_EQ(table.type_at(k1883 - 1), (LocalTimeType{-17762, false, "LMT"}));  // before the first
  EXPECT_EQ(abbreviation_at(table, k1883), "EST");
  EXPECT_EQ(abbreviation_at(table, kJuly2150), "EDT");
  EXPECT_EQ(abbreviation_at(table, kJanuary2150), "EST");
  // The rule's changes go on to the end of 2201, two a year after 2000.
  EXPECT_GE(table.change_at.back(), 7289654400 + 300 * 86400LL);
  EXPECT_EQ(table.change_at.size(), 2u + 2 * 202);
}

TEST(ZoneTable, TheRuleGivesTheTimeFromTheLastListedChangeOn) {
  // The last change names a type the rule does not give there (EDT in
  // January): from that instant on the rule holds, as the C library reads it.
  Spec spec = new_york();
  spec.type_from = {1, 2};
  const ZoneTable table = table_of(spec);
  EXPECT_EQ(abbreviation_at(table, k2000), "EST");
  EXPECT_EQ(abbreviation_at(table, k2000 - 1), "EST");
}

TEST(ZoneTable, AFileOfItsRuleAlone) {
  // No listed change: the rule holds for every year (also 1800).
  Spec spec;
  spec.types = {{-18000, 0, 0}};
  spec.abbreviations = std::string("EST\0", 4);
  spec.rule = "EST5EDT,M3.2.0,M11.1.0";
  const ZoneTable table = table_of(spec);
  EXPECT_EQ(abbreviation_at(table, -5348883937), "EDT");  // 1800-07
  EXPECT_EQ(abbreviation_at(table, kJuly2150), "EDT");
  EXPECT_EQ(abbreviation_at(table, kJanuary2150), "EST");
  // Neither changes nor a rule: the first type for all times.
  spec.rule.clear();
  const ZoneTable fixed = table_of(spec);
  EXPECT_TRUE(fixed.change_at.empty());
  EXPECT_EQ(abbreviation_at(fixed, kJuly2150), "EST");
}

TEST(ZoneTable, AVersion1FileKeepsItsLastTypeAfterItsLastChange) {
  Spec spec = new_york();
  spec.version = '\0';
  spec.change_at = {-1633280400, k2000};  // 32-bit times: from 1918 on
  spec.type_from = {1, 2};
  const ZoneTable table = table_of(spec);
  EXPECT_EQ(abbreviation_at(table, -1633280400 - 1), "LMT");
  EXPECT_EQ(abbreviation_at(table, -1633280400), "EST");
  EXPECT_EQ(abbreviation_at(table, kJanuary2150), "EDT");
}

// Damaged files: a fault of each part, and the file cut short anywhere.
struct Damage {
  std::string name;
  std::string bytes;
};

std::vector<Damage> damaged_files() {
  const std::string whole = zone_fixture::bytes_of(new_york());
  std::vector<Damage> files;
  auto add = [&](const char* name, auto change) {
    Spec spec = new_york();
    change(spec);
    files.push_back({name, zone_fixture::bytes_of(spec)});
  };
  add("changes_out_of_order", [](Spec& s) { s.change_at = {k2000, k1883}; });
  add("changes_repeated", [](Spec& s) { s.change_at = {k2000, k2000}; });
  add("type_out_of_range", [](Spec& s) { s.type_from = {1, 3}; });
  add("abbreviation_outside", [](Spec& s) { s.types[2].abbreviation_at = 12; });
  add("abbreviation_not_ended",
      [](Spec& s) { s.abbreviations = std::string("LMT\0EST\0EDT", 11); });
  add("offset_beyond_a_day", [](Spec& s) { s.types[0].offset = 100000; });
  add("daylight_flag", [](Spec& s) { s.types[1].daylight = 2; });
  add("no_types", [](Spec& s) {
    s.types.clear();
    s.change_at.clear();
    s.type_from.clear();
  });
  add("no_abbreviations", [](Spec& s) {
    s.abbreviations.clear();
    s.types = {{0, 0, 0}};
    s.type_from = {0, 0};
  });
  add("rule_unreadable", [](Spec& s) { s.rule = "EST5EDT,M3.2.0"; });
  add("rule_garbage", [](Spec& s) { s.rule = "\x01\x02"; });
  files.push_back({"rule_not_ended", whole.substr(0, whole.size() - 1)});
  files.push_back({"rule_missing", whole.substr(0, whole.size() - new_york().rule.size() - 2)});
  std::string unknown_version = whole;
  unknown_version[4] = '1';
  files.push_back({"version_unknown", unknown_version});
  std::string second_header = whole;
  second_header[second_header.find("TZif", 4)] = 'X';
  files.push_back({"second_header", second_header});
  for (std::size_t cut : {5, 20, 43, 44, 50, 80, 120, 150}) {
    files.push_back({"cut_short_at_" + std::to_string(cut), whole.substr(0, cut)});
  }
  files.push_back({"magic_and_garbage", std::string("TZif") + std::string(200, '\xff')});
  return files;
}

TEST(ZoneTable, DamagedFilesAreRefusedWithTheReason) {
  for (const Damage& file : damaged_files()) {
    const ZoneTableRead read = read_zone_table(file.bytes);
    EXPECT_FALSE(read.ok()) << file.name << " (" << file.bytes.size() << " bytes)";
  }
}

class DamagedZone : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    dir_.write("Test/Whole", zone_fixture::bytes_of(new_york()));
    for (const Damage& file : damaged_files()) {
      dir_.write("Broken/" + file.name, file.bytes);
    }
  }

  // The run's status and its message.
  std::pair<int, std::string> run(const std::vector<const char*>& args,
                                  const std::string& config_path = "/nonexistent/varnel.cfg") {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    CliEnvironment env;
    env.config_path = config_path;
    env.today = {2027, 3, 14};
    env.out = out;
    env.err = err;
    env.zoneinfo_dir = dir_.path();
    env.threads = 1;
    const int status = run_cli(args, env);
    std::rewind(err);
    char line[1024] = {};
    const bool has_line = std::fgets(line, sizeof line, err) != nullptr;
    std::string message = has_line ? line : "";
    EXPECT_EQ(std::fgetc(err), EOF) << "more than one line: " << message;
    std::fclose(out);
    std::fclose(err);
    return {status, message};
  }

  zone_fixture::TempDir dir_;
};

TEST_F(DamagedZone, OpenZoneNamesTheZoneAndTheFault) {
  ASSERT_TRUE(open_zone("Test/Whole", dir_.path()).zone);
  for (const Damage& file : damaged_files()) {
    const std::string name = "Broken/" + file.name;
    const ZoneOpen open = open_zone(name, dir_.path());
    EXPECT_FALSE(open.zone) << name;
    EXPECT_NE(open.error.find("the zone file of '" + name + "'"), std::string::npos) << open.error;
    EXPECT_NE(open.error.find("is damaged"), std::string::npos) << open.error;
    EXPECT_EQ(open.error.find('\n'), std::string::npos) << open.error;
  }
}

TEST_F(DamagedZone, RefusedForTzAndForTheConfigurationsZone) {
  const char* site[] = {"--lat", "40.71", "--lon", "-74.01", "--date", "2027-03-14"};
  const auto with_zone = [&](const char* zone) {
    std::vector<const char*> args(std::begin(site), std::end(site));
    args.push_back("--tz");
    args.push_back(zone);
    return args;
  };
  EXPECT_EQ(run(with_zone("Test/Whole")).first, 0);
  const auto [status, message] = run(with_zone("Broken/type_out_of_range"));
  EXPECT_EQ(status, 64);
  EXPECT_EQ(message.rfind("varnel: --tz: the zone file of 'Broken/type_out_of_range'", 0), 0u)
      << message;
  const auto [cut_status, cut_message] = run(with_zone("Broken/cut_short_at_50"));
  EXPECT_EQ(cut_status, 64) << cut_message;

  // The zone kept in the configuration file is the file's to mend: 78.
  const std::string config =
      dir_.write("varnel.cfg", "40.71,-74.01,-5,1,3\r\ntz=Broken/rule_unreadable\r\n");
  const auto [kept_status, kept_message] = run({"--date", "2027-03-14"}, config);
  EXPECT_EQ(kept_status, 78);
  EXPECT_NE(
      kept_message.find("tz= line of " + config + ": the zone file of 'Broken/rule_unreadable"),
      std::string::npos)
      << kept_message;
}

}  // namespace
}  // namespace varnel
