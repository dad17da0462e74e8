#pragma once
// The readable table: a header naming the site, the zone and the twilight
// angle, then one line per date. Lines end in LF; no printer codes.

#include "present/export_format.h"

namespace varnel {

class TextExport final : public ExportFormatter {
 public:
  void write_begin(const ExportSite& site, std::string& out) override;
  void write_day(const ExportSite& site, const ExportRecord& record, std::string& out) override;
  void write_end(std::string&) override {}
};

}  // namespace varnel
