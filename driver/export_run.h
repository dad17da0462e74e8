#pragma once
// The command line for scripts: the dates of --date or --from/--to computed
// at the site and zone of the options or the configuration file, written in
// the format asked for to standard output or to a file replaced whole.

#include <cstdio>
#include <span>
#include <string>

namespace varnel {

struct CliEnvironment {
  std::string config_path;  // the configuration file
  std::string today;        // today's local date, "mm-dd-yyyy"
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  std::string zoneinfo_dir = "/usr/share/zoneinfo";
};

// Runs the arguments after the program's name; returns the exit status
// (0, or 64, 65, 74, 78 as sysexits names them).
int run_cli(std::span<const char* const> args, const CliEnvironment& env);

// The zone kept in the configuration file: the value of its first line
// "tz=ZONE" after the five numbers; empty when there is none.
std::string kept_zone(const std::string& config_path);

}  // namespace varnel
