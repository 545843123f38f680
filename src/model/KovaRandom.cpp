// The process-wide random generator and its time seed.
#include "model/KovaRandom.h"

#include <ctime>

namespace kova {

namespace {
uint32_t (*g_clock)() = nullptr;
}

void KovaRandom::SeedWithTime() { state_ = g_clock ? g_clock() : uint32_t(std::time(nullptr)); }

KovaRandom& TheRandom() {
  static KovaRandom generator;
  return generator;
}

void SetRandomClock(uint32_t (*clock)()) { g_clock = clock; }

}  // namespace kova
