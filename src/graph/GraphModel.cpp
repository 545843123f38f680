// The graph kinds' history columns.
#include "graph/GraphModel.h"

namespace kova {

int HistoryColumn(GraphKind kind) {
  switch (kind) {
    case GraphKind::RmsTrainHistory:
      return 0;
    case GraphKind::RmsTestHistory:
      return 1;
    case GraphKind::EtaHistory:
      return 2;
    case GraphKind::CorrTrainHistory:
      return 3;
    case GraphKind::CorrTestHistory:
      return 4;
    case GraphKind::TolTrainHistory:
      return 5;
    case GraphKind::TolTestHistory:
      return 6;
    default:
      return -1;
  }
}

}  // namespace kova
