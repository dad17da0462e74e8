// The exports of --output under Ctrl-C, SIGTERM and SIGHUP, end to end
// with the real program (a copy in a temporary folder):
//   - a FIFO with no reader: the program waits in its open, and each signal
//     ends it there;
//   - a FIFO whose reader stops reading: the program waits in a write, and
//     each signal ends it there;
//   - a file being replaced, a signal sent at the moments that matter (its
//     temporary file made, that file closed just before the rename, the
//     rename done): every run either ends with status 0 and the new file in
//     place or dies by the signal with the old file kept, never the new file
//     with a death, and no temporary file is ever left.
// Every moment is waited for (the program seen asleep in that system call,
// the folder's change seen through inotify), never guessed with a sleep.
//
//   output_signals <varnel-binary>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How long anything expected may take on a loaded machine.
constexpr auto kPatience = std::chrono::seconds(60);
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
const std::vector<std::string> kSite = {"--lat", "51.48", "--lon", "0", "--tz", "+01:00"};

int failures = 0;
std::string program;  // the copy of the program under test
std::string dir;      // the test's folder, ending in "/"

void fail(const std::string& what) {
  ++failures;
  std::fprintf(stderr, "FAIL: %s\n", what.c_str());
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts the program with args, as a shell would start it in the
// foreground: no signal blocked or ignored; its messages go to dir/err.
pid_t start(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(number, SIG_DFL);
  const int null = open("/dev/null", O_RDWR);
  const int err = open((dir + "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(null, 0);
  dup2(null, 1);
  dup2(err, 2);
  std::vector<char*> argv = {program.data()};
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// Waits for pid to end; false (and the process killed) when it does not.
bool wait_end(pid_t pid, int& status) {
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    const pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid) return true;
    if (got < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return false;
}

std::string describe(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("death by ") + strsignal(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// Whether pid runs the program and sleeps in the system call `call` in a
// kernel function whose name holds one of `waiting_in`; each is looked at
// where /proc shows it (/proc/PID/syscall, /proc/PID/wchan).
bool asleep_in(pid_t pid, long call, std::initializer_list<const char*> waiting_in) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::error_code error;
  if (fs::read_symlink(proc + "/exe", error) != fs::canonical(program)) return false;
  const std::string calls = read_file(proc + "/syscall");
  const bool call_shown = !calls.empty() && calls.front() >= '0' && calls.front() <= '9';
  if (call_shown && std::strtol(calls.c_str(), nullptr, 10) != call) return false;
  const std::string function = read_file(proc + "/wchan");
  const bool function_shown = !function.empty() && function != "0";
  if (!function_shown && !call_shown) {
    // Neither is shown: asleep at all ("S" after the name in /proc/PID/stat).
    const std::string stat = read_file(proc + "/stat");
    const std::size_t name_end = stat.rfind(')');
    return name_end != std::string::npos && stat.compare(name_end, 4, ") S ") == 0;
  }
  if (!function_shown) return true;
  for (const char* word : waiting_in) {
    if (function.find(word) != std::string::npos) return true;
  }
  return false;
}

bool wait_asleep(pid_t pid, long call, std::initializer_list<const char*> waiting_in) {
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    if (asleep_in(pid, call, waiting_in)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

std::vector<std::string> with_site(std::vector<std::string> args) {
  args.insert(args.end(), kSite.begin(), kSite.end());
  return args;
}

std::vector<std::string> leftovers(const std::string& name) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("." + name + ".", 0) == 0) found.push_back(file);
  }
  return found;
}

// A signal ends the wait for a FIFO's reader and a write that its reader
// no longer takes.
void fifo_waits() {
  const std::string fifo = dir + "pipe";
  if (mkfifo(fifo.c_str(), 0600) != 0) return fail("mkfifo: " + std::string(strerror(errno)));
  for (const int signal : kSignals) {
    const std::string name = strsignal(signal);
    int status = 0;
    pid_t pid = start(with_site({"--date", "2027-03-14", "--output", fifo}));
    if (!wait_asleep(pid, SYS_openat, {"partner", "fifo"})) {
      fail(name + ": the program was never seen waiting for the FIFO's reader");
    }
    kill(pid, signal);
    if (!wait_end(pid, status)) {
      fail(name + " did not end the wait for a FIFO's reader");
    } else if (!WIFSIGNALED(status) || WTERMSIG(status) != signal) {
      fail(name + " while waiting for a reader: " + describe(status));
    }

    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    pid = start(with_site({"--from", "1800-01-01", "--to", "2200-12-31", "--output", fifo}));
    pollfd wanted{reader, POLLIN, 0};
    char some[512];
    if (poll(&wanted, 1, static_cast<int>(kPatience / std::chrono::milliseconds(1))) != 1 ||
        read(reader, some, sizeof some) <= 0) {
      fail(name + ": nothing came through the FIFO");
    }
    // The reader stops here; the pipe fills and the program waits in write.
    if (!wait_asleep(pid, SYS_write, {"pipe"})) {
      fail(name + ": the program was never seen waiting to write");
    }
    kill(pid, signal);
    if (!wait_end(pid, status)) {
      fail(name + " did not end a write that the reader no longer takes");
    } else if (!WIFSIGNALED(status) || WTERMSIG(status) != signal) {
      fail(name + " while waiting to write: " + describe(status));
    }
    close(reader);
  }
  struct stat info {};
  if (lstat(fifo.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode)) fail("the FIFO was replaced");
  fs::remove(fifo);
}

enum class Moment { kTemporaryMade, kTemporaryClosed, kRenamed };

// Waits on the folder's events for the moment of the replacement of out.
bool wait_for_moment(int watch, Moment moment, const std::string& out) {
  const std::string temporary = "." + out + ".";
  const auto deadline = Clock::now() + kPatience;
  alignas(inotify_event) char buffer[8192];
  while (Clock::now() < deadline) {
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, 100) != 1) continue;
    const ssize_t got = read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      const std::string name = event->len > 0 ? event->name : "";
      const bool is_temporary = name.rfind(temporary, 0) == 0;
      if ((moment == Moment::kTemporaryMade && (event->mask & IN_CREATE) && is_temporary) ||
          (moment == Moment::kTemporaryClosed && (event->mask & IN_CLOSE_WRITE) && is_temporary) ||
          (moment == Moment::kRenamed && (event->mask & IN_MOVED_TO) && name == out)) {
        return true;
      }
    }
  }
  return false;
}

// A signal at each moment of a replacement, many times over.
void replacement_moments() {
  const std::vector<std::string> range = {"--from",     "2027-03-01", "--to",
                                          "2027-03-31", "--format",   "json"};
  const std::string expected_path = dir + "expected.json";
  int status = 0;
  if (!wait_end(start(with_site([&] {
                  auto args = range;
                  args.insert(args.end(), {"--output", expected_path});
                  return args;
                }())),
                status) ||
      status != 0) {
    return fail("the export to compare with failed: " + describe(status));
  }
  const std::string expected = read_file(expected_path);
  const std::string out = "out.json";
  const std::string out_path = dir + out;
  constexpr int kRunsPerMoment = 60;
  const struct {
    Moment moment;
    const char* name;
  } moments[] = {{Moment::kTemporaryMade, "the temporary file made"},
                 {Moment::kTemporaryClosed, "the temporary file closed"},
                 {Moment::kRenamed, "the rename done"}};
  for (const auto& m : moments) {
    int completed = 0;
    int abandoned = 0;
    for (int run = 0; run < kRunsPerMoment; ++run) {
      const int signal = kSignals[run % 3];
      const std::string what =
          std::string(strsignal(signal)) + " at " + m.name + ", run " + std::to_string(run) + ": ";
      std::ofstream(out_path, std::ios::binary | std::ios::trunc) << "old\n";
      const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      inotify_add_watch(watch, dir.c_str(), IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO);
      auto args = range;
      args.insert(args.end(), {"--output", out_path});
      const pid_t pid = start(with_site(args));
      const bool seen = wait_for_moment(watch, m.moment, out);
      kill(pid, signal);
      close(watch);
      if (!wait_end(pid, status)) {
        fail(what + "the program did not end");
        continue;
      }
      const std::string now = read_file(out_path);
      if (!seen) {
        fail(what + "the moment never came (" + describe(status) + ")");
      } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && now == expected) {
        ++completed;
      } else if (WIFSIGNALED(status) && WTERMSIG(status) == signal && now == "old\n" &&
                 m.moment != Moment::kRenamed) {
        ++abandoned;
      } else {
        fail(what + describe(status) + " with the file holding " +
             (now == expected  ? "the new export"
              : now == "old\n" ? "the old text"
                               : "other bytes") +
             "; " + read_file(dir + "err"));
      }
      for (const std::string& left : leftovers(out)) fail(what + "left " + left);
    }
    std::printf("%s: %d runs completed, %d abandoned\n", m.name, completed, abandoned);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: output_signals <varnel-binary>\n");
    return 2;
  }
  std::string pattern = (fs::temp_directory_path() / "varnel-signals-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 2;
  dir = pattern + "/";
  program = dir + "varnel";
  fs::copy_file(argv[1], program);
  fs::permissions(program, fs::perms::owner_all);
  fifo_waits();
  replacement_moments();
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
  if (failures == 0) std::printf("all checks passed\n");
  return failures == 0 ? 0 : 1;
}
