/*
 * Runs the printer output against real destinations: plain files, named pipes, devices and shell
 * commands introduced by "|". A send opens the destination when the first non-empty text arrives
 * and returns the bytes taken with a status; ending the job finishes the output and returns a
 * status of its own, and the next send starts a new job. The tests hold that a failure already
 * told by a send is not told again by the end of the job, and that the last failure names the
 * destination and the reason. The closing tests cover the mapping of port lines to status bytes
 * and the environment settings.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/lp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Gives each test a new directory of its own, removed with its contents afterwards, so no output
// of one test can satisfy another.
class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/varnel-printer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // Reads in binary so that control bytes compare exactly. A file that cannot be opened reads as
  // an empty string, so comparing with non-empty text also proves that the file exists.
  static std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

TEST_F(PrinterTest, FileGetsTheBytesAppendedAcrossJobs) {
  const std::string out = path("printout.txt");
  // The temporary stream is closed at the end of this statement, so "old" is in the file before
  // the printer opens it.
  std::ofstream(out, std::ios::binary) << "old";
  Printer printer(out);

  // Line feed, carriage return, form feed and an escape sequence must all reach the file
  // unaltered.
  const std::string line = std::string("Sun  7:42\n\r") + '\x0c' + "\x1b@";
  const LptResult first = printer.send_to_printer(1, line);
  EXPECT_EQ(first.sent, static_cast<int>(line.size()));
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(printer.end_job(), 0);
  // A new job reopens the file and goes on at its end.
  EXPECT_EQ(printer.send_to_printer(1, "next").status, 0);
  EXPECT_EQ(printer.end_job(), 0);

  EXPECT_EQ(contents(out), "old" + line + "next");
}

TEST_F(PrinterTest, FileKeepsEveryTextInOrderWhateverItsSize) {
  // Short lines, lines that straddle the gathered blocks, and texts larger
  // than a block, with a job end in the middle.
  const std::string out = path("many.txt");
  Printer printer(out);
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    // Ordinary texts run from 1 to 190 bytes, for example 38 at i = 1, and every 500th has 9000.
    // The letter changes with i, so texts swapped or lost at a block boundary show up in the
    // comparison.
    const std::size_t length = i % 500 == 499 ? 9000 : static_cast<std::size_t>(1 + (i * 37) % 190);
    const std::string text(length, static_cast<char>('a' + i % 26));
    const LptResult result = printer.send_to_printer(1, text);
    ASSERT_EQ(result.status, 0) << i;
    ASSERT_EQ(result.sent, static_cast<int>(length)) << i;
    expected += text;
    if (i == 1500) {
      EXPECT_EQ(printer.end_job(), 0);
    }
  }
  EXPECT_EQ(printer.end_job(), 0);
  EXPECT_EQ(contents(out), expected);
}

// Runs in a child of the test: sends lines under a file size limit of 1000
// bytes and tells whether the counts came out exact.
bool lines_stop_exactly_at_the_limit(const std::string& out) {
  // Ignoring SIGXFSZ makes a write beyond the limit fail with an error; by default the signal
  // would end the process.
  signal(SIGXFSZ, SIG_IGN);
  // The limit holds for the whole process, and the hard limit is lowered with the soft one, which
  // is why this needs a child process.
  const rlimit limit{1000, 1000};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  Printer printer(out);
  const std::string line = std::string(29, 'z') + "\n\r";
  int total = 0;
  LptResult result;
  // Stops at the first failing send and keeps its result for the checks below.
  for (int i = 0; i < 100 && result.status == 0; ++i) {
    result = printer.send_to_printer(1, line);
    total += result.sent;
  }
  printer.end_job();
  // Each line has 31 bytes. 32 of them make 992, so the 33rd gets only 8 bytes in, which is 1000 %
  // 31, and the total comes to exactly 1000.
  return result.status == kPrinterIoError && result.sent == 1000 % 31 && total == 1000 &&
         fs::file_size(out) == 1000;
}

TEST_F(PrinterTest, FileThatFillsUpCountsExactlyWhatWent) {
  // A file size limit stands in for a full disk: the line that meets it is
  // cut where the kernel stopped, and sent says so.
  const std::string out = path("limited.txt");
  // EXPECT_EXIT runs the statement in a child process, so the lowered limit does not reach the
  // other tests. The boolean comes back as exit code 0 or 1.
  EXPECT_EXIT(std::_Exit(lines_stop_exactly_at_the_limit(out) ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
}

TEST_F(PrinterTest, MissingPlainFileIsCreated) {
  const std::string out = path("new.txt");
  Printer printer(out);
  EXPECT_EQ(printer.send_to_printer(1, "x").status, 0);
  printer.end_job();
  EXPECT_EQ(contents(out), "x");
}

// An empty text must have no side effect: no file is created and no command is started, and ending
// such a job reports success.
TEST_F(PrinterTest, EmptyTextOpensNothing) {
  const std::string out = path("never.txt");
  Printer file(out);
  const LptResult result = file.send_to_printer(1, "");
  EXPECT_EQ(result.sent, 0);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(file.end_job(), 0);
  EXPECT_FALSE(fs::exists(out));

  const std::string marker = path("spooler-ran");
  {
    // The inner scope destroys the printer before the marker is looked for, so a command started
    // by the destructor would be noticed too.
    Printer spooler("|touch '" + marker + "'");
    EXPECT_EQ(spooler.send_to_printer(1, "").status, 0);
    EXPECT_EQ(spooler.end_job(), 0);
  }
  EXPECT_FALSE(fs::exists(marker));
}

// Writes to /dev/full fail with "no space left on device", which is reported as out of paper with
// nothing sent.
TEST_F(PrinterTest, FullDeviceIsOutOfPaper) {
  Printer printer("/dev/full");
  const LptResult result = printer.send_to_printer(1, "Latitude 33:49 N\n\r");
  EXPECT_EQ(result.sent, 0);
  EXPECT_EQ(result.status, kPrinterOutOfPaper);
}

TEST_F(PrinterTest, DestinationThatCannotBeOpenedIsTimeOut) {
  struct OpenCase {
    std::string destination;
    const char* reason;
  };
  // One missing directory, one directory in place of a file, and one missing name under /dev. All
  // three give the same status, so only the reason text tells them apart.
  const OpenCase cases[] = {{path("no-such-dir/printout.txt"), "No such file or directory"},
                            {dir_.string(), "Is a directory"},
                            {"/dev/varnel-no-such-printer", "No such file or directory"}};
  for (const OpenCase& c : cases) {
    Printer printer(c.destination);
    const LptResult result = printer.send_to_printer(1, "text");
    EXPECT_EQ(result.sent, 0) << c.destination;
    EXPECT_EQ(result.status, kPrinterTimeOut) << c.destination;
    EXPECT_EQ(printer.last_failure(), "VARNEL_PRINTER=" + c.destination + ": " + c.reason);
  }
  // A missing device is never replaced by a plain file of its name.
  EXPECT_FALSE(fs::exists("/dev/varnel-no-such-printer"));
}

// Port numbers count from 1 and device names from 0, so port 8 is /dev/lp7. Zero and negative
// numbers have no device and give the same status as a device that cannot be opened.
TEST_F(PrinterTest, UnsetDestinationIsTheParallelPortOfTheNumber) {
  Printer printer("");
  // There is no eighth parallel port here, and no port 0 anywhere.
  ASSERT_FALSE(fs::exists("/dev/lp7"));
  EXPECT_EQ(printer.send_to_printer(8, "text").status, kPrinterTimeOut);
  EXPECT_EQ(printer.send_to_printer(0, "text").status, kPrinterTimeOut);
  EXPECT_EQ(printer.send_to_printer(-3, "text").status, kPrinterTimeOut);
  // Port 8 is sent to again so that the last failure checked below is that of /dev/lp7 and not
  // that of the refused numbers.
  EXPECT_EQ(printer.send_to_printer(8, "text").status, kPrinterTimeOut);
  EXPECT_EQ(printer.last_failure(),
            "/dev/lp7: No such file or directory (VARNEL_PRINTER is not set)");
}

TEST_F(PrinterTest, FailuresKeepTheDestinationAndTheReason) {
  {
    Printer printer("/dev/full");
    EXPECT_EQ(printer.send_to_printer(1, "text").status, kPrinterOutOfPaper);
    EXPECT_EQ(printer.last_failure(), "VARNEL_PRINTER=/dev/full: No space left on device");
  }
  {
    // The command reads everything before it fails, so the send succeeds and the exit status of 3
    // is known only when the job ends. Until a failure happens the reason is empty.
    Printer printer("|cat >/dev/null; exit 3");
    EXPECT_EQ(printer.last_failure(), "");
    EXPECT_EQ(printer.send_to_printer(1, "line\n\r").status, 0);
    EXPECT_EQ(printer.end_job(), kPrinterIoError);
    EXPECT_EQ(printer.last_failure(),
              "VARNEL_PRINTER=|cat >/dev/null; exit 3: the command ended with status 3");
  }
  {
    // The command leaves after 10 bytes while a megabyte is still being written, so here the
    // failure meets the send itself.
    Printer printer("|head -c 10 >/dev/null");
    EXPECT_EQ(printer.send_to_printer(1, std::string(1 << 20, 'x')).status, kPrinterIoError);
    EXPECT_EQ(printer.last_failure(),
              "VARNEL_PRINTER=|head -c 10 >/dev/null: the command stopped reading the printout");
  }
}

// --- destinations that stop taking text ---

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Long enough to be measured, short enough to keep the tests quick. The expected failure texts
// spell out "0.3 seconds", so they change with this value.
constexpr double kShortTimeout = 0.3;

// Opening a named pipe for writing normally blocks until somebody reads it. Here the send has to
// wait at least the time-out, then return with nothing sent.
TEST_F(PrinterTest, NamedPipeWithNoReaderTimesOutInsteadOfBlocking) {
  const std::string fifo = path("printer.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Printer printer(fifo, Printer::SpoolerOutput::kInherit, kShortTimeout);
  const auto start = std::chrono::steady_clock::now();
  const LptResult result = printer.send_to_printer(1, "JD 2448627\n\r");
  EXPECT_EQ(result.sent, 0);
  EXPECT_EQ(result.status, kPrinterTimeOut);
  EXPECT_GE(seconds_since(start), kShortTimeout);
  EXPECT_LT(seconds_since(start), 3.0);
  EXPECT_EQ(printer.last_failure(), "VARNEL_PRINTER=" + fifo +
                                        ": took nothing for 0.3 seconds (no program reads the "
                                        "named pipe)");
}

TEST_F(PrinterTest, NamedPipeWhoseReaderStopsReadingTimesOut) {
  const std::string fifo = path("printer.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opened without blocking because no writer exists yet. The descriptor stays open to the end of
  // the test, so the pipe has a reader and simply fills up.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // never reads
  ASSERT_GE(reader, 0);
  Printer printer(fifo, Printer::SpoolerOutput::kInherit, kShortTimeout);
  // A megabyte is more than a pipe holds by default, so the first part is taken and the rest has
  // to wait.
  const std::string text(1 << 20, 'z');
  const auto start = std::chrono::steady_clock::now();
  const LptResult result = printer.send_to_printer(1, text);
  EXPECT_EQ(result.status, kPrinterTimeOut);
  EXPECT_GT(result.sent, 0) << "the pipe took what it holds";
  EXPECT_LT(result.sent, static_cast<int>(text.size()));
  EXPECT_LT(seconds_since(start), 3.0);
  EXPECT_EQ(printer.end_job(), 0) << "reported once, by the send";
  close(reader);
}

// The size decides where the stall shows. A megabyte overfills the pipe and times out in the send,
// while 300 bytes fit, so the send succeeds and the end of the job does the waiting. A command
// that has read everything but keeps running is a separate case with its own reason.
TEST_F(PrinterTest, SpoolerThatStopsReadingTimesOutAndIsStopped) {
  struct StallCase {
    const char* what;
    std::string command;
    std::size_t size;
    bool send_times_out;  // else the end of the job does
    const char* reason;
  };
  const StallCase cases[] = {
      {"a range's worth into a command that never reads", "|sleep 20", 1 << 20, true,
       "took nothing for 0.3 seconds"},
      {"one date's lines into a command that never reads", "|sleep 20", 300, false,
       "took nothing for 0.3 seconds"},
      {"a command that reads everything and does not end", "|cat >/dev/null; sleep 20", 300, false,
       "the command did not end within 0.3 seconds"},
  };
  for (const StallCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto start = std::chrono::steady_clock::now();
    Printer printer(c.command, Printer::SpoolerOutput::kDiscard, kShortTimeout);
    const LptResult result = printer.send_to_printer(1, std::string(c.size, 'x'));
    // Timed separately from the start, so that the end of the job can be measured without the wait
    // already spent in the send.
    const auto ending = std::chrono::steady_clock::now();
    const std::uint16_t closed = printer.end_job();
    if (c.send_times_out) {
      EXPECT_LT(seconds_since(ending), kShortTimeout) << "the end waited a second time-out";
    }
    EXPECT_EQ(result.status, c.send_times_out ? kPrinterTimeOut : 0);
    // Just one of the two calls reports the time-out: once the send has done so, the end of the
    // job returns 0.
    EXPECT_EQ(closed, c.send_times_out ? 0 : kPrinterTimeOut);
    EXPECT_EQ(printer.last_failure(), "VARNEL_PRINTER=" + c.command + ": " + c.reason);
    // Neither the send nor the end waits for the command's 20 seconds.
    EXPECT_LT(seconds_since(start), 5.0);
  }
}

TEST_F(PrinterTest, SlowReaderThatKeepsTakingTextIsWaitedFor) {
  const std::string out = path("slow.txt");
  // Takes nothing for half a second, well inside the time-out, then all.
  Printer printer("|sleep 0.5; cat > '" + out + "'", Printer::SpoolerOutput::kDiscard, 3.0);
  // 256 KiB do not fit in a pipe of the default size, so the send really has to wait for the
  // reader and cannot finish by filling the buffer.
  const std::string text(1 << 18, 's');
  const LptResult result = printer.send_to_printer(1, text);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.sent, static_cast<int>(text.size()));
  EXPECT_EQ(printer.end_job(), 0);
  EXPECT_EQ(contents(out).size(), text.size());
}

// The time-out is 60 seconds, so returning within 5 shows that the check ended the wait. The
// status is the same as for a time-out; only the reason text tells that the wait was given up.
TEST_F(PrinterTest, GiveUpCheckEndsTheWaitAtOnce) {
  const std::string fifo = path("printer.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Printer printer(fifo, Printer::SpoolerOutput::kInherit, 60.0);
  int asked = 0;
  printer.set_give_up_check([&] { return ++asked == 3; });  // Esc on the third look
  const auto start = std::chrono::steady_clock::now();
  const LptResult result = printer.send_to_printer(1, "text");
  EXPECT_EQ(result.status, kPrinterTimeOut);
  // Exactly three calls: the check is asked repeatedly while waiting and not again once it has
  // said yes.
  EXPECT_EQ(asked, 3);
  EXPECT_LT(seconds_since(start), 5.0);
  EXPECT_EQ(printer.last_failure(), "VARNEL_PRINTER=" + fifo +
                                        ": the wait for it was given up (no program reads the "
                                        "named pipe)");
}

// The whole value has to be a finite number above zero, so "5s", "nan" and "inf" fall back to the
// default just as an empty or unset variable does. The accepted values, 0.5 and 2, are exact in
// binary, which lets them be compared with plain equality.
TEST(PrinterTimeout, EnvironmentShortensItOnlyWithAPositiveNumber) {
  struct TimeoutCase {
    const char* value;  // nullptr: unset
    double seconds;
  };
  const TimeoutCase cases[] = {{nullptr, kPrinterTimeoutSeconds},
                               {"0.5", 0.5},
                               {"2", 2.0},
                               {"", kPrinterTimeoutSeconds},
                               {"0", kPrinterTimeoutSeconds},
                               {"-1", kPrinterTimeoutSeconds},
                               {"5s", kPrinterTimeoutSeconds},
                               {"nan", kPrinterTimeoutSeconds},
                               {"inf", kPrinterTimeoutSeconds}};
  for (const TimeoutCase& c : cases) {
    if (c.value == nullptr) {
      unsetenv("VARNEL_PRINTER_TIMEOUT");
    } else {
      setenv("VARNEL_PRINTER_TIMEOUT", c.value, 1);
    }
    EXPECT_EQ(printer_timeout_from_environment(), c.seconds) << (c.value ? c.value : "unset");
  }
  // The environment belongs to the whole process, so the value of the last case must not stay
  // behind for later tests.
  unsetenv("VARNEL_PRINTER_TIMEOUT");
}

// The destination is a command line for the shell, but the printed text reaches the command only
// as its input. Command substitutions and semicolons in the text therefore have to arrive as plain
// characters, and the marker file they would create must not appear.
TEST_F(PrinterTest, SpoolerGetsTheTextAndNoShellSeesIt) {
  const std::string out = path("spooled.txt");
  const std::string marker = path("pwned");
  Printer printer("|cat > '" + out + "'");
  const std::string hostile = "$(touch " + marker + ") `touch " + marker + "`; touch " + marker;
  const std::string lines = "JD 2448627\n\r" + hostile + "\n\r";
  const LptResult result = printer.send_to_printer(1, lines);
  EXPECT_EQ(result.sent, static_cast<int>(lines.size()));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(printer.send_to_printer(1, "\x0c").status, 0);
  EXPECT_EQ(printer.end_job(), 0);
  EXPECT_EQ(contents(out), lines + "\x0c");
  EXPECT_FALSE(fs::exists(marker));
}

// The parent's SIGPIPE disposition stays the default and nothing is left
// pending: a dying spooler must show only as an ordinary status.
void expect_sigpipe_untouched() {
  struct sigaction current {};
  sigaction(SIGPIPE, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

TEST_F(PrinterTest, SpoolerThatNeverReadsIsIoError) {
  // More than a pipe holds: the send has to meet the closed input.
  Printer printer("|true");
  const std::string chunk(1 << 20, 'x');
  const LptResult result = printer.send_to_printer(1, chunk);
  EXPECT_EQ(result.status, kPrinterIoError);
  EXPECT_LT(result.sent, static_cast<int>(chunk.size()));
  // Later sends of the same job fail the same way; the close adds nothing.
  EXPECT_EQ(printer.send_to_printer(1, "\x0c").status, kPrinterIoError);
  // The sends have already told of the failure, so the end of the job returns 0.
  EXPECT_EQ(printer.end_job(), 0);
  expect_sigpipe_untouched();
}

TEST_F(PrinterTest, SmallTextToSpoolerThatExitsIsReportedOnce) {
  // Whether the line meets the closed input at the send or sits unread in
  // the pipe until the close, exactly one of the two reports the I/O error.
  const std::string commands[] = {"|exit 0", "|/nonexistent/varnel-spooler"};
  for (const std::string& command : commands) {
    // The second command does not exist, yet the shell that looks for it starts normally, so the
    // failure appears as an ended command and not as a failed open.
    Printer printer(command, Printer::SpoolerOutput::kDiscard);
    const LptResult sent = printer.send_to_printer(1, "01/05/92  JD 2448627\n\r");
    const std::uint16_t closed = printer.end_job();
    // Combining the two statuses accepts a report from either call. The next check is needed as
    // well, because two equal reports would combine to the same value.
    EXPECT_EQ(sent.status | closed, kPrinterIoError) << command;
    EXPECT_TRUE(sent.status == 0 || closed == 0) << command;
  }
  expect_sigpipe_untouched();
}

// The count is of bytes the pipe accepted, which can exceed the 100 that the command reads. It
// cannot be predicted exactly, so only its bounds are checked.
TEST_F(PrinterTest, SpoolerClosingHalfWayCountsWhatWent) {
  Printer printer("|head -c 100 >/dev/null");
  const std::string text(1 << 20, 'y');
  const LptResult result = printer.send_to_printer(1, text);
  EXPECT_EQ(result.status, kPrinterIoError);
  EXPECT_GE(result.sent, 100);
  EXPECT_LT(result.sent, static_cast<int>(text.size()));
  EXPECT_EQ(printer.end_job(), 0);
  expect_sigpipe_untouched();
}

// A failed job leaves nothing behind that blocks the next one: the second send succeeds again, and
// the new command's own exit status is reported at its end.
TEST_F(PrinterTest, SpoolerFailingAtTheCloseIsIoError) {
  Printer printer("|cat >/dev/null; exit 3");
  EXPECT_EQ(printer.send_to_printer(1, "line\n\r").status, 0);
  EXPECT_EQ(printer.end_job(), kPrinterIoError);
  // The next job starts a fresh spooler.
  EXPECT_EQ(printer.send_to_printer(1, "line\n\r").status, 0);
  EXPECT_EQ(printer.end_job(), kPrinterIoError);
}

// No job is ended explicitly. The files are read right after the scope closes, so the destructor
// has to write out what was gathered and wait for the command to finish.
TEST_F(PrinterTest, DestructorEndsTheJob) {
  const std::string spooled = path("at-exit-spooled.txt");
  const std::string file = path("at-exit.txt");
  {
    Printer spooler("|cat > '" + spooled + "'");
    Printer plain(file);
    EXPECT_EQ(spooler.send_to_printer(1, "last page\x0c").status, 0);
    EXPECT_EQ(plain.send_to_printer(1, "last page\x0c").status, 0);
  }
  EXPECT_EQ(contents(spooled), "last page\x0c");
  EXPECT_EQ(contents(file), "last page\x0c");
}

// One state of the port lines followed through both conversions: the BIOS byte, the reported
// value, and whether that value counts as an error.
struct PortCase {
  int port_lines;
  std::uint8_t bios;
  std::uint16_t reported;
  bool stops;
};

// The BIOS byte is the port lines with the acknowledge and error bits inverted and the low three
// bits cleared: idle is D8h, which gives 90h. Reporting then flips bit 6, giving D0h. With every
// line high, FFh becomes B0h and then F0h.
TEST(PrinterStatus, PortLinesMapToTheBiosByte) {
  const int idle = LP_PBUSY | LP_PACK | LP_PSELECD | LP_PERRORP;
  const PortCase cases[] = {
      // Ready, selected, between acknowledge pulses: reported 90h | 40h.
      {idle, 0x90, 0xD0, false},
      // Busy (the busy line reads 0) does not stop the output by itself.
      {LP_PACK | LP_PSELECD | LP_PERRORP, 0x10, 0x50, false},
      // Acknowledge pulse in progress: bit 6 reported clear.
      {LP_PBUSY | LP_PSELECD | LP_PERRORP, 0xD0, 0x90, false},
      // Out of paper, the printer also raising its error line.
      {LP_PBUSY | LP_PACK | LP_POUTPA | LP_PSELECD, 0xB8, 0xF8, true},
      // Switched off line: not selected, error.
      {LP_PBUSY | LP_PACK, 0x88, 0xC8, true},
      // No printer at all: every line floating high, error line included.
      {0xFF, 0xB0, 0xF0, true},
  };
  for (const PortCase& c : cases) {
    EXPECT_EQ(bios_printer_status(c.port_lines), c.bios) << std::hex << c.port_lines;
    EXPECT_EQ(reported_printer_status(c.bios), c.reported) << std::hex << c.port_lines;
    // The cases settle which bits stop the output. D0h passes, so bits 7, 6 and 4 do not; F0h
    // stops because of bit 5 and C8h because of bit 3.
    EXPECT_EQ((c.reported & kPrinterErrorMask) != 0, c.stops) << std::hex << c.port_lines;
  }
}

TEST(PrinterStatus, DestinationComesFromTheEnvironment) {
  const char* before = std::getenv("VARNEL_PRINTER");
  // Copied at once, because the pointer from getenv may no longer be valid after the setenv below.
  const std::string saved = before ? before : "";
  setenv("VARNEL_PRINTER", "|lp -d office", 1);
  EXPECT_EQ(printer_destination_from_environment(), "|lp -d office");
  unsetenv("VARNEL_PRINTER");
  EXPECT_EQ(printer_destination_from_environment(), "");
  // Puts back the value found at the start; if there was none, the variable stays unset.
  if (before) setenv("VARNEL_PRINTER", saved.c_str(), 1);
}

}  // namespace
}  // namespace varnel
