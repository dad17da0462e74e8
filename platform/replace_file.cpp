#include "platform/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace varnel {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
// The text for a file with other hard links is kept in memory up to this
// size, beyond it in a temporary file beside the file.
constexpr std::size_t kMostGatheredInMemory = 1024 * 1024;
// Hops through symbolic links before a chain counts as a loop (the kernel's
// own limit).
constexpr int kMostLinkHops = 40;
// Attempts at a free temporary name, numbered 0 to 99.
constexpr int kTemporaryAttempts = 100;
// "." before the name and ".new-<pid>-<n>" after it: a pid of up to ten
// digits and a number of up to two.
constexpr std::size_t kTemporaryNameExtra = 1 + 5 + 10 + 1 + 2;

// The directory part of a path, ending in "/"; "" for a bare file name.
std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const char* directory_argument(const std::string& dir) { return dir.empty() ? "." : dir.c_str(); }

bool same_inode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t wrote = ::write(fd, text.data(), text.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (wrote == 0) return EIO;
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return 0;
}

// The part of a file's name that its temporary files carry: the whole name
// when the temporary name fits the folder's limit, else its first bytes (cut
// before a UTF-8 character, not inside one). Any process computes the same
// part for the same file, so the files of one that was killed are found.
std::string temporary_stem(const std::string& dir, const std::string& name) {
  const long limit = ::pathconf(directory_argument(dir), _PC_NAME_MAX);
  const std::size_t most_name = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
  const std::size_t room = most_name > kTemporaryNameExtra ? most_name - kTemporaryNameExtra : 1;
  if (name.size() <= room) return name;
  std::size_t cut = room;
  while (cut > 1 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80) --cut;
  return name.substr(0, cut);
}

// ".<stem>.new-": what every temporary file of target's replacements starts with.
std::string temporary_prefix(const std::string& target) {
  const std::string dir = directory_of(target);
  return "." + temporary_stem(dir, target.substr(dir.size())) + ".new-";
}

// "<pid>-<n>" with both parts digits; the pid, or -1 when it is not that.
long temporary_owner(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() || dash > 10) {
    return -1;
  }
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (i != dash && (rest[i] < '0' || rest[i] > '9')) return -1;
  }
  return std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
}

