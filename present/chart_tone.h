#pragma once
// What half a cell of the chart's plot shows (its tone), the one order of
// the nine tones that every renderer's colour map follows, the shade of a
// cell in monochrome, and the half-block cell of a display whose
// backgrounds are the eight dark colours only. Each renderer keeps just its
// own small maps (colour numbers, shade characters).

#include <array>
#include <cstddef>
#include <cstdint>

#include "present/chart_model.h"

namespace varnel::chart {

// The sky, and the Moon's brightness (0: not up or not over the night,
// 1..3 dim to bright) where it is up while the Sun is down.
struct Tone {
  Sky sky = Sky::kDaylight;
  std::uint8_t moon = 0;
  bool operator==(const Tone&) const = default;
};

inline constexpr std::uint8_t kMoonLevels = 3;
inline constexpr std::size_t kToneCount = 3 + 2 * kMoonLevels;

// A tone's place in every ToneMap: daylight, twilight, darkness, then the
// Moon over twilight and the Moon over darkness, each dim to bright.
std::size_t tone_index(Tone tone);

template <typename T>
using ToneMap = std::array<T, kToneCount>;

template <typename T>
const T& tone_entry(const ToneMap<T>& map, Tone tone) {
  return map[tone_index(tone)];
}

// A cell in monochrome: blank daylight, light twilight, medium moonlight,
// full darkness; the darker of its two halves, so a thin band of night
// still shows.
enum class Shade : std::uint8_t { kBlank, kLight, kMedium, kFull };
inline constexpr std::size_t kShadeCount = 4;
Shade cell_shade(Tone top, Tone bottom);

// A cell of two colours (0-15, 8-15 the bright ones) drawn with the half
// blocks on a display whose background can only be one of the eight dark
// colours: the half that needs a bright colour takes the foreground; when
// both do, the lower half gets its dark form; one colour is a full block.
struct HalfBlock {
  enum class Glyph : std::uint8_t { kUpper, kLower, kFull };
  Glyph glyph = Glyph::kUpper;
  int foreground = 0;
  int background = 0;  // always 0-7
};
HalfBlock dark_background_half_block(int top, int bottom);

}  // namespace varnel::chart
