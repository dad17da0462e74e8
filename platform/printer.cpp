#include "platform/printer.h"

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

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    sigemptyset(&pipe_only_);
    sigaddset(&pipe_only_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_only_, &saved_);
    // Only a SIGPIPE blocked before can be pending now; that one is not ours
    // to take away.
    if (sigismember(&saved_, SIGPIPE) == 1) {
      sigset_t pending;
      sigpending(&pending);
      pending_before_ = sigismember(&pending, SIGPIPE) == 1;
    }
  }
  ~SigpipeGuard() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

  // Called after a write failed with EPIPE.
  void take_back_signal() {
    if (pending_before_) return;
    const timespec no_wait{0, 0};
    sigtimedwait(&pipe_only_, nullptr, &no_wait);
  }

 private:
  sigset_t pipe_only_{};
  sigset_t saved_{};
  bool pending_before_ = false;
};

// Keeps a descriptor off 0, 1 and 2, so that setting up a child's standard
// streams can never close it by accident.
int above_standard_streams(int fd) {
  if (fd < 0 || fd > 2) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  close(fd);
  return moved;
}

// How often a wait looks at its destination (and at the give-up check).
constexpr int kWaitSliceMs = 50;
// A destination that says it has room but takes nothing is asked again
// after this long, so such a wait never spins.
constexpr useconds_t kFullRetryPause = 10000;
// How often the end of a spooler's job is looked at: soon at first (a
// command that takes its input or exits does so within milliseconds), then
// less often.
constexpr useconds_t kSpoolerFirstCheckPause = 2000;
constexpr useconds_t kSpoolerLongestCheckPause = 50000;

useconds_t next_check_pause(useconds_t pause) {
  return std::min<useconds_t>(pause * 2, kSpoolerLongestCheckPause);
}
// A spooler stopped after a time-out gets this long to end on SIGTERM.
constexpr double kSpoolerStopGraceSeconds = 1.0;

