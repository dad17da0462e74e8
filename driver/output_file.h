#pragma once
// Where an export goes: standard output, or a file that is replaced whole.
//
// A regular file (or a name not yet taken) is written to a temporary file
// beside it, flushed to disk and renamed over it only when everything was
// written, so a failed run never leaves half a file. A device or a pipe
// given as the file (/dev/stdout, /dev/full) is written directly.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace varnel {

class OutputFile {
 public:
  // stream is used when path is empty. Returns null with error set when the
  // file cannot be created.
  static std::unique_ptr<OutputFile> open(const std::string& path, std::FILE* stream,
                                          std::string& error);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Buffers the text and writes whole blocks; false once a write failed.
  bool write(std::string_view text);
  // Writes the rest and puts the file in place; false with error set.
  bool commit(std::string& error);

 private:
  OutputFile() = default;
  bool flush_buffer();

  std::string path_;       // the file asked for; empty for the stream
  std::string temp_path_;  // the temporary file beside it; empty when written directly
  int fd_ = -1;
  std::FILE* stream_ = nullptr;
  std::string buffer_;
  int error_ = 0;  // errno of the first failed write
  bool committed_ = false;
};

}  // namespace varnel
