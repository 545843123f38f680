// The AVX-512 block kernels: sixteen floats per register and, with 32 registers, twelve
// patterns or six rows side by side. The row kernels of this set are the AVX2 ones.
#include "engine/Kernels.h"

#include <cstdint>

namespace kova::kernels {
namespace {

#define KOVA_KERNEL __attribute__((target("avx512f")))
#include "engine/KernelsBlock.h"
#include "engine/KernelsSigmoid.h"
#undef KOVA_KERNEL

using Avx512 = Block<16, 12, 6, 4>;

}  // namespace
}  // namespace kova::kernels

namespace kova::kernels {

const KernelSet* Avx512Kernels() {
  __builtin_cpu_init();
  const KernelSet* avx2 = Avx2Kernels();
  if (!avx2 || !__builtin_cpu_supports("avx512f")) return nullptr;
  static const KernelSet set{"avx512",
                             avx2->NetInputs,
                             avx2->BackSums,
                             avx2->Accumulate,
                             avx2->Update,
                             Avx512::NetInputs,
                             Avx512::FillPanels,
                             Avx512::NetInputsPanels,
                             Avx512::kPanelNodes,
                             Avx512::BackSums,
                             Avx512::Accumulate,
                             Avx512::AccumulateUpdate,
                             SigmoidKernel<8>::Run,
                             16};
  return &set;
}

}  // namespace kova::kernels
