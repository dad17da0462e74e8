/*
 * Exercises the printout from single formatted lines up to whole runs with page breaks, failures
 * and run ends. PrintoutBench plays the driver: start_run sets the modes and clears the header
 * flag, then run_dates calls print_day per date until the count is reached or print_mode becomes
 * kNoPrintout. Text goes through a PrinterLink, which pairs a port with an error report; FakePort
 * injects failures, while the file tests use a real Printer and compare its output with fixtures.
 * The page count in PrintState outlives a run, so the order of runs affects where pages break.
 */
#include "present/printout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/sample_results.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Records every send; the sends picked by fail_when fail with fail_status.
class FakePort : public PrinterPort {
 public:
  LptResult send_to_printer(int printer_number, std::string_view text) override {
    printer_numbers.push_back(printer_number);
    sends.emplace_back(text);
    // The text has already been recorded, so size() - 1 is its zero-based index. A failed send
    // therefore appears in sends and failed but not in bytes, which lets a test tell what was
    // attempted from what got through.
    if (fail_when && fail_when(static_cast<int>(sends.size()) - 1, text)) {
      failed.emplace_back(text);
      return {0, fail_status};
    }
    bytes += text;
    return {static_cast<int>(text.size()), 0};
  }
  // The call is counted even when close_status reports a failure, so jobs_ended shows that a close
  // was attempted, not that it succeeded.
  std::uint16_t end_job() override {
    ++jobs_ended;
    return close_status;
  }

  // An empty function means that every send succeeds; tests assign {} to bring the printer back.
  std::function<bool(int index, std::string_view text)> fail_when;
  std::uint16_t fail_status = kPrinterOutOfPaper;
  std::uint16_t close_status = 0;
  std::vector<int> printer_numbers;
  std::vector<std::string> sends;
  std::vector<std::string> failed;
  std::string bytes;  // what went out
  int jobs_ended = 0;
};

class RecordingReport : public PrinterErrorReport {
 public:
  PrinterErrorAction report(std::uint16_t status) override {
    statuses.push_back(status);
    // The answer is fixed by the test instead of being derived from the status or the printer_only
    // flag, so a test can ask for the end of the program independently of OutputState.
    return action;
  }
  PrinterErrorAction action = PrinterErrorAction::kGoOn;
  std::vector<std::uint16_t> statuses;
};

std::function<bool(int, std::string_view)> fail_text_starting(std::string prefix) {
  // The prefix is moved into the closure, so the predicate stays valid after this function
  // returns. A text shorter than the prefix simply compares unequal.
  return [prefix = std::move(prefix)](int, std::string_view text) {
    return text.substr(0, prefix.size()) == prefix;
  };
}

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The index-th date from 1992 January 1 (index 0) to February 29 (59).
DateFields date_of_1992(int index) {
  DateFields date;
  const int month = index < 31 ? 1 : 2;
  // Index 30 is January 31 and index 31 becomes 31 - 30 = February 1. There is no range check:
  // index 60 would give February 30.
  const int day = index < 31 ? index + 1 : index - 30;
  date.month = month;
  date.day = day;
  date.year = 1992;
  date.month_text = two_digits(month);
  date.day_text = two_digits(day);
  date.year_text = "1992";
  // The day number advances with the index, so index 4, January 5, has 2448623 + 4 = 2448627.
  date.current_jd = 2448623 + index;
  return date;
}

// The program's printout state and one run after another, as the driver
// runs them: reset_run, then print_day for each date while print_mode holds.
struct PrintoutBench {
  OutputState output;
  PrintState page;
  DayTexts texts = samples::synthetic_texts();
  DateFields date;
  SiteConfig site = samples::atlanta();

  void start_run(OutputMode print_mode, bool range) {
    output.print_mode = print_mode;
    output.range_mode = range;
    // Only the header flag is cleared. page_count is left alone on purpose here, as the tests of
    // consecutive runs rely on the count carrying over.
    page.header_printed = false;
  }
  // Returns the outcome of the last print_day called.
  PrintOutcome run_dates(PrinterLink& link, int first, int count,
                         const std::function<void(int, DayTexts&)>& adjust = {}) {
    PrintOutcome last;
    // print_day signals an abandoned run by setting print_mode to kNoPrintout, which stops the
    // loop before the next date. If no date is printed at all, the default outcome is returned.
    for (int i = first; i < first + count && output.print_mode != kNoPrintout; ++i) {
      date = date_of_1992(i);
      // The texts are rebuilt for each date so that a change made by adjust affects that date
      // alone.
      texts = samples::synthetic_texts();
      if (adjust) adjust(i, texts);
      last = print_day({output, page, texts, date, site}, link);
    }
    return last;
  }
};

