// The AVX2 row kernels.
#include "engine/Kernels.h"

namespace kova::kernels {

const KernelSet* Avx2Kernels() { return nullptr; }

}  // namespace kova::kernels
