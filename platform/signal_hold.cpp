/*
 * Blocks the ending signals for the object's lifetime and polls them with sigpending; unless
 * released, the destructor restores the earlier mask, which delivers those still waiting.
 */
#include "platform/signal_hold.h"

#include <pthread.h>

namespace varnel {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

EndingSignalHold::EndingSignalHold() {
  sigemptyset(&held_);
  for (int signal : kEndingSignals) sigaddset(&held_, signal);
  pthread_sigmask(SIG_BLOCK, &held_, &previous_);
}

EndingSignalHold::~EndingSignalHold() {
  if (!released_) pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool EndingSignalHold::arrived() const {
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  for (int signal : kEndingSignals) {
    // A signal already blocked before the hold is skipped: restoring previous_ would not deliver
    // it.
    if (sigismember(&pending, signal) != 1 || sigismember(&previous_, signal) == 1) continue;
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) return true;
  }
  return false;
}

}  // namespace varnel
