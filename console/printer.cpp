#include "console/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

extern char** environ;

namespace varnel {
namespace {

std::uint16_t status_of_write_errno(int error) {
  if (error == ENOSPC) return kPrinterOutOfPaper;
  if (error == ETIMEDOUT || error == EAGAIN) return kPrinterTimeOut;
  return kPrinterIoError;
}

// While alive, SIGPIPE is blocked for this thread, so a write to a pipe
// whose reader has gone fails with EPIPE instead of ending the program; the
// SIGPIPE that such a write raises is taken back off the pending set. The
// process's signal dispositions are left as they are.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigemptyset(&pipeOnly_);
    sigaddset(&pipeOnly_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly_, &saved_);
    // Only a SIGPIPE blocked before can be pending now; that one is not ours
    // to take away.
    if (sigismember(&saved_, SIGPIPE) == 1) {
      sigset_t pending;
      sigpending(&pending);
      pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
    }
  }
  ~SigpipeGuard() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

  // Called after a write failed with EPIPE.
  void take_back_signal() {
    if (pendingBefore_) return;
    const timespec noWait{0, 0};
    sigtimedwait(&pipeOnly_, nullptr, &noWait);
  }

 private:
  sigset_t pipeOnly_{};
  sigset_t saved_{};
  bool pendingBefore_ = false;
};

// Keeps a descriptor off 0, 1 and 2, so that setting up a child's standard
// streams can never close it by accident.
int above_standard_streams(int fd) {
  if (fd < 0 || fd > 2) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  close(fd);
  return moved;
}

// True when text is still in the pipe and its reader has gone. A spooler
// that has not read everything yet is given a moment to take it or to exit
// (a command that never reads, such as "exit 0", exits within milliseconds;
// one that reads takes the text at once), so that a closed input is told
// apart from a slow reader without depending on who runs first.
bool spooler_dropped_text(int writeEnd) {
  constexpr int kChecks = 125;
  constexpr useconds_t kCheckPause = 2000;  // 125 x 2 ms: at most a quarter second
  for (int check = 0; check < kChecks; ++check) {
    int unread = 0;
    if (ioctl(writeEnd, FIONREAD, &unread) != 0 || unread <= 0) return false;
    pollfd writer{writeEnd, 0, 0};
    if (poll(&writer, 1, 0) == 1 && (writer.revents & POLLERR)) return true;
    usleep(kCheckPause);
  }
  return false;
}

bool starts_with(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Writes the whole text unless a write fails; sent is what the kernel took.
LptResult write_all(int fd, std::string_view text, SigpipeGuard* pipeGuard) {
  LptResult result;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      continue;
    }
    const int error = written < 0 ? errno : 0;
    if (error == EINTR) continue;
    if (error == EPIPE && pipeGuard != nullptr) pipeGuard->take_back_signal();
    result.status = error != 0 ? status_of_write_errno(error) : kPrinterIoError;
    break;
  }
  result.sent = static_cast<int>(done);
  return result;
}

// A plain file collects texts up to this many bytes before writing them.
constexpr std::size_t kFileGatherBytes = 4096;
constexpr off_t kFileBlock = 4096;

// No file size limit for this process: a limit would fail a gathered write
// after its texts had been reported as sent, so a limited process writes
// straight through.
bool file_size_unlimited() {
  rlimit limit{};
  return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY;
}

}  // namespace

std::uint8_t bios_printer_status(int portStatus) {
  std::uint8_t bios = 0;
  if (portStatus & LP_PBUSY) bios |= 0x80;       // line reads 1 when not busy
  if (!(portStatus & LP_PACK)) bios |= 0x40;     // acknowledge is active low
  if (portStatus & LP_POUTPA) bios |= 0x20;
  if (portStatus & LP_PSELECD) bios |= 0x10;
  if (!(portStatus & LP_PERRORP)) bios |= 0x08;  // error is active low
  return bios;
}

std::string printer_destination_from_environment() {
  const char* value = std::getenv("VARNEL_PRINTER");
  return value ? std::string(value) : std::string();
}

Printer::Printer(std::string destination, SpoolerOutput output)
    : destination_(std::move(destination)), spoolerOutput_(output) {}

Printer::~Printer() { end_job(); }

LptResult Printer::lptsend(int printerNumber, std::string_view text) {
  if (text.empty()) return {};
  if (kind_ != Kind::kNone && destination_.empty() && printerNumber != jobPrinter_) end_job();
  if (kind_ == Kind::kNone) {
    const std::uint16_t openStatus = open_job(printerNumber);
    if (openStatus != 0) return {0, openStatus};
  }
  LptResult result;
  switch (kind_) {
    case Kind::kPort:
      result = send_to_port(text);
      break;
    case Kind::kFile:
      result = send_to_file(text);
      break;
    default:
      result = send_to_stream(text);
      break;
  }
  if (result.status != 0) failureReported_ = true;
  return result;
}

