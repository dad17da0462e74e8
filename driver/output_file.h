#pragma once
// Where an export goes: standard output, or a file written whole as
// platform/replace_file.h says (a regular file replaced by a rename at the
// end, a file with other hard links rewritten in place, a device, a FIFO or
// the program's own standard output written directly).
//
// While a file is replaced, Ctrl-C, SIGTERM and SIGHUP are held back:
// the writer looks for them between blocks (interrupted), and one that came
// before the file was put in place stops the run, takes the temporary file
// away, keeps the old file and then ends the program by the signal. From
// the moment the new file is in place the run has succeeded: it ends with
// status 0 and later signals are ignored. A device or a FIFO is written
// without that hold, so a signal ends even a wait for a FIFO's reader.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/replace_file.h"
#include "platform/signal_hold.h"

namespace varnel {

class OutputFile {
 public:
  // path "" or "-" is stream. Null with error set when the file cannot be
  // opened or its temporary file created.
  static std::unique_ptr<OutputFile> open(const std::string& path, std::FILE* stream,
                                          std::string& error);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Buffers the text and writes whole blocks; false once a write failed.
  bool write(std::string_view text);
  // An ending signal came while a file is replaced: stop writing and return.
  bool interrupted() const { return hold_ && hold_->arrived(); }
  // Writes the rest and puts the file in place. Returns the exit status: 0;
  // 74 with error set to the line to report; 74 with no error when a signal
  // stopped the run (it ends the program when this object goes); 141 with no
  // error when the reader of a pipe went away.
  int commit(std::string& error);

 private:
  OutputFile() = default;

  std::string name_;  // for messages: the path, or "standard output"
  // Declared before the file, so the temporary file is gone when the held
  // signals come through.
  std::optional<EndingSignalHold> hold_;
  std::unique_ptr<FileReplacement> file_;
};

// The path of --output, with "" for standard output ("-" names it too).
std::string output_path(const std::optional<std::string>& option);

}  // namespace varnel
