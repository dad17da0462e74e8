#pragma once
// CSV (RFC 4180): one header row, then one row per date; lines end in CR LF,
// an event that does not happen is an empty field.

#include <string_view>
#include <vector>

#include "present/export_format.h"

namespace varnel {

class CsvExport final : public ExportFormatter {
 public:
  std::string begin(const ExportSite& site) override;
  std::string day(const ExportSite& site, const ExportRecord& record) override;
  std::string end() override { return {}; }
};

// The header row's column names, in order.
const std::vector<std::string_view>& csv_columns();

}  // namespace varnel
