#include "driver/event_site.h"

#include <utility>

#include "driver/civil_date.h"
#include "driver/cli_options.h"

namespace varnel {

EventSite zoned_event_site(double latitude, double longitude, std::shared_ptr<const TimeZone> zone,
                           std::int16_t twilight_angle) {
  EventSite site;
  site.compute = [=](std::int32_t julian_day) {
    // The events of the date's own civil hours, as in the exports, so none
    // falls between two dates or on two.
    return civil_date_at(*zone, {latitude, longitude, twilight_angle}, julian_day);
  };
  site.offset_at = [zone = std::move(zone)](std::int64_t instant) {
    return offset_at_instant(*zone, instant);
  };
  return site;
}

}  // namespace varnel
