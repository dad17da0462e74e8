#pragma once
// Printer output with the PC printer status byte.
//
// send_to_printer hands a text to printer n and reports how many characters went
// out and, when it stopped early, the status byte that stopped it: the BIOS
// printer status with bit 6 (acknowledge) inverted, stopping on any of the
// bits of kPrinterErrorMask.
//
// Where the text goes is the printer destination, a setting read once by
// the program (VARNEL_PRINTER) and handed to the Printer:
//   - empty: printer n is the parallel port /dev/lp(n-1);
//   - a path: a printer device (/dev/usb/lp0, /dev/lp0), a character device
//     or a plain file, written in append mode (a missing plain file outside
//     /dev is created);
//   - "|command": the printout is piped to the standard input of
//     /bin/sh -c command (for example "|lp"); the text itself only ever goes
//     down the pipe.
// A destination stays open for one job: from the first character sent until
// end_job(), which the printout calls when a run's printout ends, or until
// the Printer is destroyed. A plain file gathers its texts into blocks of
// 4 KB, written as each block fills and at the end of the job; a text is
// only gathered into disk space set aside for it beforehand, so a text
// reported as sent cannot fail later for want of space.
//
// Status of a parallel port (LPGETSTATUS works): the port's status lines
// mapped to the BIOS byte, checked before and after each character. Status
// of anything else: cannot open -> 01h (time-out), no space left -> 20h (out
// of paper), any other write failure, or a spooler that has closed its
// input or exits unsuccessfully -> 08h (I/O error). A broken pipe never
// raises SIGPIPE.
//
// Nothing blocks for ever: devices and named pipes are opened without
// waiting (a named pipe with no reader is tried again until the time-out),
// and a destination that takes no character for the time-out (about ten
// seconds, as a parallel port times out) stops the send with 01h
// (time-out). A spooler that has not taken the whole job or has not ended
// within the time-out at the end of the job is stopped and reported as a
// time-out too. While it waits the Printer asks its give-up check (Esc on
// the screen) and stops the wait when that says so, with 01h as well.
//
// Each failure leaves its reason: the destination and what the system said
// ("VARNEL_PRINTER=/nonexistent/x.prn: No such file or directory"), for the
// modes that can show more than the status.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace varnel {

inline constexpr std::uint16_t kPrinterTimeOut = 0x01;
inline constexpr std::uint16_t kPrinterIoError = 0x08;
inline constexpr std::uint16_t kPrinterOutOfPaper = 0x20;
inline constexpr std::uint16_t kPrinterErrorMask = 0x2B;

// How long a destination may take no character before the send stops.
inline constexpr double kPrinterTimeoutSeconds = 10.0;

struct LptResult {
  int sent = 0;              // characters handed to the printer
  std::uint16_t status = 0;  // 0 when the whole text went out
};

// What the printouts send through; Printer is the real one, tests fake it.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual LptResult send_to_printer(int printer_number, std::string_view text) = 0;
  // Ends the current job (closes the device or file, closes the spooler's
  // input and waits for it). Returns 0, or the status of a failure that
  // only shows at the close and has not been reported by a send of the job.
  virtual std::uint16_t end_job() = 0;
  // Why the last send or end of job failed, naming the destination; "" when
  // nothing failed or the port cannot tell.
  virtual std::string last_failure() const { return {}; }
};

// The BIOS status byte for the status lines of a parallel port as the
// kernel reports them (LPGETSTATUS): not busy, acknowledge, paper out,
// selected and error each land on the BIOS bit of the same meaning.
std::uint8_t bios_printer_status(int port_status);
// The status as send_to_printer reports it: bit 6 inverted.
inline std::uint16_t reported_printer_status(std::uint8_t bios_status) {
  return static_cast<std::uint16_t>(bios_status ^ 0x40);
}

// The destination named by the environment (VARNEL_PRINTER), "" when unset.
std::string printer_destination_from_environment();
// The time-out in seconds: VARNEL_PRINTER_TIMEOUT when it holds a positive
// number (tests shorten the wait with it), else kPrinterTimeoutSeconds.
double printer_timeout_from_environment();

class Printer final : public PrinterPort {
 public:
  // What a spooler command's own output does: go where the program's goes
  // (fine without a screen), or to /dev/null (while the full screen is up,
  // so a spooler's messages cannot scribble over it).
  enum class SpoolerOutput { kInherit, kDiscard };

  explicit Printer(std::string destination, SpoolerOutput output = SpoolerOutput::kInherit,
                   double timeout_seconds = kPrinterTimeoutSeconds);
  ~Printer() override;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  LptResult send_to_printer(int printer_number, std::string_view text) override;
  std::uint16_t end_job() override;
  std::string last_failure() const override { return last_failure_; }

  // Asked about every 50 ms while the Printer waits for its destination;
  // true stops the wait (reported as a time-out).
  void set_give_up_check(std::function<bool()> give_up) { give_up_ = std::move(give_up); }

  // Applies to the next spooler started.
  void set_spooler_output(SpoolerOutput output) { spooler_output_ = output; }
  const std::string& destination() const { return destination_; }

 private:
  enum class Kind { kNone, kPort, kFile, kStream, kSpooler };

  std::uint16_t open_job(int printer_number);
  int open_waiting(const std::string& path, int flags);
  // Writes the whole text, waiting for room while the destination takes
  // characters; sent is what it took.
  LptResult write_waiting(std::string_view text, bool pipe_like);
  // Waits for room to write; false when the time-out since `since` has
  // passed or the give-up check said so (the reason is kept).
  bool wait_for_room(double since, bool& ready_but_full);
  bool waiting_over(double since, std::string_view what_timed_out = "took nothing for ");
  std::uint16_t end_spooler();
  void fail_with(const std::string& reason);
  std::string timeout_text() const;
  std::uint16_t start_spooler(const std::string& command);
  LptResult send_to_port(std::string_view text);
  LptResult send_to_stream(std::string_view text);
  LptResult send_to_file(std::string_view text);
  std::uint16_t flush_file();
  std::uint16_t port_status();

  std::string destination_;
  SpoolerOutput spooler_output_;
  double timeout_seconds_;
  std::function<bool()> give_up_;
  std::string last_failure_;
  std::string job_path_;  // the path opened for the job, for its reasons
  Kind kind_ = Kind::kNone;
  int fd_ = -1;
  int job_printer_ = 0;
  pid_t spooler_ = -1;
  bool pipe_like_ = false;  // writes can meet a closed reader
  // A plain file: texts gathered but not yet written, the file's end with
  // them, and the end of the disk space set aside for it.
  std::string gathered_;
  off_t file_end_ = 0;
  off_t reserved_end_ = 0;
  bool gathering_ = false;
  bool failure_reported_ = false;
  bool send_timed_out_ = false;  // a send of the job met the time-out
};

}  // namespace varnel
