/*
 * Prints a date in the short or long form and counts the dates for page breaks. Sends pass through
 * a Sender, which reports a failure at once and remembers whether the report asked for the program
 * to end. print_day prints the page header if PrintState says it is due, then the date's lines,
 * then breaks the page once the limit is reached. Giving up sets print_mode to kNoPrintout in the
 * shared output state, so later calls return at once. The end functions send the closing codes and
 * then close the job.
 */
#include "present/printout.h"

#include "text/numtext.h"

namespace varnel {
namespace {

static_assert(kShortHeadSun.size() == 56);
static_assert(kShortHeadColumns.size() == 78);
static_assert(kLongHeadColumns.size() == 78);

constexpr int kDateColumnWidth = 9;
constexpr int kRangeSeparatorWidth = 12;
constexpr int kRuleWidth = 80;

// Sends texts through the link, reporting each failure as it happens.
class Sender {
 public:
  explicit Sender(PrinterLink& link) : link_(link) {}

  // True when the whole text went out.
  bool send(std::string_view text) {
    const LptResult result = link_.port.send_to_printer(link_.printer_number, text);
    status_ = result.status;
    if (status_ == 0) return true;
    report(status_);
    return false;
  }
  bool send_line(std::string_view text) {
    // Text and line end go out in one send, so a failed line is reported once.
    std::string line(text);
    line += kPrintLineEnd;
    return send(line);
  }
  void report(std::uint16_t status) {
    // The flag is only ever set, so a later kGoOn does not cancel an earlier request to end.
    if (link_.errors.report(status) == PrinterErrorAction::kEndProgram) end_program_ = true;
  }
  std::uint16_t status() const { return status_; }
  bool end_program() const { return end_program_; }
  PrintOutcome outcome() const { return {status_, end_program_}; }
  PrinterLink& link() { return link_; }

