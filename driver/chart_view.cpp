/*
 * Draws the year chart over the current screen, waits for a key and puts the screen back. The
 * chart is computed before anything is saved or drawn, so the old screen stays up meanwhile. Cells
 * and cursor state are saved before drawing and restored after the key.
 */
#include "driver/chart_view.h"

#include <vector>

#include "driver/chart_run.h"
#include "driver/zone.h"
#include "present/chart_screen.h"
#include "screen/video_memory.h"

namespace varnel {

void show_year_chart(ScreenContext& ctx, std::int32_t julian_day,
                     const astro::CalendarDate& today) {
  const int year = astro::calendar_date_of(julian_day).year;
  if (!chart::chart_year_valid(year)) return;
  // The zone of --tz when the screens run in one, else the configuration's rule.
  std::unique_ptr<TimeZone> classic;
  const TimeZone* zone = ctx.run.zone;
  if (zone == nullptr) {
    // classic owns the zone that the bare pointer refers to, so it must outlive the chart_request
    // call.
    classic = classic_zone(ctx.site);
    zone = classic.get();
  }
  const chart::YearChart chart = chart::build_year_chart(
      chart_request(ctx.site.latitude, ctx.site.longitude, *zone, year, ctx.twilight_angle, today));

  constexpr int kRows = VideoMemory::kRows, kColumns = VideoMemory::kColumns;
  std::vector<std::uint16_t> saved;
  ctx.screen.save_rectangle(kColumns, 1, 1, kRows, kColumns, saved);
  const bool cursor = ctx.console.cursor_visible();
  ctx.console.set_cursor_visible(false);

  chart::draw_chart_screen(ctx.screen, 0, chart, ctx.run.output.colour_display);
  float no_time_limit = 0;
  ctx.keyboard.wait_for_key_or_seconds(no_time_limit);
  // Drops keys still waiting, so they don't carry over to the restored screen.
  ctx.keyboard.clear_typeahead();

  ctx.screen.restore_rectangle(kColumns, 1, 1, kRows, kColumns, saved);
  ctx.console.set_cursor_visible(cursor);
}

}  // namespace varnel
