// Kova's random generator: a 32-bit linear congruential generator shared by the random
// test-set selection and the weight initialisation.
#pragma once

#include <cstdint>

namespace kova {

constexpr int32_t kRandMax = 32767;

// state = state * 22695477 + 1 (mod 2^32); each draw is bits 16 to 30 of the new state.
class KovaRandom {
 public:
  void Seed(uint32_t seed) { state_ = seed; }
  void SeedWithTime();  // the calendar time in seconds
  int32_t Draw() {
    state_ = state_ * 22695477u + 1u;
    return int32_t((state_ >> 16) & 0x7FFF);
  }
  uint32_t State() const { return state_; }

 private:
  uint32_t state_ = 1;
};

// The one generator of the process. Tests may seed it (or install a clock) for repeatable runs.
KovaRandom& TheRandom();

// Replaces the source of "the calendar time in seconds" used by SeedWithTime; nullptr restores
// the system clock. For tests, and for kova-cli's --seed.
void SetRandomClock(uint32_t (*clock)());

}  // namespace kova
