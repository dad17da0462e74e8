#pragma once
// The setup screen: the user picks the time zone from a list (five named
// zones and International), then enters latitude and longitude in degrees
// and minutes, the daylight-time answer and, for International, the zone
// offset (the offset it will be saved as is shown beside it as it is typed)
// or a Zone name of the zone database (typed, or picked with F2 from the
// database's names), which fills in the offset and daylight answer and is
// kept on the file's tz= line. Accepting writes the configuration file and
// reads it back, which names the zone and counts the run; the screens then
// run in the named zone (unless --tz names another).
//
// The screen has two phases, the zone list and the field form; F1 in either
// shows the setup help and starts again at the list. The site is edited on
// a copy: leaving with Esc, or a save that fails, keeps the site exactly as
// it was loaded, in memory and on disk.

#include <string>

#include "driver/screen_context.h"
#include "present/records.h"

namespace varnel {

enum class SetupResult {
  kSaved,      // the file was written and read back into ctx.site
  kCancelled,  // Esc: nothing changed
  kQuit,       // Esc on a first run: there is no site to run with, the caller ends the program
};

// Runs the setup screen; it saves to ctx.run.config_save_path (config_path when
// that is empty), which then becomes config_path. need_setup set on entry
// means a first run (no configuration yet, or switch C): the list starts on
// "Eastern", the fields on the first-run texts, and Esc ends the program
// with the file as it was. Otherwise the fields start from the loaded site,
// the daylight answer from its stored flag. On return
// need_setup is false unless the result is kQuit. title_pause is the one the
// reload sets (-2 while the run count is below 8).
SetupResult run_setup_screen(ScreenContext& ctx, bool& need_setup, float& title_pause);

// The pieces of the screen's arithmetic, for tests.

// An angle from its degrees and minutes texts: the minutes "00" or empty
// give the degrees' value; a degrees text of value 0 written with "-" gives
// minus the minutes; negative degrees subtract the minutes, others add
// them. Rounded to 2 decimals through the number's decimal text.
double compose_angle(const std::string& degrees, const std::string& minutes);

// The International zone offset rounded to the nearest half hour, halves up.
float half_hour_zone(double value);

// The Time Zone field's starting text from a loaded zone abbreviation ("EST"
// or "EDT" gives "-5", " 5.5" gives "+5.5", " 0" and "-3" stay as they are).
// An empty abbreviation (the date loop empties it for an International
// zone) gives the same text from standard_zone.
std::string zone_field_text(const std::string& zone_abbrev, float standard_zone);

}  // namespace varnel
