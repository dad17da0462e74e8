// Every zone of the system's zone database read into its table and checked
// against the C library's reading of the same file (zone_reference.h): the
// offset and abbreviation of every change from 1800 to 2201 and of instants
// spread over the range, the rule after the files' last listed change
// included.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/zone.h"
#include "driver/zone_table.h"
#include "tests/unit/zone_reference.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

const std::string kDatabase = "/usr/share/zoneinfo";

std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The database's zones, one name for each distinct file: the folders
// posix/ and right/ hold the same zones built again (right/ with leap
// seconds, of which a few are taken).
std::map<std::string, std::string> database_zones() {
  std::map<std::string, std::string> zones;  // name -> bytes
  std::set<std::string> seen;
  std::vector<fs::path> paths;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(kDatabase, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::path relative = it->path().lexically_relative(kDatabase);
    const std::string top = relative.begin()->string();
    if (it->is_directory() && (top == "posix" || top == "right")) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_symlink() && it->is_regular_file()) paths.push_back(it->path());
  }
  for (const char* leap : {"right/America/New_York", "right/Australia/Lord_Howe",
                           "right/Europe/Dublin", "right/Africa/Casablanca"}) {
    paths.push_back(fs::path(kDatabase) / leap);
  }
  std::sort(paths.begin(), paths.end());
  for (const fs::path& path : paths) {
    std::string bytes = file_bytes(path);
    if (bytes.rfind("TZif", 0) != 0 || !seen.insert(bytes).second) continue;
    zones[path.lexically_relative(kDatabase).generic_string()] = std::move(bytes);
  }
  return zones;
}

TEST(ZoneDatabase, EveryZoneAgreesWithTheCLibrary) {
  const std::map<std::string, std::string> zones = database_zones();
  ASSERT_GT(zones.size(), 300u) << "the zone database (package tzdata) is not in " << kDatabase;
  for (const char* wanted :
       {"Australia/Lord_Howe", "Pacific/Kiritimati", "Pacific/Apia", "Antarctica/Casey",
        "Antarctica/Troll", "Europe/Dublin", "Africa/Casablanca", "America/Santiago",
        "America/Nuuk", "Asia/Gaza", "Etc/GMT-14", "right/Europe/Dublin"}) {
    // A zone with the same file under another name counts too.
    const std::string bytes = file_bytes(fs::path(kDatabase) / wanted);
    EXPECT_TRUE(std::any_of(zones.begin(), zones.end(), [&](const auto& zone) {
      return zone.second == bytes;
    })) << wanted;
  }

  std::vector<std::pair<std::string, std::string>> work(zones.begin(), zones.end());
  std::vector<std::vector<std::string>> faults(work.size());
  std::vector<std::size_t> change_samples(work.size());
  std::atomic<std::size_t> next{0};
  const unsigned workers = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back([&] {
      for (std::size_t i; (i = next++) < work.size();) {
        const auto& [name, bytes] = work[i];
        const ZoneTableRead read = read_zone_table(bytes);
        if (!read.ok()) {
          faults[i].push_back("not read: " + read.error);
          continue;
        }
        zone_reference::Reference reference = zone_reference::reference_of(kDatabase + "/" + name);
        if (!reference.error.empty()) {
          faults[i].push_back(reference.error);
          continue;
        }
        if (name.rfind("right/", 0) == 0) {
          // zdump shows the changes of a zone with leap seconds in UT with
          // those seconds counted; the instants date(1) is given are plain.
          reference.change_sides.clear();
          reference.lists_changes = false;
        }
        change_samples[i] = reference.change_sides.size();
        faults[i] = zone_reference::differences(read.table, reference);
        // The zone as the program opens it: each offset to the minute.
        const ZoneOpen open = open_zone(name, kDatabase);
        if (!open.zone) {
          faults[i].push_back("not opened: " + open.error);
          continue;
        }
        for (const zone_reference::Sample& sample : reference.change_sides) {
          const ZoneOffset shown = open.zone->event_offset(sample.utc, {}, {});
          const int minutes =
              static_cast<int>(std::lround(static_cast<double>(sample.offset) / 60.0));
          if (shown.minutes != minutes || shown.abbreviation != sample.abbreviation) {
            faults[i].push_back("event_offset at " + std::to_string(sample.utc) + ": " +
                                offset_text(shown.minutes) + " " + shown.abbreviation);
            break;
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < work.size(); ++i) {
    for (const std::string& fault : faults[i]) ADD_FAILURE() << work[i].first << ": " << fault;
  }
  // Both sides of tens of thousands of changes were compared, not a handful.
  std::size_t compared = 0;
  for (std::size_t count : change_samples) compared += count;
  EXPECT_GT(compared, 50000u);
}

}  // namespace
}  // namespace varnel