bool process_running(long pid) {
  // This process has no replacement under way when it looks: a file with its
  // pid was left by an earlier process that had the same number.
  if (pid <= 0 || pid == ::getpid()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void sync_directory(const std::string& dir) {
  const int fd = ::open(directory_argument(dir), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is done either way; this only makes it durable
  ::close(fd);
}

// Gives the new file the old one's owner where this user may (root; or a
// group the user is in), then its mode; the set-id bits only with the owner.
void keep_owner_and_mode(int fd, const struct stat& old) {
  bool owner_kept = ::fchown(fd, old.st_uid, old.st_gid) == 0;
  if (!owner_kept)
    owner_kept = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0 && old.st_uid == ::geteuid();
  mode_t mode = old.st_mode & 07777;
  if (!owner_kept) mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
  ::fchmod(fd, mode);
}

}  // namespace

namespace {

// Where the chain of links from path ends, as final_link_target; on_proc is
// set when a link of the chain is one of /proc's (/proc/self/fd/1, where
// /dev/stdout leads): such a link stands for an open file, not for a name.
std::string follow_links(const std::string& path, int& error, bool& on_proc) {
  error = 0;
  on_proc = false;
  std::string current = path;
  for (int hop = 0; hop <= kMostLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    if (hop == kMostLinkHops) break;
    struct statfs folder {};
    if (::statfs(directory_argument(directory_of(current)), &folder) == 0 &&
        folder.f_type == PROC_SUPER_MAGIC) {
      on_proc = true;
    }
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t got = ::readlink(current.c_str(), link.data(), link.size());
    if (got <= 0 || static_cast<std::size_t>(got) >= link.size()) {
      error = got < 0 ? errno : EIO;
      return current;
    }
    link.resize(static_cast<std::size_t>(got));
    current = link.front() == '/' ? link : directory_of(current) + link;
  }
  error = ELOOP;
  return current;
}

}  // namespace

std::string final_link_target(const std::string& path, int& error) {
  bool on_proc = false;
  return follow_links(path, error, on_proc);
}

ReplacePlan plan_replacement(const std::string& path, int stream_fd) {
  ReplacePlan plan;
  plan.target = path;
  struct stat at {};
  if (::stat(path.c_str(), &at) != 0) {
    // Nothing there yet (or a folder on the way that is missing): a new file
    // where the links end; creating it reports what stands in the way.
    plan.target = final_link_target(path, plan.error);
    return plan;
  }
  struct stat stream {};
  if (stream_fd >= 0 && ::fstat(stream_fd, &stream) == 0 && same_inode(stream, at)) {
    plan.kind = ReplaceKind::kStream;
    return plan;
  }
  if (S_ISDIR(at.st_mode)) {
    plan.error = EISDIR;
    return plan;
  }
  if (!S_ISREG(at.st_mode)) {
    plan.kind = ReplaceKind::kDirect;
    return plan;
  }
  bool on_proc = false;
  plan.target = follow_links(path, plan.error, on_proc);
  struct stat end {};
  if (plan.error != 0 || on_proc || ::lstat(plan.target.c_str(), &end) != 0 ||
      !same_inode(end, at)) {
    // An open file reached through /proc (/dev/stderr, /dev/fd/3), or a
    // link whose text no longer names the file: it is opened and written
    // where the link leads, as any program writing to that name would.
    plan.error = 0;
    plan.target = path;
    plan.kind = ReplaceKind::kDirect;
    return plan;
  }
  plan.kind = at.st_nlink > 1 ? ReplaceKind::kInPlace : ReplaceKind::kRename;
  return plan;
}

bool is_same_file(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         same_inode(first, second);
}

void remove_stale_replacements(const std::string& path) {
  int error = 0;
  const std::string target = final_link_target(path, error);
  if (error != 0) return;
  const std::string dir = directory_of(target);
  const std::string prefix = temporary_prefix(target);
  DIR* listing = ::opendir(directory_argument(dir));
  if (listing == nullptr) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    const long owner = temporary_owner(name.substr(prefix.size()));
    if (owner > 0 && !process_running(owner)) stale.emplace_back(name);
  }
  ::closedir(listing);
  for (const std::string& name : stale) ::unlink((dir + name).c_str());
}

std::unique_ptr<FileReplacement> FileReplacement::begin(const ReplacePlan& plan,
                                                        const Options& options, int& error) {
  error = plan.error;
  if (error != 0) return nullptr;
  std::unique_ptr<FileReplacement> file(new FileReplacement());
  file->kind_ = plan.kind;
  file->target_ = plan.target;
  switch (plan.kind) {
    case ReplaceKind::kStream:
      file->fd_ = options.stream_fd;
      break;
    case ReplaceKind::kDirect: {
      const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_TRUNC;
      int fd = -1;
      do {
        fd = ::open(plan.target.c_str(), flags | (options.wait_for_reader ? 0 : O_NONBLOCK));
      } while (fd < 0 && errno == EINTR);
      if (fd < 0) {
        error = errno;
        return nullptr;
      }
      // Once open, writes wait as they would on any file.
      if (!options.wait_for_reader) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      file->fd_ = fd;
      file->owns_fd_ = true;
      break;
    }
    case ReplaceKind::kInPlace:
      file->target_fd_ = ::open(plan.target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (file->target_fd_ < 0) {
        error = errno;
        return nullptr;
      }
      remove_stale_replacements(plan.target);
      break;
    case ReplaceKind::kRename: {
      remove_stale_replacements(plan.target);
      error = file->create_temporary();
      if (error != 0) return nullptr;
      struct stat old {};
      if (::lstat(plan.target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        keep_owner_and_mode(file->fd_, old);
      }
      break;
    }
  }
  file->buffer_.reserve(kBlockSize * 2);
  return file;
}

int FileReplacement::create_temporary() {
  const std::string dir = directory_of(target_);
  const std::string prefix = dir + temporary_prefix(target_) + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    const std::string name = prefix + std::to_string(attempt);
    // Read and write: a gathered text is read back from it.
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temp_path_ = name;
      fd_ = fd;
      owns_fd_ = true;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

FileReplacement::~FileReplacement() {
  if (owns_fd_ && fd_ >= 0) ::close(fd_);
  if (target_fd_ >= 0) ::close(target_fd_);
  if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
}

int FileReplacement::flush_buffer() {
  if (error_ == 0 && !buffer_.empty()) {
    error_ = write_all(fd_, buffer_);
    if (error_ == 0 && kind_ == ReplaceKind::kInPlace) gathered_ += buffer_.size();
  }
  buffer_.clear();
  return error_;
}

int FileReplacement::spill() {
  if (error_ == 0) error_ = create_temporary();
  return flush_buffer();
}

int FileReplacement::write(std::string_view text) {
  if (error_ != 0) return error_;
  buffer_.append(text);
  if (kind_ == ReplaceKind::kInPlace && fd_ < 0) {
    if (buffer_.size() > kMostGatheredInMemory) return spill();
    return 0;
  }
  if (buffer_.size() >= kBlockSize) return flush_buffer();
  return 0;
}

// Puts the gathered text over the file with other hard links. The space is
// asked for first, so a full disk leaves the file as it was; then the text
// is written from the start and the file cut to its length.
int FileReplacement::write_over_target() {
  const bool in_memory = fd_ < 0;
  const std::size_t length = in_memory ? buffer_.size() : gathered_;
  if (length > 0 &&
      ::fallocate(target_fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length)) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
    return errno;
  }
  std::string block;
  for (std::size_t done = 0; done < length;) {
    std::string_view text;
    if (in_memory) {
      text = std::string_view(buffer_).substr(done);
    } else {
      block.resize(std::min(kBlockSize, length - done));
      const ssize_t got = ::pread(fd_, block.data(), block.size(), static_cast<off_t>(done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return got < 0 ? errno : EIO;
      text = std::string_view(block.data(), static_cast<std::size_t>(got));
    }
    const ssize_t wrote = ::pwrite(target_fd_, text.data(), text.size(), static_cast<off_t>(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno;
    if (wrote == 0) return ENOSPC;
    done += static_cast<std::size_t>(wrote);
  }
  if (::fsync(target_fd_) != 0 || ::ftruncate(target_fd_, static_cast<off_t>(length)) != 0 ||
      ::fsync(target_fd_) != 0) {
    return errno;
  }
  const int fd = target_fd_;
  target_fd_ = -1;
  return ::close(fd) != 0 ? errno : 0;
}

int FileReplacement::commit(const std::function<bool()>& cancelled) {
  if (committed_) return error_;
  switch (kind_) {
    case ReplaceKind::kStream:
    case ReplaceKind::kDirect:
      flush_buffer();
      if (owns_fd_) {
        if (::close(fd_) != 0 && error_ == 0) error_ = errno;
        fd_ = -1;
      }
      break;
    case ReplaceKind::kInPlace:
      if (fd_ >= 0) flush_buffer();
      if (error_ == 0 && cancelled && cancelled()) error_ = ECANCELED;
      if (error_ == 0) error_ = write_over_target();
      break;
    case ReplaceKind::kRename:
      flush_buffer();
      if (error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
      if (::close(fd_) != 0 && error_ == 0) error_ = errno;
      fd_ = -1;
      if (error_ == 0 && cancelled && cancelled()) error_ = ECANCELED;
      if (error_ == 0 && ::rename(temp_path_.c_str(), target_.c_str()) != 0) error_ = errno;
      if (error_ == 0) {
        temp_path_.clear();
        sync_directory(directory_of(target_));
      }
      break;
  }
  committed_ = true;
  return error_;
}

}  // namespace varnel
