#pragma once
// Holding back the signals that end the program (Ctrl-C's SIGINT, SIGTERM,
// SIGHUP) while a file is being replaced, so that the run can stop between
// two of its steps, take its temporary file away and only then end by the
// signal, as it would have without the hold.
//
// The hold is made before any thread starts, so every thread holds the
// signals; they wait as pending signals until the hold ends.

#include <signal.h>

namespace varnel {

class EndingSignalHold {
 public:
  EndingSignalHold();
  // Lets the held signals through: one that came meanwhile ends the program
  // now. Not after keep_until_exit.
  ~EndingSignalHold();
  EndingSignalHold(const EndingSignalHold&) = delete;
  EndingSignalHold& operator=(const EndingSignalHold&) = delete;

  // Whether one of the signals came (one the program was started ignoring,
  // as nohup or a background job does, stays ignored and does not count).
  bool arrived() const;

  // The work the hold protects is done and the program is about to end
  // with success: signals from now on are ignored until it exits, so a
  // program that put its file in place never reports that it died.
  void keep_until_exit() { released_ = true; }

 private:
  sigset_t held_{};
  sigset_t previous_{};
  bool released_ = false;
};

}  // namespace varnel