std::string file_contents(const fs::path& file) {
  // Binary mode keeps line feeds, carriage returns and form feeds exactly as written. A file that
  // can't be opened reads as an empty string, so a missing output shows up as a mismatch with a
  // non-empty fixture.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string fixture(const std::string& name) {
  return file_contents(fs::path(VARNEL_FIXTURES) / name);
}

class PrintoutFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in its argument with the name it created, so this must be a
    // writable array and not a pointer to a literal.
    char pattern[] = "/tmp/varnel-printout-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PrintoutFileTest, ShortPrintoutOfSixtyDatesFillsPagesOfFiftyOneAndNine) {
  const fs::path out = dir_ / "short.txt";
  Printer printer(out.string());
  RecordingReport report;
  PrinterLink link{printer, report};
  PrintoutBench bench;
  bench.start_run(kShortPrintout, true);
  EXPECT_EQ(bench.run_dates(link, 0, 60).status, 0);
  EXPECT_EQ(end_print_run(link).status, 0);
  EXPECT_TRUE(report.statuses.empty());
  EXPECT_EQ(file_contents(out), fixture("printout_short_60.txt"));
  // The 51st date breaks the page and leaves the count at 1, because it counts towards the next
  // page; the nine dates after it bring the count to 10.
  EXPECT_EQ(bench.page.page_count, 10);
}

TEST_F(PrintoutFileTest, LongRangeOfTwentyFiveDatesFillsPagesOfElevenTenAndFour) {
  const fs::path out = dir_ / "long.txt";
  Printer printer(out.string());
  RecordingReport report;
  PrinterLink link{printer, report};
  PrintoutBench bench;
  bench.start_run(kLongPrintout, true);
  // The third date has no sunrise: its hyphens keep the later columns in place.
  bench.run_dates(link, 0, 25, [](int i, DayTexts& t) {
    // Both texts become five hyphens, the full width of the fields, since an empty text would pull
    // the later columns to the left.
    if (i == 2) t.sunrise = t.sunrise_azimuth_text = "-----";
  });
  EXPECT_EQ(end_print_run(link).status, 0);
  EXPECT_TRUE(report.statuses.empty());
  EXPECT_EQ(file_contents(out), fixture("printout_long_25_range.txt"));
  // The date that breaks a page counts as the first of the next.
  EXPECT_EQ(bench.page.page_count, 5);
}

TEST_F(PrintoutFileTest, SwitchPPrintsOneLongBlockAndAFormFeed) {
  const fs::path out = dir_ / "switch-p.txt";
  Printer printer(out.string());
  RecordingReport report;
  PrinterLink link{printer, report};
  PrintoutBench bench;
  bench.output.printer_only = true;
  bench.start_run(kLongPrintout, false);
  bench.run_dates(link, 4, 1);
  // This end sends just the form feed, whereas end_print_run follows it with a printer reset, so
  // the two are not interchangeable when matching a fixture.
  EXPECT_EQ(end_print_only(link).status, 0);
  EXPECT_TRUE(report.statuses.empty());
  EXPECT_EQ(file_contents(out), fixture("printout_long_switch_p.txt"));
}

struct FieldAt {
  int column;
  std::string text;
};

void expect_fields(const std::string& line, const std::vector<FieldAt>& fields) {
  for (const FieldAt& f : fields) {
    // Columns count from 1 and substr from 0, hence the subtraction. A line that ends before the
    // position preceding the column makes substr throw, so the test fails there too.
    EXPECT_EQ(line.substr(static_cast<std::size_t>(f.column - 1), f.text.size()), f.text)
        << "column " << f.column << " of [" << line << "]";
  }
}

