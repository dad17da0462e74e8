#pragma once
// iCalendar (RFC 5545): one VEVENT per sunrise, sunset, twilight begin and
// end, moonrise and moonset, each with a UID made from the site, the date
// and the event, so a calendar that imports the same range again updates
// its events instead of doubling them.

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

class IcsExport final : public ExportFormatter {
 public:
  // stamp: the DTSTAMP of every event, as 20270314T120000Z.
  explicit IcsExport(std::string_view stamp)
      : stamp_line_(ics_folded("DTSTAMP:" + std::string(stamp))) {}
  void write_begin(const ExportSite& site, std::string& out) override;
  void write_day(const ExportSite& site, const ExportRecord& record, std::string& out) override;
  void write_end(std::string& out) override;

 private:
  std::string stamp_line_;  // "DTSTAMP:...", folded
};

}  // namespace varnel
