#pragma once
// JSON Lines: one object per date, its keys always in the same order.
// Events that do not happen are null; numbers carry the screen's digits.

#include "present/export_format.h"

namespace varnel {

class JsonExport final : public ExportFormatter {
 public:
  void write_begin(const ExportSite&, std::string&) override {}
  void write_day(const ExportSite& site, const ExportRecord& record, std::string& out) override;
  void write_end(std::string&) override {}
};

}  // namespace varnel