TEST(PrintoutLines, FieldsStandInTheirColumns) {
  // Every field distinct, so a swapped or shifted one shows.
  DayTexts t;
  t.sun_ra_text = "SR:RA";
  t.sun_dec_text = "SDEC.1";
  t.sunrise = "S:RIS";
  t.morning_twilight_text = "T:MOR";
  t.sunrise_azimuth_text = "SRAZI";
  t.sunset = "S:SET";
  t.evening_twilight_text = "T:EVE";
  t.sunset_azimuth_text = "SSAZI";
  t.darkness_hours_text = "DARK";
  t.equation_of_time_text = " EQN";
  t.moon_ra_text = "MR:RA";
  t.moon_dec_text = "MDEC.2";
  t.moonrise = "M:RIS";
  t.moonrise_azimuth_text = "MRAZI";
  t.moonset = "M:SET";
  t.moonset_azimuth_text = "MSAZI";
  t.moon_age_text = "AGE.";
  t.moon_phase_text = "Phase Name 15ch";
  t.colongitude_text = "COL";
  const DateFields date = date_of_1992(4);

  const std::string sun = long_sun_line(t);
  expect_fields(sun, {{1, "Sun     "},
                      {9, t.sun_ra_text},
                      {16, t.sun_dec_text},
                      {24, t.sunrise},
                      {31, t.morning_twilight_text},
                      {38, t.sunrise_azimuth_text},
                      {45, t.sunset},
                      {52, t.evening_twilight_text},
                      {60, t.sunset_azimuth_text},
                      {68, t.darkness_hours_text},
                      {73, t.equation_of_time_text}});
  // The size check catches trailing characters that the field checks can't see: the last field
  // starts at column 73 and is 4 wide, so the line ends at 76.
  EXPECT_EQ(sun.size(), 76u);

  const std::string moon = long_moon_line(t);
  // The moon has no twilight times, so the places the sun line uses for them must be blank:
  // columns 29 to 37 and 50 to 59. This keeps the azimuths of both lines aligned.
  expect_fields(moon, {{9, t.moon_ra_text},
                       {16, t.moon_dec_text},
                       {24, t.moonrise},
                       {29, std::string(9, ' ')},
                       {38, t.moonrise_azimuth_text},
                       {45, t.moonset},
                       {50, std::string(10, ' ')},
                       {60, t.moonset_azimuth_text}});
  EXPECT_EQ(moon.size(), 64u);

  EXPECT_EQ(long_age_line(t), "        Age AGE. days   Colong COL  Phase Name 15ch");
  EXPECT_EQ(long_jd_line(date), "01/05/92   JD 2448627");

  const std::string line = short_line(date, t);
  expect_fields(line, {{1, "01/05/92"},
                       {10, t.sun_ra_text},
                       {16, t.sun_dec_text},
                       {23, t.sunset},
                       {29, t.evening_twilight_text},
                       {35, t.moon_ra_text},
                       {41, t.moon_dec_text},
                       {48, t.moon_age_text},
                       {53, t.moon_phase_text},
                       {69, t.moonrise},
                       {75, t.moonset}});
  EXPECT_EQ(line.size(), 79u);
}

TEST(PrintoutLines, DateTextTakesTheLastTwoDigitsOfTheYear) {
  DateFields date = date_of_1992(0);
  date.month_text = "12";
  date.day_text = "31";
  // Both century years give "00", and a year shorter than two digits is used whole instead of
  // being padded or causing an error.
  for (const auto& [year, text] : std::vector<std::pair<std::string, std::string>>{
           {"1800", "12/31/00"}, {"2200", "12/31/00"}, {"1999", "12/31/99"}, {"7", "12/31/7"}}) {
    date.year_text = year;
    EXPECT_EQ(printout_date_text(date), text) << year;
  }
}

TEST(Printout, EveryLineGoesToPrinterOneEndedByLineFeedThenCarriageReturn) {
  FakePort port;
  RecordingReport report;
  PrinterLink link{port, report};
  PrintoutBench bench;
  bench.start_run(kLongPrintout, true);
  bench.run_dates(link, 0, 1);
  for (int number : port.printer_numbers) EXPECT_EQ(number, 1);
  ASSERT_EQ(port.sends.front(), "\x1b@");  // the reset has no line end
  for (std::size_t i = 1; i < port.sends.size(); ++i) {
    const std::string& s = port.sends[i];
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s.substr(s.size() - 2), "\n\r") << i;
    // The first line-end character must be the one that starts the final pair, which proves that
    // each send carries exactly one line.
    EXPECT_EQ(s.find_first_of("\n\r"), s.size() - 2) << i;
  }
}

