#pragma once
// The one line of switch N: today's rise, set and twilight times and the
// hours of darkness, built from the kept texts of the date.

#include <string>

#include "present/records.h"

namespace varnel {

// "Rise  7:42  Twi  6:13  Set 17:39 ..." ended by LF then CR.
std::string one_line_text(const DayTexts& texts);

}  // namespace varnel
