#include "present/oneline.h"

namespace varnel {

std::string onelinetext(const DayTexts& texts) {
  std::string line = "Rise ";
  line += texts.sunrise;
  line += "  Twi ";
  line += texts.twimorn;
  line += "  Set ";
  line += texts.sunset;
  line += "  Twi ";
  line += texts.twieve;
  line += "   Rise ";
  line += texts.moonrise;
  line += "  Set ";
  line += texts.moonset;
  line += "    ";
  line += texts.darkhrs;
  line += " Hrs";
  line += "\n\r";  // this program's line end: line feed, then carriage return
  return line;
}

}  // namespace varnel