TEST(Printout, HeaderThatFailsAbandonsTheRunButNotALaterRun) {
  FakePort port;
  RecordingReport report;
  PrinterLink link{port, report};
  PrintoutBench bench;

  // The site line fails: reported once, nothing more of this run is sent.
  port.fail_when = fail_text_starting("Latitude");
  bench.start_run(kLongPrintout, true);
  // Five dates are asked for, but the failure on the first one clears print_mode and ends the
  // loop, so the single report below also shows that no later date was tried.
  const PrintOutcome failed = bench.run_dates(link, 0, 5);
  EXPECT_EQ(failed.status, kPrinterOutOfPaper);
  EXPECT_FALSE(failed.end_program);
  EXPECT_EQ(bench.output.print_mode, kNoPrintout);
  EXPECT_EQ(report.statuses, std::vector<std::uint16_t>{kPrinterOutOfPaper});
  EXPECT_EQ(port.bytes, "\x1b@VARNEL Version 3.6\n\r");
  EXPECT_EQ(bench.page.page_count, 0);
  // A print_day called anyway with the printout abandoned sends nothing.
  const std::size_t sends_before = port.sends.size();
  // print_day is called directly because run_dates would skip it while print_mode is kNoPrintout.
  print_day({bench.output, bench.page, bench.texts, bench.date, bench.site}, link);
  EXPECT_EQ(port.sends.size(), sends_before);

  // The paper is back: the next run prints its header and its dates.
  port.fail_when = {};
  port.bytes.clear();
  // A new start_run is required, since the failed run left print_mode at kNoPrintout and run_dates
  // would otherwise print nothing.
  bench.start_run(kLongPrintout, false);
  EXPECT_EQ(bench.run_dates(link, 4, 1).status, 0);
  EXPECT_EQ(report.statuses.size(), 1u);
  const std::string expected = fixture("printout_long_switch_p.txt");
  EXPECT_EQ(port.bytes, expected.substr(0, expected.size() - 1));  // all but the final form feed
}

TEST(Printout, FailedShortHeadIsReportedAndThePrintoutGoesOn) {
  FakePort port;
  RecordingReport report;
  PrinterLink link{port, report};
  PrintoutBench bench;
  // Eight spaces and nine hyphens select the first line of the short head. Unlike a failed site
  // line in the long header, losing it does not abandon the run.
  port.fail_when = fail_text_starting("        ---------");
  port.fail_status = 0x29;
  bench.start_run(kShortPrintout, false);
  const PrintOutcome outcome = bench.run_dates(link, 0, 2);
  // The status is that of the last date, which printed without trouble; the head's failure is
  // visible only in the report's list.
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(report.statuses, std::vector<std::uint16_t>{0x29});
  EXPECT_EQ(bench.output.print_mode, kShortPrintout);
  EXPECT_EQ(port.bytes.find("--------- SUN"), std::string::npos);
  EXPECT_NE(port.bytes.find(std::string(kShortHeadColumns) + "\n\r" + std::string(80, '-')),
            std::string::npos);
  EXPECT_NE(port.bytes.find("01/02/92 19:02"), std::string::npos);
  EXPECT_EQ(bench.page.page_count, 2);
}

TEST(Printout, FailingSunLineLeavesOnlyTheJdLine) {
  FakePort port;
  RecordingReport report;
  PrinterLink link{port, report};
  PrintoutBench bench;
  // The date's JD line is sent ahead of its sun line, so it is already out when this failure stops
  // the run.
  port.fail_when = fail_text_starting("Sun ");
  port.fail_status = 0x28;
  bench.start_run(kLongPrintout, true);
  const PrintOutcome outcome = bench.run_dates(link, 0, 3);
  EXPECT_EQ(outcome.status, 0x28);
  EXPECT_EQ(report.statuses, std::vector<std::uint16_t>{0x28});
  EXPECT_EQ(bench.output.print_mode, kNoPrintout);
  const std::string header =
      "\x1b@VARNEL Version 3.6\n\rLatitude +33:49   Longitude  -84:21\n\r\n\r" +
      std::string(kLongHeadColumns) + "\n\r" + std::string(80, '-') + "\n\r";
  EXPECT_EQ(port.bytes, header + "01/01/92   JD 2448623\n\r");
  // No separator, no page count for the broken date.
  EXPECT_EQ(bench.page.page_count, 0);
  // The header went out in full before the failure, so its flag stays set even though the date
  // itself was not counted.
  EXPECT_TRUE(bench.page.header_printed);
}

