/*
 * Joins the kept texts and fixed labels into a single line, Sun before Moon; texts go in unpadded,
 * so the columns line up only if their widths are constant.
 */
#include "present/oneline.h"

#include "text/program_text.h"

namespace varnel {

std::string one_line_text(const DayTexts& texts) {
  std::string line = "Rise ";
  line += texts.sunrise;
  line += "  Twi ";
  line += texts.morning_twilight_text;
  line += "  Set ";
  line += texts.sunset;
  line += "  Twi ";
  line += texts.evening_twilight_text;
  line += "   Rise ";
  line += texts.moonrise;
  line += "  Set ";
  line += texts.moonset;
  line += "    ";
  line += texts.darkness_hours_text;
  line += " Hrs";
  line += kLineEnd;
  return line;
}

}  // namespace varnel