double monotonic_seconds() {
  using Seconds = std::chrono::duration<double>;
  return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool is_fifo(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

std::string exit_text(int wait_status) {
  if (WIFEXITED(wait_status)) {
    return "the command ended with status " + std::to_string(WEXITSTATUS(wait_status));
  }
  if (WIFSIGNALED(wait_status)) {
    const int sig = WTERMSIG(wait_status);
    const char* name = strsignal(sig);
    return "the command was ended by signal " + std::to_string(sig) +
           (name != nullptr ? std::string(" (") + name + ")" : std::string());
  }
  return "the command ended abnormally";
}

bool starts_with(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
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

std::uint8_t bios_printer_status(int port_status) {
  std::uint8_t bios = 0;
  if (port_status & LP_PBUSY) bios |= 0x80;    // line reads 1 when not busy
  if (!(port_status & LP_PACK)) bios |= 0x40;  // acknowledge is active low
  if (port_status & LP_POUTPA) bios |= 0x20;
  if (port_status & LP_PSELECD) bios |= 0x10;
  if (!(port_status & LP_PERRORP)) bios |= 0x08;  // error is active low
  return bios;
}

std::string printer_destination_from_environment() {
  const char* value = std::getenv("VARNEL_PRINTER");
  return value ? std::string(value) : std::string();
}

double printer_timeout_from_environment() {
  const char* value = std::getenv("VARNEL_PRINTER_TIMEOUT");
  if (value == nullptr || *value == '\0') return kPrinterTimeoutSeconds;
  char* end = nullptr;
  const double seconds = std::strtod(value, &end);
  if (*end != '\0' || !std::isfinite(seconds) || seconds <= 0) return kPrinterTimeoutSeconds;
  return seconds;
}

Printer::Printer(std::string destination, SpoolerOutput output, double timeout_seconds)
    : destination_(std::move(destination)),
      spooler_output_(output),
      timeout_seconds_(timeout_seconds > 0 ? timeout_seconds : kPrinterTimeoutSeconds) {}

void Printer::fail_with(const std::string& reason) {
  if (destination_.empty()) {
    last_failure_ = job_path_ + ": " + reason + " (VARNEL_PRINTER is not set)";
  } else {
    last_failure_ = "VARNEL_PRINTER=" + destination_ + ": " + reason;
  }
}

std::string Printer::timeout_text() const {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g", timeout_seconds_);
  return std::string(seconds) + " seconds";
}

bool Printer::waiting_over(double since, std::string_view what_timed_out) {
  if (monotonic_seconds() - since >= timeout_seconds_) {
    fail_with(std::string(what_timed_out) + timeout_text());
    return true;
  }
  if (give_up_ && give_up_()) {
    fail_with("the wait for it was given up");
    return true;
  }
  return false;
}

bool Printer::wait_for_room(double since, bool& ready_but_full) {
  if (ready_but_full) usleep(kFullRetryPause);
  for (;;) {
    if (waiting_over(since)) return false;
    const double left = timeout_seconds_ - (monotonic_seconds() - since);
    const int slice_ms = static_cast<int>(std::min<double>(kWaitSliceMs, std::ceil(left * 1000.0)));
    pollfd out{fd_, POLLOUT, 0};
    const int ready = poll(&out, 1, std::max(slice_ms, 1));
    if (ready < 0 && errno == EINTR) continue;
    if (ready != 0) {
      // Room, an error or a hangup: the next write tells which.
      ready_but_full = true;
      return true;
    }
  }
}

LptResult Printer::write_waiting(std::string_view text, bool pipe_like) {
  std::optional<SigpipeGuard> no_sigpipe;
  if (pipe_like) no_sigpipe.emplace();
  LptResult result;
  std::size_t done = 0;
  double since = monotonic_seconds();
  bool ready_but_full = false;
  while (done < text.size()) {
    const ssize_t written = write(fd_, text.data() + done, text.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      since = monotonic_seconds();
      ready_but_full = false;
      continue;
    }
    const int error = written < 0 ? errno : 0;
    if (error == EINTR) continue;
    if (error == EAGAIN || error == EWOULDBLOCK) {
      if (wait_for_room(since, ready_but_full)) continue;
      result.status = kPrinterTimeOut;
      break;
    }
    if (error == EPIPE && no_sigpipe) no_sigpipe->take_back_signal();
    result.status = error != 0 ? status_of_write_errno(error) : kPrinterIoError;
    if (error == EPIPE) {
      fail_with(kind_ == Kind::kSpooler ? "the command stopped reading the printout"
                                        : "the reader stopped reading (Broken pipe)");
    } else {
      fail_with(error != 0 ? std::strerror(error) : "nothing could be written");
    }
    break;
  }
  result.sent = static_cast<int>(done);
  return result;
}

Printer::~Printer() { end_job(); }

LptResult Printer::send_to_printer(int printer_number, std::string_view text) {
  if (text.empty()) return {};
  if (kind_ != Kind::kNone && destination_.empty() && printer_number != job_printer_) end_job();
  if (kind_ == Kind::kNone) {
    const std::uint16_t open_status = open_job(printer_number);
    if (open_status != 0) return {0, open_status};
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
  if (result.status != 0) failure_reported_ = true;
  if (result.status & kPrinterTimeOut) send_timed_out_ = true;
  return result;
}

std::uint16_t Printer::open_job(int printer_number) {
  if (!destination_.empty() && destination_[0] == '|') {
    return start_spooler(destination_.substr(1));
  }
  std::string path = destination_;
  // Never blocks in the open: a device or a named pipe is opened without
  // waiting (writes then wait with a time-out).
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (path.empty()) {
    job_path_ = "printer " + std::to_string(printer_number);
    if (printer_number < 1) {
      fail_with("there is no such printer");
      return kPrinterTimeOut;
    }
    path = "/dev/lp" + std::to_string(printer_number - 1);
    job_path_ = path;
  } else if (!starts_with(path, "/dev/")) {
    // A plain file may be new; a device that is missing must never be
    // replaced by a file of its name.
    flags |= O_CREAT;
  }
  const int fd = open_waiting(path, flags);
  if (fd < 0) return errno == ENOSPC ? kPrinterOutOfPaper : kPrinterTimeOut;

  struct stat info {};
  int port_status = 0;
  const bool port =
      fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && ioctl(fd, LPGETSTATUS, &port_status) == 0;
  fd_ = fd;
  if (port) {
    kind_ = Kind::kPort;
  } else if (S_ISREG(info.st_mode)) {
    kind_ = Kind::kFile;
    file_end_ = info.st_size;
    reserved_end_ = info.st_size;
    gathering_ = file_size_unlimited();
  } else {
    kind_ = Kind::kStream;
  }
  // Only a pipe or a socket can raise SIGPIPE (a named pipe given as the path).
  pipe_like_ = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
  job_printer_ = printer_number;
  failure_reported_ = false;
  return 0;
}

int Printer::open_waiting(const std::string& path, int flags) {
  const double since = monotonic_seconds();
  for (;;) {
    const int fd = open(path.c_str(), flags, 0666);
    if (fd >= 0) return fd;
    const int error = errno;
    if (error == EINTR) continue;
    // A named pipe that nobody reads yet: its reader may still come.
    if (error == ENXIO && is_fifo(path)) {
      if (waiting_over(since)) {
        last_failure_ += " (no program reads the named pipe)";
        errno = error;
        return -1;
      }
      usleep(static_cast<useconds_t>(kWaitSliceMs) * 1000);
      continue;
    }
    fail_with(std::strerror(error));
    errno = error;
    return -1;
  }
}

std::uint16_t Printer::start_spooler(const std::string& command) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    fail_with(std::strerror(errno));
    return kPrinterIoError;
  }
  const int read_end = above_standard_streams(ends[0]);
  const int write_end = above_standard_streams(ends[1]);
  if (read_end < 0 || write_end < 0) {
    fail_with(std::strerror(errno));
    if (read_end >= 0) close(read_end);
    if (write_end >= 0) close(write_end);
    return kPrinterIoError;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, read_end, STDIN_FILENO);
  if (spooler_output_ == SpoolerOutput::kDiscard) {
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
  sigset_t none_blocked;
  sigemptyset(&none_blocked);
  posix_spawnattr_setsigmask(&attributes, &none_blocked);
  // A group of its own, so that a command stopped after a time-out is
  // stopped with everything it started.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::string shell = "sh", dash_c = "-c", script = command;
  char* argv[] = {shell.data(), dash_c.data(), script.data(), nullptr};
  pid_t pid = -1;
  const int spawn_error = posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(read_end);
  if (spawn_error != 0) {
    fail_with(std::strerror(spawn_error));
    close(write_end);
    return kPrinterIoError;
  }
  // The program's end of the pipe never blocks: a full pipe is waited on
  // with the time-out. The command's end stays as it was.
  fcntl(write_end, F_SETFL, fcntl(write_end, F_GETFL) | O_NONBLOCK);
  fd_ = write_end;
  spooler_ = pid;
  kind_ = Kind::kSpooler;
  pipe_like_ = true;
  job_printer_ = 1;
  failure_reported_ = false;
  return 0;
}

LptResult Printer::send_to_stream(std::string_view text) {
  // Nothing changes the state of a device or a pipe between two
  // characters, so one check per write stands for the check before each.
  return write_waiting(text, pipe_like_);
}

LptResult Printer::send_to_file(std::string_view text) {
  // Texts are gathered into blocks, but only into disk space already set
  // aside for them (fallocate), so a text reported as sent cannot fail
  // later for want of space. Where no space can be set aside the text is
  // written at once, and a failure counts the characters exactly.
  const off_t end = file_end_ + static_cast<off_t>(text.size());
  if (gathering_ && end > reserved_end_) {
    const off_t wanted =
        (end + static_cast<off_t>(kFileGatherBytes)) / kFileBlock * kFileBlock + kFileBlock;
    if (fallocate(fd_, FALLOC_FL_KEEP_SIZE, reserved_end_, wanted - reserved_end_) == 0) {
      reserved_end_ = wanted;
    } else if (errno == EOPNOTSUPP || errno == ENOSYS) {
      gathering_ = false;
    }
  }
  if (!gathering_ || end > reserved_end_ || text.size() >= kFileGatherBytes) {
    const std::uint16_t flushed = flush_file();
    if (flushed != 0) return {0, flushed};
    const LptResult result = write_waiting(text, false);
    file_end_ += result.sent;
    return result;
  }
  if (gathered_.size() + text.size() > kFileGatherBytes) {
    const std::uint16_t flushed = flush_file();
    if (flushed != 0) return {0, flushed};
  }
  gathered_ += text;
  file_end_ = end;
  return {static_cast<int>(text.size()), 0};
}

std::uint16_t Printer::flush_file() {
  if (gathered_.empty()) return 0;
  const LptResult result = write_waiting(gathered_, false);
  gathered_.clear();
  return result.status;
}

std::uint16_t Printer::port_status() {
  int port_status = 0;
  if (ioctl(fd_, LPGETSTATUS, &port_status) != 0) {
    fail_with(std::strerror(errno));
    return kPrinterIoError;
  }
  const std::uint16_t status = reported_printer_status(bios_printer_status(port_status));
  if (status & kPrinterErrorMask) {
    char text[64];
    std::snprintf(text, sizeof text, "the port reports status %02Xh", status);
    fail_with(text);
  }
  return status;
}

LptResult Printer::send_to_port(std::string_view text) {
  LptResult result;
  for (const char ch : text) {
    std::uint16_t status = port_status();
    if (status & kPrinterErrorMask) {
      result.status = status;
      return result;
    }
    const std::uint16_t write_error = write_waiting(std::string_view(&ch, 1), false).status;
    status = static_cast<std::uint16_t>(port_status() | write_error);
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
    status = end_spooler();
  } else {
    if (kind_ == Kind::kFile) status = flush_file();
    if (close(fd_) != 0 && errno != EINTR && status == 0) {
      status = status_of_write_errno(errno);
      fail_with(std::strerror(errno));
    }
  }
  fd_ = -1;
  kind_ = Kind::kNone;
  const bool already_reported = failure_reported_;
  failure_reported_ = false;
  send_timed_out_ = false;
  return already_reported ? 0 : status;
}

std::uint16_t Printer::end_spooler() {
  std::uint16_t status = 0;
  // A command that has already taken nothing for the time-out is not
  // waited for a second time.
  bool stop = send_timed_out_;
  // The command takes what is still in the pipe: a reader that has gone
  // left text unread; one that takes nothing for the time-out is stopped.
  double since = monotonic_seconds();
  int last_unread = -1;
  useconds_t pause = kSpoolerFirstCheckPause;
  while (!stop) {
    int unread = 0;
    if (ioctl(fd_, FIONREAD, &unread) != 0 || unread <= 0) break;
    pollfd writer{fd_, 0, 0};
    if (poll(&writer, 1, 0) == 1 && (writer.revents & POLLERR)) {
      status = kPrinterIoError;
      fail_with("the command did not read all of the printout");
      break;
    }
    if (unread != last_unread) {
      last_unread = unread;
      since = monotonic_seconds();
      pause = kSpoolerFirstCheckPause;
    }
    if (waiting_over(since)) {
      status = kPrinterTimeOut;
      stop = true;
      break;
    }
    usleep(pause);
    pause = next_check_pause(pause);
  }
  close(fd_);

  // Then it ends, within the time-out.
  since = monotonic_seconds();
  pause = kSpoolerFirstCheckPause;
  while (!stop) {
    int wait_status = 0;
    const pid_t waited = waitpid(spooler_, &wait_status, WNOHANG);
    if (waited == spooler_) {
      if (!(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0)) {
        status = kPrinterIoError;
        fail_with(exit_text(wait_status));
      }
      spooler_ = -1;
      return status;
    }
    if (waited < 0 && errno != EINTR) {  // nothing left to wait for
      spooler_ = -1;
      return status;
    }
    if (waiting_over(since, "the command did not end within ")) {
      status = kPrinterTimeOut;
      stop = true;
      break;
    }
    usleep(pause);
    pause = next_check_pause(pause);
  }

  // A command that takes no more of its job, or does not end, is stopped:
  // the job has been reported as failed.
  kill(-spooler_, SIGTERM);
  const double stopped = monotonic_seconds();
  int wait_status = 0;
  pid_t waited = 0;
  while ((waited = waitpid(spooler_, &wait_status, WNOHANG)) == 0 &&
         monotonic_seconds() - stopped < kSpoolerStopGraceSeconds) {
    usleep(kSpoolerFirstCheckPause);
  }
  if (waited == 0) {
    kill(-spooler_, SIGKILL);
    while (waitpid(spooler_, &wait_status, 0) < 0 && errno == EINTR) {
    }
  }
  spooler_ = -1;
  return status;
}

}  // namespace varnel