// The dates printed between form feeds, read back from the sends.
std::vector<int> dates_per_page(const FakePort& port, bool long_printout) {
  // One page is open from the start and each form feed opens another, so a run whose last send is
  // a form feed would end with a page of 0 dates.
  std::vector<int> pages{0};
  for (const std::string& s : port.sends) {
    if (s == "\x0c") {
      pages.push_back(0);
    } else if (long_printout ? s.find("   JD ") != std::string::npos
                             : (s.size() > 2 && s[2] == '/' && s[5] == '/')) {
      // Each date is counted by one line that occurs once for it: the JD line in a long printout,
      // or the line with slashes after the month and day in a short one.
      ++pages.back();
    }
  }
  return pages;
}

TEST(Printout, PageCountCarriesOverFromOneRunToTheNext) {
  FakePort port;
  RecordingReport report;
  PrinterLink link{port, report};
  PrintoutBench bench;
  bench.start_run(kLongPrintout, false);
  bench.run_dates(link, 0, 5);
  EXPECT_EQ(bench.page.page_count, 5);
  // Sends of the first run are dropped so that only the second run's pages are counted. With 5
  // dates carried over, 6 more reach 11 and break the page; the breaking date counts as 1, so 10
  // more fill the next.
  port.sends.clear();
  // A second long run breaks its first page after 6 dates, not 11.
  bench.start_run(kLongPrintout, true);
  bench.run_dates(link, 5, 20);
  EXPECT_EQ(dates_per_page(port, true), (std::vector<int>{6, 10, 4}));
}

TEST(Printout, LongRunAfterAShortOneStillBreaksItsPages) {
  FakePort port;
  RecordingReport report;
  PrinterLink link{port, report};
  PrintoutBench bench;
  bench.start_run(kShortPrintout, true);
  bench.run_dates(link, 0, 30);
  end_print_run(link);
  // Neither the short run's 30 dates nor end_print_run resets the count, so the long run begins
  // far above its own limit of 11.
  EXPECT_EQ(bench.page.page_count, 30);

  // Past the long limit already: the first date ends its page, then every
  // ten dates do.
  port.sends.clear();
  bench.start_run(kLongPrintout, true);
  bench.run_dates(link, 30, 25);
  // The first date raises the count to 31, so the limit has to be tested as reached or passed; a
  // test for exactly 11 would never break this page.
  EXPECT_EQ(dates_per_page(port, true), (std::vector<int>{1, 10, 10, 4}));
  EXPECT_EQ(bench.page.page_count, 5);
  // Each new page starts with its header.
  int headers = 0;
  // The comparison adds 1 for each printer reset. Resets mark headers here because this run is not
  // closed with end_print_run, which would send one more.
  for (const std::string& s : port.sends) headers += s == "\x1b@";
  EXPECT_EQ(headers, 4);
}

TEST(Printout, FailedFormFeedIsReportedAndPrintingGoesOn) {
  FakePort port;
  RecordingReport report;
  PrinterLink link{port, report};
  PrintoutBench bench;
  port.fail_when = [](int, std::string_view text) { return text == "\x0c"; };
  port.fail_status = kPrinterTimeOut;
  bench.start_run(kLongPrintout, false);
  // The eleventh date fills the page and triggers the form feed. Its failure is returned, but the
  // count and the header flag are reset as after a successful break, so the next date starts with
  // a header.
  const PrintOutcome outcome = bench.run_dates(link, 0, 11);
  EXPECT_EQ(outcome.status, kPrinterTimeOut);
  EXPECT_EQ(report.statuses, std::vector<std::uint16_t>{kPrinterTimeOut});
  EXPECT_EQ(bench.output.print_mode, kLongPrintout);
  EXPECT_EQ(bench.page.page_count, 1);
  EXPECT_FALSE(bench.page.header_printed);
  EXPECT_EQ(bench.run_dates(link, 11, 1).status, 0);
  EXPECT_EQ(port.failed.size(), 1u);
}

