#pragma once
// CSV (RFC 4180): one header row, then one row per date; lines end in CR LF,
// an event that does not happen is an empty field.

#include <string_view>
#include <vector>

#include "present/export_format.h"

namespace varnel {

class CsvExport final : public ExportFormatter {
 public:
  void write_begin(const ExportSite& site, std::string& out) override;
  void write_day(const ExportSite& site, const ExportRecord& record, std::string& out) override;
  void write_end(std::string&) override {}
};

// The header row's column names, in order.
const std::vector<std::string_view>& csv_columns();

}  // namespace varnel
