#pragma once
// The sites the event search works on: the configuration file's site, with
// its standard zone and the built-in daylight-time rule, each date computed
// as the results screen computes it.

#include <cstdint>

#include "driver/next_event.h"
#include "present/records.h"

namespace varnel {

// The site with the zone of its configuration: the offset of each date is
// the one dayprep gives it (standard, or daylight time by the built-in rule),
// in effect for the whole local date.
EventSite classic_event_site(const SiteConfig& site, std::int16_t twilight_angle);

}  // namespace varnel
