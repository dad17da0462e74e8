#pragma once
// JSON Lines: one object per date, its keys always in the same order.
// Events that do not happen are null; numbers carry the screen's digits.

#include "present/export_format.h"

namespace varnel {

class JsonExport final : public ExportFormatter {
 public:
  std::string begin(const ExportSite&) override { return {}; }
  std::string day(const ExportSite& site, const ExportRecord& record) override;
  std::string end() override { return {}; }
};

}  // namespace varnel
