#pragma once
// Runs the command line for scripts inside a test, as the program would.

#include <cstdio>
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

}  // namespace varnel
