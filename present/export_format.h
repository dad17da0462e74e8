#pragma once
// The interface of the export formats: the text before the first date, the
// text of each date and the text after the last, so a range streams.

#include <memory>
#include <string>

#include "present/export_record.h"

namespace varnel {

class ExportFormatter {
 public:
  virtual ~ExportFormatter() = default;
  virtual std::string begin(const ExportSite& site) = 0;
  virtual std::string day(const ExportSite& site, const ExportRecord& record) = 0;
  virtual std::string end() = 0;
};

// Numbers written by the exports, from the C library's shortest form that
// reads back the same (never the locale's decimal comma).
std::string export_number(double value);

}  // namespace varnel
