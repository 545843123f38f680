// The portable kernels (row kernels in plain C++, block kernels over 4-float vectors, which
// every target has) and the choice between them and the vector forms.
#include "engine/Kernels.h"

#include "engine/KernelsPortable.h"

#include <atomic>
#include <cmath>

namespace kova::kernels {
namespace {

#define KOVA_KERNEL
#include "engine/KernelsBlock.h"
#undef KOVA_KERNEL

using Portable = Block<4, 6, 4, 3>;

// The two arrays must not overlap, since `__restrict` lets the compiler assume so.
void SigmoidDerivPortable(float* __restrict y, float* __restrict deriv, int32_t nodes) {
  for (int32_t j = 0; j < nodes; ++j) {
    // A net input of -800 makes exp overflow to infinity, and 1 / infinity gives 0, so output and
    // derivative both end at 0 rather than NaN.
    const double v = 1.0 / (1.0 + std::exp(-double(y[j])));
    y[j] = float(v);
    // Taken from the unrounded v; using the float just stored in y[j] could change the last bits.
    deriv[j] = float(v * (1.0 - v));
  }
}

// Entries are matched to KernelSet's fields by position; NetInputs and BackSums share a signature,
// so swapping them would still compile.
const KernelSet kPortable{"portable",
                          portable::NetInputs,
                          portable::BackSums,
                          portable::Accumulate,
                          portable::Update,
                          Portable::NetInputs,
                          Portable::FillPanels,
                          Portable::NetInputsPanels,
                          Portable::kPanelNodes,
                          Portable::BackSums,
                          Portable::Accumulate,
                          Portable::AccumulateUpdate,
                          SigmoidDerivPortable,
                          4};

std::atomic<const KernelSet*> gForced{nullptr};

// The processor is probed on the first call only; the static keeps that choice afterwards.
const KernelSet& AutomaticKernels() {
  static const KernelSet* const chosen = [] {
    if (const KernelSet* avx512 = Avx512Kernels()) return avx512;
    const KernelSet* avx2 = Avx2Kernels();
    return avx2 ? avx2 : &kPortable;
  }();
  return *chosen;
}

}  // namespace

const KernelSet& PortableKernels() { return kPortable; }

const KernelSet& ActiveKernels() {
  const KernelSet* forced = gForced.load(std::memory_order_relaxed);
  return forced ? *forced : AutomaticKernels();
}

// Only the pointer is kept, so the set must outlive its use here.
void UseKernels(const KernelSet* set) { gForced.store(set, std::memory_order_relaxed); }

}  // namespace kova::kernels
