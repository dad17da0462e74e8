#pragma once
// iCalendar (RFC 5545): one VEVENT per sunrise, sunset, twilight begin and
// end, moonrise and moonset (or those chosen), each an instant (DURATION
// PT0S) with a UID made from the site (rounded to 4 decimals), the date and
// the event, so a calendar that imports the same range again updates its
// events instead of doubling them, however the site was typed. A date with
// none of the chosen events gets one all-day event naming the bodies'
// states (a polar day or night). The calendar is named after the site.

#include <cstdint>
#include <string>
#include <string_view>

#include "present/export_format.h"

namespace varnel {

// A content line folded at 75 octets (never inside a UTF-8 character), each
// line ended by CR LF.
std::string ics_folded(std::string_view line);
void append_ics_folded(std::string& out, std::string_view line);
// A TEXT value escaped: backslash, semicolon, comma and newline (a CR is
// dropped).
std::string ics_escaped(std::string_view text);
void append_ics_escaped(std::string& out, std::string_view text);

// The events a calendar holds (all of them unless chosen).
struct IcsEvents {
  bool sunrise = true, sunset = true;
  bool twilight_begin = true, twilight_end = true;
  bool moonrise = true, moonset = true;  // a date's second one too
};

class IcsExport final : public ExportFormatter {
 public:
  // stamp: the DTSTAMP of every event, as 20270314T120000Z.
  explicit IcsExport(std::string_view stamp, IcsEvents events = {})
      : stamp_line_(ics_folded("DTSTAMP:" + std::string(stamp))), events_(events) {}
  void write_begin(const ExportSite& site, std::string& out) override;
  void write_day(const ExportSite& site, const ExportRecord& record, std::string& out) override;
  void write_end(std::string& out) override;

 private:
  std::string stamp_line_;  // "DTSTAMP:...", folded
  IcsEvents events_;
};

}  // namespace varnel
