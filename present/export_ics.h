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

class IcsExport final : public ExportFormatter {
 public:
  // stamp: the DTSTAMP of every event, as 20270314T120000Z.
  explicit IcsExport(std::string stamp) : stamp_(std::move(stamp)) {}
  std::string begin(const ExportSite& site) override;
  std::string day(const ExportSite& site, const ExportRecord& record) override;
  std::string end() override;

 private:
  std::string stamp_;
};

// A content line folded at 75 octets (never inside a UTF-8 character), each
// line ended by CR LF.
std::string ics_folded(std::string_view line);
// A TEXT value escaped: backslash, semicolon, comma and newline.
std::string ics_escaped(std::string_view text);

}  // namespace varnel