 private:
  PrinterLink& link_;
  std::uint16_t status_ = 0;
  bool end_program_ = false;
};

// 0 means that the mode has no page breaks.
int page_limit(int print_mode) {
  if (print_mode == kLongPrintout) return kLongPageLimit;
  if (print_mode == kShortPrintout) return kShortPageLimit;
  return 0;
}

PrintOutcome end_job(Sender& sender) {
  const std::uint16_t close_status = sender.link().port.end_job();
  // Once the program is due to end, a failed close is not reported again, though its status is
  // still returned.
  if (close_status != 0 && !sender.end_program()) sender.report(close_status);
  PrintOutcome outcome = sender.outcome();
  // report() leaves the sender's status alone, so the close status is put in here; a clean close
  // keeps the status of the last send.
  if (close_status != 0) outcome.status = close_status;
  return outcome;
}

}  // namespace

std::string printout_date_text(const DateFields& date) {
  const std::string& year = date.year_text;
  // "1992" gives "92". The size test keeps size() - 2 from wrapping round on a shorter text.
  const std::string year_digits = year.size() >= 2 ? year.substr(year.size() - 2) : year;
  return date.month_text + "/" + date.day_text + "/" + year_digits;
}

std::string long_jd_line(const DateFields& date) {
  std::string line = printout_date_text(date);
  // Pads "01/05/92" from 8 to 9 characters; a longer date is not cut.
  if (line.size() < kDateColumnWidth) line.resize(kDateColumnWidth, ' ');
  return line + "  JD" + number_text(static_cast<double>(date.current_jd));
}

std::string long_sun_line(const DayTexts& t) {
  return "Sun     " + t.sun_ra_text + "  " + t.sun_dec_text + "  " + t.sunrise + "  " +
         t.morning_twilight_text + "  " + t.sunrise_azimuth_text + "  " + t.sunset + "  " +
         t.evening_twilight_text + "   " + t.sunset_azimuth_text + "   " + t.darkness_hours_text +
         " " + t.equation_of_time_text;
}

// The runs of 9 and 10 blanks stand in for the Sun line's twilight texts: 2 + 5 + 2 and 2 + 5 + 3
// for a five-character time such as "17:39".
std::string long_moon_line(const DayTexts& t) {
  return "Moon    " + t.moon_ra_text + "  " + t.moon_dec_text + "  " + t.moonrise +
         std::string(9, ' ') + t.moonrise_azimuth_text + "  " + t.moonset + std::string(10, ' ') +
         t.moonset_azimuth_text;
}

std::string long_age_line(const DayTexts& t) {
  return "        Age " + t.moon_age_text + " days" + "   Colong " + t.colongitude_text + "  " +
         t.moon_phase_text;
}

std::string short_line(const DateFields& date, const DayTexts& t) {
  return printout_date_text(date) + " " + t.sun_ra_text + " " + t.sun_dec_text + " " + t.sunset +
         " " + t.evening_twilight_text + " " + t.moon_ra_text + " " + t.moon_dec_text + " " +
         t.moon_age_text + " " + t.moon_phase_text + " " + t.moonrise + " " + t.moonset;
}

HeaderOutcome print_header(PrintState& page, int print_mode, const SiteConfig& site,
                           PrinterLink& link) {
  // Set before the first send, so the header counts as done even if a line of it fails.
  page.header_printed = true;
  Sender sender(link);
  // Reads the sender when called, so it returns the status of the send that has just failed.
  auto gave_up = [&sender]() { return HeaderOutcome{true, sender.status(), sender.end_program()}; };
  if (!sender.send(kPrinterReset)) return gave_up();
  if (!sender.send_line(kPrintTitle)) return gave_up();
  if (!sender.send_line("Latitude " + site.latitude_text + "   Longitude " + site.longitude_text)) {
    return gave_up();
  }
  if (!sender.send_line("")) return gave_up();
  if (print_mode == kShortPrintout) {
    // The short heads are only reported: the table is still readable.
    for (std::string_view head : {kShortHeadSun, kShortHeadColumns}) {
      if (!sender.send_line(head) && sender.end_program()) return gave_up();
    }
  } else if (!sender.send_line(kLongHeadColumns)) {
    return gave_up();
  }
  if (!sender.send_line(std::string(kRuleWidth, '-'))) return gave_up();
  // The status is 0 here, even after a failed short head, because the rule was the last send and
  // it went out.
  return HeaderOutcome{false, sender.status(), false};
}

PrintOutcome print_day(const PrintoutRecords& records, PrinterLink& link) {
  OutputState& output = records.output;
  PrintState& page = records.page;
  const int print_mode = output.print_mode;
  if (print_mode == kNoPrintout) return {};

  if (!page.header_printed) {
    const HeaderOutcome header = print_header(page, print_mode, records.site, link);
    // Tested before abort, because gave_up sets both and the request to end must reach the caller.
    if (header.end_program) return {header.status, true};
    if (header.abort) {
      output.print_mode = kNoPrintout;
      return {header.status, false};
    }
  }

  Sender sender(link);
  auto abandon = [&]() {
    output.print_mode = kNoPrintout;
    return sender.outcome();
  };
  if (print_mode == kLongPrintout) {
    for (const std::string& line : {long_jd_line(records.date), long_sun_line(records.texts),
                                    long_moon_line(records.texts), long_age_line(records.texts)}) {
      if (!sender.send_line(line)) return abandon();
    }
    if (output.range_mode && !sender.send_line(std::string(kRangeSeparatorWidth, '-'))) {
      return abandon();
    }
  } else if (print_mode == kShortPrintout) {
    if (!sender.send_line(short_line(records.date, records.texts))) return abandon();
  }

  // The limit is "at or past": a short run can leave the count above the
  // long limit, and a long run after it must still break its pages.
  const int limit = page_limit(print_mode);
  // The test comes before the count goes up: a long printout started at 0 puts 11 dates on its
  // first page, the eleventh finding the count at 10, and 10 on later ones.
  if (limit != 0 && page.page_count >= limit) {
    page.page_count = 0;
    page.header_printed = false;
    // A failed form feed does not abandon the printout; the next date still starts with a header.
    if (!sender.send(kFormFeed) && sender.end_program()) return sender.outcome();
  }
  // Also runs after a break, so the new page starts from 1, not 0.
  ++page.page_count;
  return sender.outcome();
}

PrintOutcome end_print_run(PrinterLink& link) {
  Sender sender(link);
  for (std::string_view text : {kFormFeed, kPrinterReset}) {
    // A failed form feed does not hold back the reset unless the program must end; the job is
    // closed either way.
    if (!sender.send(text) && sender.end_program()) return end_job(sender);
  }
  return end_job(sender);
}

PrintOutcome end_print_only(PrinterLink& link) {
  Sender sender(link);
  // The result can be ignored here, since the sender keeps the status and the end flag for
  // end_job.
  sender.send(kFormFeed);
  return end_job(sender);
}

}  // namespace varnel