std::uint16_t Printer::open_job(int printerNumber) {
  if (!destination_.empty() && destination_[0] == '|') {
    return start_spooler(destination_.substr(1));
  }
  std::string path = destination_;
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY;
  if (path.empty()) {
    if (printerNumber < 1) return kPrinterTimeOut;
    path = "/dev/lp" + std::to_string(printerNumber - 1);
  } else if (!starts_with(path, "/dev/")) {
    // A plain file may be new; a device that is missing must never be
    // replaced by a file of its name.
    flags |= O_CREAT;
  }
  int fd;
  do {
    fd = open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno == ENOSPC ? kPrinterOutOfPaper : kPrinterTimeOut;

  struct stat info {};
  int portStatus = 0;
  const bool port =
      fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && ioctl(fd, LPGETSTATUS, &portStatus) == 0;
  fd_ = fd;
  if (port) {
    kind_ = Kind::kPort;
  } else if (S_ISREG(info.st_mode)) {
    kind_ = Kind::kFile;
    fileEnd_ = info.st_size;
    reservedEnd_ = info.st_size;
    gathering_ = file_size_unlimited();
  } else {
    kind_ = Kind::kStream;
  }
  // Only a pipe or a socket can raise SIGPIPE (a named pipe given as the path).
  pipeLike_ = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
  jobPrinter_ = printerNumber;
  failureReported_ = false;
  return 0;
}

std::uint16_t Printer::start_spooler(const std::string& command) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return kPrinterIoError;
  const int readEnd = above_standard_streams(ends[0]);
  const int writeEnd = above_standard_streams(ends[1]);
  if (readEnd < 0 || writeEnd < 0) {
    if (readEnd >= 0) close(readEnd);
    if (writeEnd >= 0) close(writeEnd);
    return kPrinterIoError;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, readEnd, STDIN_FILENO);
  if (spoolerOutput_ == SpoolerOutput::kDiscard) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  // The command starts with the default SIGPIPE and nothing blocked,
  // whatever this program has set for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t noneBlocked;
  sigemptyset(&noneBlocked);
  posix_spawnattr_setsigmask(&attributes, &noneBlocked);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::string shell = "sh", dashC = "-c", script = command;
  char* argv[] = {shell.data(), dashC.data(), script.data(), nullptr};
  pid_t pid = -1;
  const int spawnError = posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(readEnd);
  if (spawnError != 0) {
    close(writeEnd);
    return kPrinterIoError;
  }
  fd_ = writeEnd;
  spooler_ = pid;
  kind_ = Kind::kSpooler;
  pipeLike_ = true;
  jobPrinter_ = 1;
  failureReported_ = false;
  return 0;
}

LptResult Printer::send_to_stream(std::string_view text) {
  // Nothing changes the state of a device or a pipe between two
  // characters, so one check per write stands for the check before each.
  std::optional<SigpipeGuard> noSigpipe;
  if (pipeLike_) noSigpipe.emplace();
  return write_all(fd_, text, noSigpipe ? &*noSigpipe : nullptr);
}

LptResult Printer::send_to_file(std::string_view text) {
  // Texts are gathered into blocks, but only into disk space already set
  // aside for them (fallocate), so a text reported as sent cannot fail
  // later for want of space. Where no space can be set aside the text is
  // written at once, and a failure counts the characters exactly.
  const off_t end = fileEnd_ + static_cast<off_t>(text.size());
  if (gathering_ && end > reservedEnd_) {
    const off_t wanted = (end + static_cast<off_t>(kFileGatherBytes)) / kFileBlock * kFileBlock +
                         kFileBlock;
    if (fallocate(fd_, FALLOC_FL_KEEP_SIZE, reservedEnd_, wanted - reservedEnd_) == 0) {
      reservedEnd_ = wanted;
    } else if (errno == EOPNOTSUPP || errno == ENOSYS) {
      gathering_ = false;
    }
  }
  if (!gathering_ || end > reservedEnd_ || text.size() >= kFileGatherBytes) {
    const std::uint16_t flushed = flush_file();
    if (flushed != 0) return {0, flushed};
    const LptResult result = write_all(fd_, text, nullptr);
    fileEnd_ += result.sent;
    return result;
  }
  if (gathered_.size() + text.size() > kFileGatherBytes) {
    const std::uint16_t flushed = flush_file();
    if (flushed != 0) return {0, flushed};
  }
  gathered_ += text;
  fileEnd_ = end;
  return {static_cast<int>(text.size()), 0};
}

std::uint16_t Printer::flush_file() {
  if (gathered_.empty()) return 0;
  const LptResult result = write_all(fd_, gathered_, nullptr);
  gathered_.clear();
  return result.status;
}

std::uint16_t Printer::port_status() const {
  int portStatus = 0;
  if (ioctl(fd_, LPGETSTATUS, &portStatus) != 0) return kPrinterIoError;
  return reported_printer_status(bios_printer_status(portStatus));
}

LptResult Printer::send_to_port(std::string_view text) {
  LptResult result;
  for (const char ch : text) {
    std::uint16_t status = port_status();
    if (status & kPrinterErrorMask) {
      result.status = status;
      return result;
    }
    ssize_t written;
    do {
      written = write(fd_, &ch, 1);
    } while (written < 0 && errno == EINTR);
    const std::uint16_t writeError =
        written == 1 ? 0 : (written < 0 ? status_of_write_errno(errno) : kPrinterTimeOut);
    status = static_cast<std::uint16_t>(port_status() | writeError);
    if (status & kPrinterErrorMask) {
      result.status = status;
      return result;
    }
    ++result.sent;
  }
  return result;
}

std::uint16_t Printer::end_job() {
  if (kind_ == Kind::kNone) return 0;
  std::uint16_t status = 0;
  if (kind_ == Kind::kSpooler) {
    if (spooler_dropped_text(fd_)) status = kPrinterIoError;
    close(fd_);
    int waitStatus = 0;
    pid_t waited;
    do {
      waited = waitpid(spooler_, &waitStatus, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited == spooler_ && !(WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0)) {
      status = kPrinterIoError;
    }
    spooler_ = -1;
  } else {
    if (kind_ == Kind::kFile) status = flush_file();
    if (close(fd_) != 0 && errno != EINTR && status == 0) status = status_of_write_errno(errno);
  }
  fd_ = -1;
  kind_ = Kind::kNone;
  const bool alreadyReported = failureReported_;
  failureReported_ = false;
  return alreadyReported ? 0 : status;
}

}  // namespace varnel
