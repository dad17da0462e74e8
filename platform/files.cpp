/*
 * Answers path questions through direct POSIX calls and turns errno into the result codes. Lookup
 * and delete both cut the name at its first NUL before using it. No state is kept between calls.
 */
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace varnel {
namespace {

// --- files ---

// A file name ends at its first NUL.
std::string file_name(std::string_view name) {
  return std::string(name.substr(0, std::min(name.find('\0'), name.size())));
}

// Works on the text alone: "a/b" gives "a", "/b" gives "/", a bare "b" gives ".".
std::string parent_directory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool is_directory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The result code of a failed file operation.
int failure_code(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    default:
      return kAccessDenied;
  }
}

}  // namespace

std::string program_path() {
  std::string path(256, '\0');
  while (true) {
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return {};
    // readlink truncates silently, so a full buffer (256 of 256) may be cut short and is retried
    // at 512.
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      return path;
    }
    if (path.size() >= 65536) return {};
    path.resize(path.size() * 2);
  }
}

int file_exists(std::string_view name) {
  const std::string path = file_name(name);
  if (path.empty()) return 0;
  struct stat info {};
  // stat follows symbolic links, so a dangling link counts as absent.
  return ::stat(path.c_str(), &info) == 0 ? -1 : 0;
}

int delete_file(std::string_view name) {
  const std::string path = file_name(name);
  if (::unlink(path.c_str()) == 0) return kFileOk;
  // Saved first, because the stat in is_directory can overwrite errno.
  const int error = errno;
  // ENOENT covers a missing file and a missing directory alike; checking the parent tells them
  // apart.
  if (error == ENOENT && !is_directory(parent_directory(path))) return kPathNotFound;
  return failure_code(error);
}

}  // namespace varnel
