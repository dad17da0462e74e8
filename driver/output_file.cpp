#include "driver/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "text/shown_text.h"

namespace varnel {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool write_all(int fd, std::string_view text, int& error) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::open(const std::string& path, std::FILE* stream,
                                             std::string& error) {
  std::unique_ptr<OutputFile> out(new OutputFile());
  out->buffer_.reserve(kBlockSize * 2);
  if (path.empty()) {
    out->stream_ = stream;
    std::fflush(stream);
    out->fd_ = fileno(stream);
    return out;
  }
  out->path_ = path;
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) {
    error = shown_path(path) + ": is a directory";
    return nullptr;
  }
  if (exists && !S_ISREG(existing.st_mode)) {
    out->fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (out->fd_ < 0) {
      error = shown_path(path) + ": " + std::strerror(errno);
      return nullptr;
    }
    return out;
  }
  std::string temp = directory_of(path) + "/." + path.substr(path.rfind('/') + 1) + ".XXXXXX";
  out->fd_ = ::mkstemp(temp.data());
  if (out->fd_ < 0) {
    error = shown_path(path) + ": cannot create a file in " + shown_path(directory_of(path)) +
            ": " + std::strerror(errno);
    return nullptr;
  }
  // A replaced file keeps its permissions; a new one gets the usual 0666 less the umask.
  mode_t mode = 0666;
  if (exists) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  ::fchmod(out->fd_, mode);
  out->temp_path_ = temp;
  return out;
}

OutputFile::~OutputFile() {
  if (!temp_path_.empty() && !committed_) ::unlink(temp_path_.c_str());
  if (fd_ >= 0 && !path_.empty()) ::close(fd_);
}

bool OutputFile::flush_buffer() {
  if (error_ == 0 && !buffer_.empty()) write_all(fd_, buffer_, error_);
  buffer_.clear();
  return error_ == 0;
}

bool OutputFile::write(std::string_view text) {
  if (error_ != 0) return false;
  buffer_.append(text);
  if (buffer_.size() >= kBlockSize) return flush_buffer();
  return true;
}

bool OutputFile::commit(std::string& error) {
  const std::string name = path_.empty() ? "standard output" : shown_path(path_);
  flush_buffer();
  if (error_ == 0 && !temp_path_.empty()) {
    if (::fsync(fd_) != 0) error_ = errno;
    if (::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    if (error_ == 0 && ::rename(temp_path_.c_str(), path_.c_str()) != 0) error_ = errno;
    if (error_ == 0) committed_ = true;
  }
  if (error_ != 0) {
    error = "cannot write " + name + ": " + std::strerror(error_);
    return false;
  }
  return true;
}

}  // namespace varnel
