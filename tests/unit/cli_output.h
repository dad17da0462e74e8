#pragma once
// Runs the command line for scripts inside a test, as the program would.

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "driver/export_run.h"

namespace varnel {

// The run's whole output on standard output (a temporary file).
inline std::string cli_output(const std::vector<const char*>& args, int threads) {
  std::FILE* out = std::tmpfile();
  if (out == nullptr) return "(no temporary file)";
  CliEnvironment env;
  env.config_path = "/nonexistent/varnel.cfg";
  env.localtime_path = "/nonexistent/localtime";  // never the machine's own zone
  env.today = {2027, 3, 14};
  env.out = out;
  env.threads = threads;
  const int status = run_cli(args, env);
  std::string text = "status " + std::to_string(status) + "\n";
  std::rewind(out);
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
  std::fclose(out);
  return text;
}

// A site as the command line gives it.
struct TestSite {
  const char* latitude;
  const char* longitude;
  const char* zone;
};

// The output (after its "status N" line) of the dates from..to at the site,
// in the site's zone or in zone.
inline std::string site_export(const TestSite& site, const std::string& from, const std::string& to,
                               const char* format, const char* zone = nullptr, int threads = 1) {
  return cli_output(
      {"--lat", site.latitude, "--lon", site.longitude, "--tz", zone != nullptr ? zone : site.zone,
       "--from", from.c_str(), "--to", to.c_str(), "--format", format},
      threads);
}

// One JSON object per date of from..to; the run must succeed.
inline std::vector<nlohmann::json> export_days(const TestSite& site, const std::string& from,
                                               const std::string& to, const char* zone = nullptr,
                                               int threads = 1) {
  std::istringstream lines(site_export(site, from, to, "json", zone, threads));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "status 0") << site.zone << " " << from;
  std::vector<nlohmann::json> days;
  while (std::getline(lines, line)) days.push_back(nlohmann::json::parse(line));
  return days;
}

}  // namespace varnel
