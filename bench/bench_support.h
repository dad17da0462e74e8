#pragma once
// Pieces the printout benchmarks share: a printer-error report that only
// counts, and a printout file that is gone once the benchmark ends.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "present/printerror.h"

namespace varnel::bench {

class CountingReport final : public PrinterErrorReport {
 public:
  PrinterErrorAction report(std::uint16_t) override {
    ++failures;
    return PrinterErrorAction::kGoOn;
  }
  int failures = 0;
};

class ScratchFile {
 public:
  ScratchFile() {
    char pattern[] = "/tmp/varnel-bench-printout-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    path_ = pattern;
  }
  ~ScratchFile() { unlink(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const std::string& path() const { return path_; }
  // Keeps the file from growing over many sweeps.
  void empty() const { benchmark::DoNotOptimize(truncate(path_.c_str(), 0)); }

 private:
  std::string path_;
};

}  // namespace varnel::bench
