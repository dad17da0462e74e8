/*
 * Turns tones and colour pairs into map places, shades and half blocks, keeping no state between
 * calls.
 */
#include "present/chart_tone.h"

#include <algorithm>

namespace varnel::chart {

std::size_t tone_index(Tone tone) {
  if (tone.sky == Sky::kDaylight) return 0;
  if (tone.moon == 0) return tone.sky == Sky::kTwilight ? 1 : 2;
  // The clamp keeps moon 5 in darkness at 6 + 2 = 8, the last place.
  const std::size_t level = std::min<std::size_t>(tone.moon, kMoonLevels) - 1;
  return (tone.sky == Sky::kTwilight ? 3 : 3 + kMoonLevels) + level;
}

Shade cell_shade(Tone top, Tone bottom) {
  auto shade = [](Tone t) {
    if (t.sky == Sky::kDaylight) return Shade::kBlank;
    if (t.moon != 0) return Shade::kMedium;
    return t.sky == Sky::kTwilight ? Shade::kLight : Shade::kFull;
  };
  // Relies on Shade's values rising from blank to full.
  return std::max(shade(top), shade(bottom));
}

HalfBlock dark_background_half_block(int top, int bottom) {
  constexpr int kBright = 8;
  if (top == bottom) return {HalfBlock::Glyph::kFull, top, top % kBright};
  // Top 4 with bottom 11 gives the lower block, 11 on 4.
  if (bottom >= kBright && top < kBright) return {HalfBlock::Glyph::kLower, bottom, top};
  return {HalfBlock::Glyph::kUpper, top, bottom % kBright};
}

}  // namespace varnel::chart
