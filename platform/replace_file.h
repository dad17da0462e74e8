#pragma once
// Writing a file whole: the one routine behind every file the program
// writes (the configuration file, the exports and charts of --output).
//
// What the path names decides how it is written:
//   kStream   the program's own output (the same open file, reached as
//             /dev/stdout, /proc/self/fd/1 or by its name): written through it;
//   kDirect   anything that is not a regular file (a terminal, a FIFO, a
//             device): opened and written where it is, never replaced;
//   kInPlace  a regular file with other hard links: the text is gathered
//             first and then written over the file, so all its names keep
//             sharing it;
//   kRename   a regular file, or none yet: the text goes to a temporary file
//             beside it, which is flushed and renamed over it at the end, so
//             the path holds the old file or the new one, never part of one.
//             The new file keeps the old one's mode and, where the user may
//             give it, its owner.
// A path through symbolic links is followed to the file it ends at (a chain,
// or a link to a file not there yet): that file is written and the links
// stay; no rename ever lands on a link.
//
// Temporary files are named ".<name>.new-<pid>-<n>", the name cut short when
// the whole would not fit the folder's limit on names. Those of a process
// that no longer runs (killed, crashed) are removed by the next replacement
// of the same file, or by remove_stale_replacements.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace varnel {

enum class ReplaceKind { kStream, kDirect, kInPlace, kRename };

struct ReplacePlan {
  ReplaceKind kind = ReplaceKind::kRename;
  std::string target;  // the file written: where the path's links end
  int error = 0;  // errno when the path cannot be written at all (a directory, a loop of links)
};

// How the file at path would be written; changes nothing. stream_fd is the
// program's output, written through when path names the same open file
// (-1: none).
ReplacePlan plan_replacement(const std::string& path, int stream_fd);

// The file at the end of path's chain of symbolic links (path itself when it
// is no link; a link to a missing file gives the missing file's path). error
// is set to ELOOP when the chain does not end.
std::string final_link_target(const std::string& path, int& error);

// Whether both paths name one existing file (through links, hard links too).
bool is_same_file(const std::string& a, const std::string& b);

// Removes the temporary files of replacements of the file at path (beside
// the file its links end at) whose process no longer runs.
void remove_stale_replacements(const std::string& path);

class FileReplacement {
 public:
  struct Options {
    int stream_fd = -1;  // where a kStream plan writes
    // A FIFO with no reader yet: wait for one (false: fail with ENXIO).
    bool wait_for_reader = true;
  };

  // Starts writing the file of plan: opens it (kDirect, kInPlace; a FIFO's
  // open waits for its reader), or removes stale temporary files beside it
  // and creates a new one (kRename). Null with error (errno) set when that
  // fails; nothing is changed then.
  static std::unique_ptr<FileReplacement> begin(const ReplacePlan& plan, const Options& options,
                                                int& error);
  ~FileReplacement();  // without a commit the temporary file goes and the old file stays
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  ReplaceKind kind() const { return kind_; }

  // Buffers the text and writes whole blocks; 0, or the errno of the first
  // failed write (nothing more is written after it).
  int write(std::string_view text);

  // Writes the rest and puts the new text in place: 0 or errno. cancelled is
  // asked once, just before the first step that changes the file at the path
  // (the rename, or the first write over a file with other links); when it
  // answers true nothing is changed and the result is ECANCELED. A stream or
  // a device has no such step: its text is written as it comes.
  int commit(const std::function<bool()>& cancelled = {});

 private:
  FileReplacement() = default;
  int flush_buffer();
  int spill();  // kInPlace: moves the gathered text into a temporary file
  int write_over_target();
  int create_temporary();

  ReplaceKind kind_ = ReplaceKind::kRename;
  std::string target_;
  std::string temp_path_;  // the temporary file; empty when there is none
  int fd_ = -1;            // where write() puts the text
  bool owns_fd_ = false;
  int target_fd_ = -1;  // kInPlace: the file written over at the end
  std::string buffer_;
  std::size_t gathered_ = 0;  // kInPlace: bytes in the temporary file
  int error_ = 0;
  bool committed_ = false;
};

}  // namespace varnel
