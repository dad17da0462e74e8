#pragma once
// The catalogue of stored screen images, one "void draw_NAME(Screen& ..."
// declaration per image: the image compiler (tools/imgc) reads these lines,
// and the art sources name their images the same. Each entry draws its image with
// draw_image: row and col 0 mean the image's stored place, and each is taken
// separately (an image can be moved to another row at its stored column).
// Drawing goes to wherever the image group points (the screen, or the
// off-screen buffer set with Screen::set_image_target).

#include "screen/screen.h"

namespace varnel {

void draw_title_screen(Screen& screen, int row = 0, int col = 0);
void draw_star_field(Screen& screen, int row = 0, int col = 0);
void draw_logo(Screen& screen, int row = 0, int col = 0);
void draw_empty_frame(Screen& screen, int row = 0, int col = 0);
void draw_single_date_entry(Screen& screen, int row = 0, int col = 0);
void draw_date_range_entry(Screen& screen, int row = 0, int col = 0);
void draw_range_keys(Screen& screen, int row = 0, int col = 0);
void draw_setup_screen(Screen& screen, int row = 0, int col = 0);
void draw_listed_zone_panel(Screen& screen, int row = 0, int col = 0);
void draw_international_zone_panel(Screen& screen, int row = 0, int col = 0);
void draw_input_help_page_1(Screen& screen, int row = 0, int col = 0);
void draw_input_help_page_2(Screen& screen, int row = 0, int col = 0);
void draw_input_help_page_3(Screen& screen, int row = 0, int col = 0);
void draw_setup_help_page_1(Screen& screen, int row = 0, int col = 0);
void draw_setup_help_page_2(Screen& screen, int row = 0, int col = 0);
void draw_setup_help_page_3(Screen& screen, int row = 0, int col = 0);
void draw_definitions_page_1(Screen& screen, int row = 0, int col = 0);
void draw_definitions_page_2(Screen& screen, int row = 0, int col = 0);
void draw_definitions_page_3(Screen& screen, int row = 0, int col = 0);
void draw_results_frame(Screen& screen, int row = 0, int col = 0);
void draw_up_all_day_notice(Screen& screen, int row = 0, int col = 0);
void draw_down_all_day_notice(Screen& screen, int row = 0, int col = 0);
void draw_does_not_rise_notice(Screen& screen, int row = 0, int col = 0);
void draw_does_not_set_notice(Screen& screen, int row = 0, int col = 0);
void draw_does_not_occur_notice(Screen& screen, int row = 0, int col = 0);
void draw_does_not_end_notice(Screen& screen, int row = 0, int col = 0);
void draw_second_event_colon(Screen& screen, int row = 0, int col = 0);
void draw_help_bar(Screen& screen, int row = 0, int col = 0);
void draw_continue_bar(Screen& screen, int row = 0, int col = 0);
void draw_star_bar(Screen& screen, int row = 0, int col = 0);
void draw_short_printout_mark(Screen& screen, int row = 0, int col = 0);
void draw_long_printout_mark(Screen& screen, int row = 0, int col = 0);
void draw_stars_over_printout_mark(Screen& screen, int row = 0, int col = 0);
void draw_pause_mark(Screen& screen, int row = 0, int col = 0);
void draw_stars_over_pause_mark(Screen& screen, int row = 0, int col = 0);
void draw_message_box(Screen& screen, int row = 0, int col = 0);

}  // namespace varnel
