#pragma once
// What the date-entry and setup screens work with: the console objects, the
// editor and pick-list state that live for the whole run, and the run's
// state and site. The program object owns all of them and hands the screens
// this bundle of references.

#include <cstdint>

#include "astro/observer.h"
#include "driver/run_state.h"
#include "platform/keyboard.h"
#include "present/records.h"
#include "screen/formedit.h"
#include "screen/pickbox.h"
#include "screen/screen.h"
#include "screen/text_console.h"

namespace varnel {

struct ScreenContext {
  Screen& screen;
  TextConsole& console;
  Keyboard& keyboard;
  FormEditor& editor;
  PickBoxState& pick_box;
  RunState& run;
  SiteConfig& site;
  std::int16_t twilight_angle =
      astro::kDefaultTwilightAngle;  // of the command line, for the year chart (F7)
};

// The page the setup and date-entry screens write to: the one shown.
inline constexpr int kScreenPage = 0;

// The editor's cursor shapes from the run's colour scheme and adapter.
inline CursorShapes editor_cursor_shapes(const RunState& run) {
  CursorShapes shapes;
  shapes.colour = run.output.colour_display;
  shapes.normal_start = run.colors.cursor_start;
  shapes.normal_end = run.colors.cursor_end;
  shapes.insert_start = run.colors.insert_start;
  shapes.insert_end = run.colors.insert_end;
  return shapes;
}

}  // namespace varnel
