// Giving the terminal back from signal handlers and at exit.

#include "platform/signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace varnel {
namespace {


// What a signal handler needs to give the terminal back. A handler can reach
// nothing but process-wide data, so this is the one piece of it: filled in
// while the terminal starts, then only read (and the two flags written) by
// the handlers. Everything the handlers call is async-signal-safe.
struct EmergencyRestore {
  char bytes[512];
  std::size_t length;
  termios shellModes;
  volatile std::sig_atomic_t active;   // full-screen mode is up
  volatile std::sig_atomic_t resumed;  // came back from Ctrl-Z: redraw whole
};
EmergencyRestore gEmergency;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT,
                                  SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
constexpr std::size_t kEndingCount = std::size(kEndingSignals);
struct sigaction gPreviousEnding[kEndingCount];
bool gEndingInstalled[kEndingCount];
struct sigaction gPreviousStop;
bool gStopInstalled;

void write_all(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Leaves full-screen mode with plain writes and the saved terminal modes.
void restore_from_handler() {
  if (!gEmergency.active) return;
  gEmergency.active = 0;
  write_all(STDOUT_FILENO, gEmergency.bytes, gEmergency.length);
  ::tcsetattr(STDOUT_FILENO, TCSANOW, &gEmergency.shellModes);
  // Keys typed for the program (or the rest of a key's sequence) must not
  // reach the shell.
  ::tcflush(STDIN_FILENO, TCIFLUSH);
}

// A signal that ends the program: give the terminal back, then let the
// signal do what it would have done without us (die, dump core, or the
// handler that was there before, such as a sanitizer's report).
void on_ending_signal(int sig, siginfo_t* info, void*) {
  const int savedErrno = errno;
  restore_from_handler();
  for (std::size_t i = 0; i < kEndingCount; ++i) {
    if (kEndingSignals[i] == sig) ::sigaction(sig, &gPreviousEnding[i], nullptr);
  }
  const bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
  // A real fault happens again when this handler returns, now with the old
  // disposition and the true fault address; anything sent (kill, abort) is
  // sent again, to be delivered as soon as this handler returns.
  if (!(fault && info != nullptr && info->si_code > 0)) ::raise(sig);
  errno = savedErrno;
}

void on_stop_signal(int);

void install_stop_handler() {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read wakes up to redraw
  ::sigaction(SIGTSTP, &action, nullptr);
}

// Ctrl-Z: give the terminal back, stop, and on the way back ask the key
// loop to take it again and redraw everything.
void on_stop_signal(int) {
  const int savedErrno = errno;
  const bool wasActive = gEmergency.active != 0;
  restore_from_handler();
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  ::sigaction(SIGTSTP, &defaultAction, nullptr);
  sigset_t stopOnly;
  sigemptyset(&stopOnly);
  sigaddset(&stopOnly, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stopOnly, nullptr);
  ::raise(SIGTSTP);  // stops here until continued
  install_stop_handler();
  if (wasActive) {
    gEmergency.active = 1;
    gEmergency.resumed = 1;
  }
  errno = savedErrno;
}

void restore_at_exit() { restore_from_handler(); }

void install_signal_handlers() {
  for (std::size_t i = 0; i < kEndingCount; ++i) {
    struct sigaction current {};
    ::sigaction(kEndingSignals[i], nullptr, &current);
    gEndingInstalled[i] = false;
    // A signal the caller chose to ignore (nohup) stays ignored.
    if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_sigaction = on_ending_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    if (::sigaction(kEndingSignals[i], &action, &gPreviousEnding[i]) == 0) {
      gEndingInstalled[i] = true;
    }
  }
  struct sigaction current {};
  ::sigaction(SIGTSTP, nullptr, &current);
  gStopInstalled = false;
  if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_IGN) {
    gPreviousStop = current;
    install_stop_handler();
    gStopInstalled = true;
  }
}

void remove_signal_handlers() {
  for (std::size_t i = 0; i < kEndingCount; ++i) {
    if (gEndingInstalled[i]) ::sigaction(kEndingSignals[i], &gPreviousEnding[i], nullptr);
    gEndingInstalled[i] = false;
  }
  if (gStopInstalled) ::sigaction(SIGTSTP, &gPreviousStop, nullptr);
  gStopInstalled = false;
}

}  // namespace

void save_shell_modes() { ::tcgetattr(STDOUT_FILENO, &gEmergency.shellModes); }

void set_restore_bytes(std::string_view bytes) {
  gEmergency.length = std::min(bytes.size(), sizeof gEmergency.bytes);
  std::memcpy(gEmergency.bytes, bytes.data(), gEmergency.length);
}

void install_restore_signal_handlers() { install_signal_handlers(); }

void remove_restore_signal_handlers() { remove_signal_handlers(); }

void install_restore_at_exit() {
  static const bool installed = std::atexit(restore_at_exit) == 0;
  (void)installed;
}

void set_full_screen_active(bool active) {
  gEmergency.resumed = 0;
  gEmergency.active = active ? 1 : 0;
}

bool take_resumed_after_stop() {
  if (!gEmergency.resumed) return false;
  gEmergency.resumed = 0;
  return true;
}

}  // namespace varnel
