// The portable row kernels and the choice between them and the AVX2 kernels.
#include "engine/Kernels.h"

#include "engine/KernelsPortable.h"

#include <atomic>

namespace kova::kernels {
namespace {

const KernelSet kPortable{"portable", portable::NetInputs, portable::BackSums, portable::Accumulate,
                          portable::Update};

std::atomic<const KernelSet*> gForced{nullptr};

const KernelSet& AutomaticKernels() {
  static const KernelSet* const chosen = [] {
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

void UseKernels(const KernelSet* set) { gForced.store(set, std::memory_order_relaxed); }

}  // namespace kova::kernels
