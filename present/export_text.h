#pragma once
// The readable table: a header naming the site, the zone and the twilight
// angle, then one line per date. Lines end in LF; no printer codes.

#include "present/export_format.h"

namespace varnel {

class TextExport final : public ExportFormatter {
 public:
  std::string begin(const ExportSite& site) override;
  std::string day(const ExportSite& site, const ExportRecord& record) override;
  std::string end() override { return {}; }
};

}  // namespace varnel
