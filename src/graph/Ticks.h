// Tick rounding for NetGraph axes and the colour bar: from an axis's data range and its length
// in pixels, the rounded axis ends, the labelled step, the minor subdivisions and the printf
// format of the labels.
//
// Notation: L is the axis length clamped to 400 .. 800 pixels (screen and printer get similar
// densities); t is the data span of 10 pixels; p a power of ten just above 10^floor(log10 t);
// m a multiplier 1 .. 5 that picks the candidate minor step (2p with 5 subdivisions for m <= 1,
// 5p with 4 for m 2 .. 4, 10p with 5 for m >= 5); S the labelled step; s the minor step
// nudged up by a few parts in ten million; q the pixels per minor step over the rounded range.
// The search grows the step while q < 20 and shrinks it while q >= 40; once it has grown, the
// first candidate with q >= 20 is taken. Everything is computed in double from the float ends;
// the ends, the step and q are stored as floats.
#pragma once

#include <string>

namespace kova {

struct Ticks {
  float low = 0, high = 0;  // rounded ends, in the order of the arguments (a's end first)
  float step = 0;           // labelled step S
  int subdiv = 0;           // minor intervals per labelled step (4 or 5)
  // Search state the label format uses: the nudged minor step s, q and the candidate kind
  // (1: 2p, 2: 5p, 3: 10p).
  double minor = 0;
  float pixelsPerMinor = 0;
  int kind = 0;
};

// Rounds the axis a .. b (either order, a != b, both finite) of length pixels. A range with
// no span or a non-finite end comes back as a .. b with step 0 and subdiv 0.
Ticks NiceTicks(float a, float b, int length);

// The printf format of the labels of an axis whose rounded ends are a and b: fixed point
// right-aligned ("%5.2f", "%7.0f") or exponent form left-aligned ("%-12.2e"). Empty for a
// range NiceTicks cannot round.
std::string NiceTicksFormat(float a, float b, int length);

// A float printed with a tick label format (the value widened to double, as printf takes it).
std::string FormatTick(const std::string& format, float value);

}  // namespace kova
