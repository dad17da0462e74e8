#pragma once
// The interface of the export formats: the text before the first date, the
// text of each date and the text after the last, so a range streams. Each
// is appended to the text being written, so a range's dates go into one
// buffer without a string of their own.

#include <memory>
#include <string>

#include "present/export_record.h"

namespace varnel {

class ExportFormatter {
 public:
  virtual ~ExportFormatter() = default;
  virtual void write_begin(const ExportSite& site, std::string& out) = 0;
  virtual void write_day(const ExportSite& site, const ExportRecord& record, std::string& out) = 0;
  virtual void write_end(std::string& out) = 0;

  // The same texts on their own.
  std::string begin(const ExportSite& site) {
    std::string out;
    write_begin(site, out);
    return out;
  }
  std::string day(const ExportSite& site, const ExportRecord& record) {
    std::string out;
    write_day(site, record, out);
    return out;
  }
  std::string end() {
    std::string out;
    write_end(out);
    return out;
  }
};

// Numbers written by the exports, from the C library's shortest form that
// reads back the same (never the locale's decimal comma).
std::string export_number(double value);

}  // namespace varnel
