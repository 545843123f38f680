// Tick rounding and label formats of NetGraph axes.
#include "graph/Ticks.h"

#include <locale.h>

#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace kova {
namespace {

// Rounds axis ranges to labelled ticks and checks the printed labels. Table rows go through
// ExpectTicks, which hands the rounded ends on to the format choice, so a row checks both steps in
// the order an axis needs them. The single-range tests cover short and long axes, reversed ends,
// negative zero and ranges that cannot be rounded. The FormatTick tests then print values with
// such formats, also under a decimal-comma locale.
struct TickCase {
  float a, b;
  int length;
  float low, high, step;
  int subdiv;
  const char* format;
};

// Expectations do not stop at the first failure, so one bad row reports all its wrong values; the
// range and length in the message tell the rows apart.
void ExpectTicks(const TickCase& c) {
  const Ticks t = NiceTicks(c.a, c.b, c.length);
  const std::string where =
      std::to_string(c.a) + " .. " + std::to_string(c.b) + " over " + std::to_string(c.length);
  EXPECT_FLOAT_EQ(t.low, c.low) << where;
  EXPECT_FLOAT_EQ(t.high, c.high) << where;
  EXPECT_FLOAT_EQ(t.step, c.step) << where;
  EXPECT_EQ(t.subdiv, c.subdiv) << where;
  EXPECT_EQ(NiceTicksFormat(t.low, t.high, c.length), c.format) << where;
}

TEST(NiceTicks, CommonAxes) {
  // The ends move outward to multiples of the step: -0.1 .. 1.1 with step 0.2 becomes -0.2 .. 1.2,
  // that is -1 and 6 steps.
  const TickCase cases[] = {
      {0, 1, 500, 0, 1, 0.2f, 4, "%5.2f"},
      {-0.1f, 1.1f, 600, -0.2f, 1.2f, 0.2f, 4, "%5.2f"},
      {0, 100, 500, 0, 100, 20, 4, "%5.0f"},
      {0, 10000, 700, 0, 10000, 2000, 4, "%7.0f"},
      {0, 0.001f, 500, 0, 0.001f, 0.0002f, 4, "%7.4f"},
      {0, 1e7f, 600, 0, 1e7f, 2e6f, 4, "%-12.2e"},
  };
  for (const TickCase& c : cases) ExpectTicks(c);
}

TEST(NiceTicks, LabelFormsAtTheEdgesOfTheFixedForm) {
  // 999000 rounds up to a million, beyond the fixed form; 0.0001 keeps it, 0.000001 does not.
  const Ticks big = NiceTicks(0, 999000, 600);
  EXPECT_FLOAT_EQ(big.high, 1000000);
  EXPECT_EQ(NiceTicksFormat(big.low, big.high, 600), "%-12.2e");
  const Ticks small = NiceTicks(0, 0.0001f, 600);
  EXPECT_EQ(NiceTicksFormat(small.low, small.high, 600), "%8.5f");
  const Ticks tiny = NiceTicks(0, 0.000001f, 600);
  EXPECT_EQ(NiceTicksFormat(tiny.low, tiny.high, 600).back(), 'e');
}

TEST(NiceTicks, LengthCountsBetween400And800Pixels) {
  const float ranges[][2] = {{0, 1}, {-3.7f, 12.25f}, {0.001f, 0.0042f}};
  for (const auto& r : ranges) {
    // Exact comparison is right here: a length below 400 must give the very same ticks as 400, and
    // one above 800 the same as 800.
    const Ticks a = NiceTicks(r[0], r[1], 200), b = NiceTicks(r[0], r[1], 400);
    EXPECT_EQ(a.low, b.low);
    EXPECT_EQ(a.high, b.high);
    EXPECT_EQ(a.step, b.step);
    const Ticks c = NiceTicks(r[0], r[1], 800), d = NiceTicks(r[0], r[1], 1200);
    EXPECT_EQ(c.low, d.low);
    EXPECT_EQ(c.high, d.high);
    EXPECT_EQ(c.step, d.step);
    EXPECT_EQ(c.subdiv, d.subdiv);
  }
}

TEST(NiceTicks, ReversedRangeComesBackReversed) {
  const Ticks t = NiceTicks(1.1f, -0.1f, 600);
  EXPECT_FLOAT_EQ(t.low, 1.2f);
  EXPECT_FLOAT_EQ(t.high, -0.2f);
  // Only the ends swap; the step stays positive.
  EXPECT_FLOAT_EQ(t.step, 0.2f);
}

TEST(NiceTicks, NegativeZeroLowEndStartsAtPlusZero) {
  const Ticks t = NiceTicks(-0.0f, 1, 500);
  // -0.0 compares equal to 0, so only the sign bit shows the difference; FormatTick would print it
  // as -0.00.
  EXPECT_FALSE(std::signbit(t.low));
}

TEST(NiceTicks, EmptyOrNonFiniteRangeIsNotRounded) {
  const float nan = std::nanf("");
  for (const auto& r : {std::pair{2.0f, 2.0f}, std::pair{0.0f, nan}}) {
    const Ticks t = NiceTicks(r.first, r.second, 500);
    // Step 0 and an empty format mark a range without ticks.
    EXPECT_EQ(t.subdiv, 0);
    EXPECT_EQ(t.step, 0);
    EXPECT_EQ(NiceTicksFormat(r.first, r.second, 500), "");
  }
}

TEST(FormatTick, PrintsTheFloatWidened) {
  EXPECT_EQ(FormatTick("%5.2f", 0.2f), " 0.20");
  EXPECT_EQ(FormatTick("%-12.2e", 2e6f), "2.00e+06    ");
  EXPECT_EQ(FormatTick("%5.2f", -0.0f), "-0.00");
}

// The desktop program runs in the user's locale (Qt sets it from the environment); a decimal
// comma there changes neither a label format nor a label.
TEST(FormatTick, DecimalCommaLocaleChangesNothing) {
  const locale_t comma = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
  if (!comma) GTEST_SKIP() << "no de_DE.UTF-8 locale here";
  const locale_t old = uselocale(comma);
  const std::string fixed = NiceTicksFormat(0, 1, 500), exponent = NiceTicksFormat(0, 1e7f, 600);
  const std::string label = FormatTick("%5.2f", 0.2f);
  // The old locale must be back before comma is freed, since freeing a locale in use is undefined.
  uselocale(old);
  freelocale(comma);
  EXPECT_EQ(fixed, "%5.2f");
  EXPECT_EQ(exponent, "%-12.2e");
  EXPECT_EQ(label, " 0.20");
}

}  // namespace
}  // namespace kova