TEST(Printout, UnderSwitchPAnyFailureEndsAtOnce) {
  // Fail each send of a one-date long printout in turn: the report asks
  // for the end, and nothing is sent after the failed text.
  FakePort probe;
  RecordingReport quiet;
  PrinterLink probe_link{probe, quiet};
  PrintoutBench reference;
  reference.start_run(kLongPrintout, false);
  reference.run_dates(probe_link, 4, 1);
  const int send_count = static_cast<int>(probe.sends.size());
  // Six sends make up the header, counting the printer reset and the blank line, and four the
  // date's own lines. The exact number guards the loop below against silently covering fewer
  // sends.
  ASSERT_EQ(send_count, 10);

  for (int failing = 0; failing < send_count; ++failing) {
    FakePort port;
    RecordingReport report;
    report.action = PrinterErrorAction::kEndProgram;
    PrinterLink link{port, report};
    port.fail_when = [failing](int index, std::string_view) { return index == failing; };
    PrintoutBench bench;
    bench.output.printer_only = true;
    bench.start_run(kLongPrintout, false);
    const PrintOutcome outcome = bench.run_dates(link, 4, 1);
    EXPECT_TRUE(outcome.end_program) << failing;
    EXPECT_EQ(outcome.status, kPrinterOutOfPaper) << failing;
    // The failing send has index failing and must be the last one, so the total is one more than
    // the index.
    EXPECT_EQ(static_cast<int>(port.sends.size()), failing + 1) << failing;
    EXPECT_EQ(report.statuses.size(), 1u) << failing;
  }
}

TEST(Printout, ShortHeadFailureUnderSwitchPStillEnds) {
  FakePort port;
  RecordingReport report;
  report.action = PrinterErrorAction::kEndProgram;
  PrinterLink link{port, report};
  port.fail_when = fail_text_starting("          RA");
  PrintoutBench bench;
  // printer_only is not set here, so it is the report's kEndProgram answer that ends the run at a
  // head line whose failure is otherwise tolerated.
  bench.start_run(kShortPrintout, false);
  EXPECT_TRUE(bench.run_dates(link, 0, 1).end_program);
  EXPECT_EQ(port.sends.back().substr(0, 12), "          RA");
}

TEST(PrintoutEnd, RunEndSendsFormFeedThenResetReportingEachFailure) {
  FakePort port;
  RecordingReport report;
  PrinterLink link{port, report};
  EXPECT_EQ(end_print_run(link).status, 0);
  EXPECT_EQ(port.sends, (std::vector<std::string>{"\x0c", "\x1b@"}));
  EXPECT_EQ(port.jobs_ended, 1);

  port.sends.clear();
  port.fail_when = [](int, std::string_view) { return true; };
  port.fail_status = kPrinterIoError;
  // A failed form feed does not prevent the reset from being tried, so both texts appear in sends
  // and the same status is reported twice.
  const PrintOutcome outcome = end_print_run(link);
  EXPECT_EQ(outcome.status, kPrinterIoError);
  EXPECT_FALSE(outcome.end_program);
  EXPECT_EQ(port.sends, (std::vector<std::string>{"\x0c", "\x1b@"}));
  EXPECT_EQ(report.statuses, (std::vector<std::uint16_t>{kPrinterIoError, kPrinterIoError}));
}

TEST(PrintoutEnd, SpoolerFailureAtTheCloseIsReported) {
  FakePort port;
  RecordingReport report;
  PrinterLink link{port, report};
  port.close_status = kPrinterIoError;
  // Both sends succeed here, so the status can only come from end_job; a spooler may accept the
  // text and still fail when the job is closed.
  EXPECT_EQ(end_print_run(link).status, kPrinterIoError);
  EXPECT_EQ(report.statuses, std::vector<std::uint16_t>{kPrinterIoError});
}

TEST(PrintoutEnd, SwitchPEndSendsTheFormFeedAlone) {
  FakePort port;
  RecordingReport report;
  report.action = PrinterErrorAction::kEndProgram;
  PrinterLink link{port, report};
  // The report would ask for the end of the program, but it is not consulted when nothing fails,
  // so end_program stays false.
  EXPECT_FALSE(end_print_only(link).end_program);
  EXPECT_EQ(port.sends, std::vector<std::string>{"\x0c"});
  EXPECT_EQ(port.jobs_ended, 1);

  port.sends.clear();
  port.fail_when = [](int, std::string_view) { return true; };
  const PrintOutcome outcome = end_print_only(link);
  EXPECT_TRUE(outcome.end_program);
  EXPECT_EQ(outcome.status, kPrinterOutOfPaper);
  EXPECT_EQ(report.statuses.size(), 1u);  // the close is not reported again
  // The job is closed even after a failed form feed, so a port is not left with an open job when
  // the program ends.
  EXPECT_EQ(port.jobs_ended, 2);
}

}  // namespace
}  // namespace varnel
