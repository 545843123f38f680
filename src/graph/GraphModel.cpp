// The graph kinds' names and history columns.
#include "graph/GraphModel.h"

#include <string>

namespace kova {

namespace {

// Translates graph kinds to short names and back through one table, and history kinds to columns;
// the table must follow GraphKind's numbering, because its index is cast straight to a kind.
constexpr const char* kKindNames[kGraphKinds] = {
    "rms",       "test-rms", "eta",    "outputs",       "scatter",
    "errors",    "inputs",   "hidden", "contributions", "corr",
    "test-corr", "contours", "tol",    "test-tol",      "rms-both"};

}  // namespace

const char* GraphKindName(GraphKind kind) {
  const int k = int(kind);
  // A number outside the table gives an empty string, not null.
  return k >= 0 && k < kGraphKinds ? kKindNames[k] : "";
}

bool GraphKindFromText(const std::string& text, GraphKind& kind) {
  for (int k = 0; k < kGraphKinds; ++k)
    if (text == kKindNames[k] || text == std::to_string(k)) {
      kind = GraphKind(k);
      return true;
    }
  // kind keeps the caller's value here.
  return false;
}

int HistoryColumn(GraphKind kind) {
  // Kind numbers are no column numbers: CorrTrainHistory is kind 9 but column 3.
  switch (kind) {
    case GraphKind::RmsTrainHistory:
      return 0;
    case GraphKind::RmsTestHistory:
    case GraphKind::RmsBothHistory:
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
