/*
 * Directs an export to its target through a FileReplacement and turns the error codes that come
 * back into messages and exit statuses. open() returns an object only once the replacement has
 * begun, so write() and commit() use file_ without a check.
 */
#include "driver/output_file.h"

#include <cerrno>
#include <cstring>

#include "driver/exit_status.h"
#include "text/shown_text.h"

namespace varnel {
namespace {

// "out/a.txt" gives "out", "/a.txt" gives "/" and a bare "a.txt" gives ".".
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string output_path(const std::optional<std::string>& option) {
  return option && *option != "-" ? *option : std::string();
}

std::unique_ptr<OutputFile> OutputFile::open(const std::string& path, std::FILE* stream,
                                             std::string& error) {
  std::unique_ptr<OutputFile> out(new OutputFile());
  const bool to_stream = path.empty() || path == "-";
  out->name_ = to_stream ? "standard output" : shown_path(path);
  // The replacement gets the bare descriptor, so text still in the stdio buffer must go out first
  // to keep its place.
  std::fflush(stream);
  FileReplacement::Options options;
  options.stream_fd = fileno(stream);
  ReplacePlan plan;
  if (to_stream) {
    plan.kind = ReplaceKind::kStream;
  } else {
    plan = plan_replacement(path, options.stream_fd);
  }
  // Taken before begin(), so a signal that comes while the file is being created is already held.
  if (plan.kind == ReplaceKind::kRename || plan.kind == ReplaceKind::kInPlace) out->hold_.emplace();
  int code = 0;
  out->file_ = FileReplacement::begin(plan, options, code);
  if (!out->file_) {
    // The folder is named only when the plan itself had no error and beginning the rename failed.
    error = plan.kind == ReplaceKind::kRename && plan.error == 0
                ? shown_path(path) + ": cannot create a file in " +
                      shown_path(folder_of(plan.target)) + ": " + std::strerror(code)
                : shown_path(path) + ": " + std::strerror(code);
    return nullptr;
  }
  return out;
}

OutputFile::~OutputFile() = default;

bool OutputFile::write(std::string_view text) { return file_->write(text) == 0; }

int OutputFile::commit(std::string& error) {
  const int code = file_->commit([this] { return interrupted(); });
  if (code == 0) {
    if (hold_) hold_->keep_until_exit();
    return kExitOk;
  }
  // error is left as it was here and for ECANCELED.
  if (code == EPIPE) return kExitClosedPipe;
  if (code != ECANCELED) error = "cannot write " + name_ + ": " + std::strerror(code);
  return kExitOutput;
}

}  // namespace varnel
