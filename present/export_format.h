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

// A site's latitude or longitude as the exports carry it: rounded to 4
// decimals (about 10 m; more digits are noise), half away from zero, so the
// same place typed two ways ("40:42:46N", "40.712778") is the same site.
double export_site_degrees(double degrees);
// Its shortest text: "40.7128", "-74.0061", "0".
std::string export_site_number(double degrees);
// The site as a person reads it: "40.7128° N, 74.0060° W".
std::string site_location_text(double latitude, double longitude);

}  // namespace varnel
