// The graph windows that commands open, seen from a test: a watcher that finds every NetGraph
// window as soon as it shows, records its graph and lets the test act on it (by default it
// closes it with Exit), so that a command's local loops run to their end.
#pragma once

#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "platform/Frame.h"
#include "resources/Ids.h"
#include "windows/NetGraphDlg.h"

namespace kova::test {

struct SeenGraph {
  int kind = -1;
  int32_t node = 0;
  std::string title;
  int points = 0;  // of curve 0
};

class GraphWatcher {
 public:
  using Action = std::function<void(NetGraphDlg&)>;
  // act runs once per window inside its loop; it must close the window (Exit does).
  explicit GraphWatcher(Action act = [](NetGraphDlg& f) { f.Trigger(kCmdGraphExit); })
      : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(1);
    // A safety net, so that a failing test cannot hang in a local loop.
    QObject::connect(&safety_, &QTimer::timeout, [] {
      for (DecoratedFrame* f : DecoratedFrame::All())
        if (auto* g = dynamic_cast<NetGraphDlg*>(f)) g->CloseRequested();
    });
    safety_.start(20000);
  }
  const std::vector<SeenGraph>& Seen() const { return seen_; }

 private:
  void Look() {
    for (DecoratedFrame* f : DecoratedFrame::All()) {
      auto* frame = dynamic_cast<NetGraphDlg*>(f);
      if (!frame || frame->Closed() || !frame->IsVisible()) continue;
      const GraphState& g = frame->Graph()->State();
      seen_.push_back({int(g.Kind), g.Node, g.Curves.Title, g.Curves.nPoints[0]});
      act_(*frame);
    }
  }
  Action act_;
  QTimer timer_, safety_;
  std::vector<SeenGraph> seen_;
};

}  // namespace kova::test
