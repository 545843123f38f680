// The recall pass over every record of the recall data.
#include "analysis/Recall.h"

#include "engine/ForwardPass.h"

namespace kova {

void RecallPass(NetRecord& net) {
  for (int32_t r = 0; r < net.trainPats; ++r) ForwardEval(net, r);
  net.Iteration = 5;
  net.RmsTest = 0;
  net.CorrTest = 0;
  net.StorageReady = 1;
}

}  // namespace kova
