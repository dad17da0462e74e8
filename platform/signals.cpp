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
  termios shell_modes;
  volatile std::sig_atomic_t active;   // full-screen mode is up
  volatile std::sig_atomic_t resumed;  // came back from Ctrl-Z: redraw whole
};
EmergencyRestore g_emergency;

constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                  SIGABRT, SIGFPE,  SIGBUS, SIGILL};
constexpr std::size_t kEndingCount = std::size(kEndingSignals);
struct sigaction g_previous_ending[kEndingCount];
bool g_ending_installed[kEndingCount];
struct sigaction g_previous_stop;
bool g_stop_installed;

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
  if (!g_emergency.active) return;
  g_emergency.active = 0;
  write_all(STDOUT_FILENO, g_emergency.bytes, g_emergency.length);
  ::tcsetattr(STDOUT_FILENO, TCSANOW, &g_emergency.shell_modes);
  // Keys typed for the program (or the rest of a key's sequence) must not
  // reach the shell.
  ::tcflush(STDIN_FILENO, TCIFLUSH);
}

// A signal that ends the program: give the terminal back, then let the
// signal do what it would have done without us (die, dump core, or the
// handler that was there before, such as a sanitizer's report).
void on_ending_signal(int sig, siginfo_t* info, void*) {
  const int saved_errno = errno;
  restore_from_handler();
  for (std::size_t i = 0; i < kEndingCount; ++i) {
    if (kEndingSignals[i] == sig) ::sigaction(sig, &g_previous_ending[i], nullptr);
  }
  const bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
  // A real fault happens again when this handler returns, now with the old
  // disposition and the true fault address; anything sent (kill, abort) is
  // sent again, to be delivered as soon as this handler returns.
  if (!(fault && info != nullptr && info->si_code > 0)) ::raise(sig);
  errno = saved_errno;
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
  const int saved_errno = errno;
  const bool was_active = g_emergency.active != 0;
  restore_from_handler();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(SIGTSTP, &default_action, nullptr);
  sigset_t stop_only;
  sigemptyset(&stop_only);
  sigaddset(&stop_only, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop_only, nullptr);
  ::raise(SIGTSTP);  // stops here until continued
  install_stop_handler();
  if (was_active) {
    g_emergency.active = 1;
    g_emergency.resumed = 1;
  }
  errno = saved_errno;
}

void restore_at_exit() { restore_from_handler(); }

void install_signal_handlers() {
  for (std::size_t i = 0; i < kEndingCount; ++i) {
    struct sigaction current {};
    ::sigaction(kEndingSignals[i], nullptr, &current);
    g_ending_installed[i] = false;
    // A signal the caller chose to ignore (nohup) stays ignored.
    if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_sigaction = on_ending_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    if (::sigaction(kEndingSignals[i], &action, &g_previous_ending[i]) == 0) {
      g_ending_installed[i] = true;
    }
  }
  struct sigaction current {};
  ::sigaction(SIGTSTP, nullptr, &current);
  g_stop_installed = false;
  if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_IGN) {
    g_previous_stop = current;
    install_stop_handler();
    g_stop_installed = true;
  }
}

void remove_signal_handlers() {
  for (std::size_t i = 0; i < kEndingCount; ++i) {
    if (g_ending_installed[i]) ::sigaction(kEndingSignals[i], &g_previous_ending[i], nullptr);
    g_ending_installed[i] = false;
  }
  if (g_stop_installed) ::sigaction(SIGTSTP, &g_previous_stop, nullptr);
  g_stop_installed = false;
}

}  // namespace

void save_shell_modes() { ::tcgetattr(STDOUT_FILENO, &g_emergency.shell_modes); }

void set_restore_bytes(std::string_view bytes) {
  g_emergency.length = std::min(bytes.size(), sizeof g_emergency.bytes);
  std::memcpy(g_emergency.bytes, bytes.data(), g_emergency.length);
}

void install_restore_signal_handlers() { install_signal_handlers(); }

void remove_restore_signal_handlers() { remove_signal_handlers(); }

void install_restore_at_exit() {
  static const bool installed = std::atexit(restore_at_exit) == 0;
  (void)installed;
}

void set_full_screen_active(bool active) {
  g_emergency.resumed = 0;
  g_emergency.active = active ? 1 : 0;
}

bool take_resumed_after_stop() {
  if (!g_emergency.resumed) return false;
  g_emergency.resumed = 0;
  return true;
}

}  // namespace varnel
