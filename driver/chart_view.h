#pragma once
// F7 of the date-entry screen: the chart of the year being entered over the
// whole screen, until a key is pressed; the screen is then put back cell for
// cell as it was.

#include <cstdint>
#include <string>

#include "astro/calendar.h"
#include "driver/screen_context.h"

namespace varnel {

// Shows the chart of the year of julian_day at the site of ctx and waits for a
// key. today is the clock's date (its date is marked when it
// falls in that year).
void show_year_chart(ScreenContext& ctx, std::int32_t julian_day, const astro::CalendarDate& today);

}  // namespace varnel
