#pragma once
// A site and its zone as the event search sees it: each date computed as the
// command line's exports compute it (at the offset the zone gives the date,
// the day count of the local midnight that ends it), each instant shown with
// the offset the zone gives it.

#include <cstdint>
#include <memory>

#include "driver/next_event.h"
#include "driver/zone.h"

namespace varnel {

EventSite zoned_event_site(double latitude, double longitude, std::shared_ptr<const TimeZone> zone,
                           std::int16_t twilight_angle);

}  // namespace varnel
