// The status panels' templates in the dialog font of this desktop: every label and heading fits
// its rectangle, the widest values fit their fields, and no two controls overlap.
#include "windows/StatusPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {
namespace {

// Checks the panel templates against measured text and against the field lists that the refresh
// functions produce. CheckLayout covers bounds, label widths and overlaps, while the later tests
// turn panel keys into control ids and look those up in the templates. Overlap uses strict
// comparisons, so touching edges do not count: with a at x 0, width 10, and b at x 10, 10 < 10 is
// false.
bool Overlap(const ControlTemplate& a, const ControlTemplate& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void CheckLayout(const DialogTemplate& t) {
  Dialog panel(nullptr, t);
  panel.CreateModeless();
  for (const ControlTemplate& c : t.controls) {
    EXPECT_LE(c.x + c.w, t.width) << t.name << " " << c.id << " " << c.text;
    EXPECT_LE(c.y + c.h, t.height) << t.name << " " << c.id << " " << c.text;
    // Group boxes and empty fields have had their bounds checked above; only the text measurement
    // is skipped.
    if (c.kind == ControlKind::GroupBox || c.text.empty()) continue;
    const Rect r = panel.UnitsToPixels(c.x, c.y, c.w, c.h);
    // Pixels are compared here, with 2 to spare: a 50 pixel label needs a rectangle at least 52
    // wide.
    EXPECT_LE(panel.TextWidth(c.text) + 2, r.w) << t.name << ": " << c.text;
  }
  // Starting j at i + 1 visits each pair once and never compares a control with itself.
  for (size_t i = 0; i < t.controls.size(); ++i)
    for (size_t j = i + 1; j < t.controls.size(); ++j) {
      const ControlTemplate& a = t.controls[i];
      const ControlTemplate& b = t.controls[j];
      // A group box may surround other controls, so its overlaps are not errors.
      if (a.kind == ControlKind::GroupBox || b.kind == ControlKind::GroupBox) continue;
      EXPECT_FALSE(Overlap(a, b)) << t.name << ": " << a.id << " '" << a.text << "' and " << b.id
                                  << " '" << b.text << "'";
    }
}

TEST(StatusPanels, TemplatesFitTheirTexts) {
  CheckLayout(res::TRAIN_DLG());
  CheckLayout(res::RECALL_DLG());
}

TEST(StatusPanels, WidestValuesFitTheirFields) {
  TrainRunDlg panel;
  panel.CreateModeless();
  const struct {
    PanelKey key;
    const char* text;
  } values[] = {{PanelKey::Transfer, "Gaussian"},
                {PanelKey::NetSize, "12345678"},
                {PanelKey::LrcStart, "1000001"},
                {PanelKey::LearnRate, "0.123456"},
                {PanelKey::Percent, "100.0%"},
                {PanelKey::Speed, "9999999K"},
                {PanelKey::TimeLeft, "99:59:59"},
                {PanelKey::TrainRms, "0.123456"},
                {PanelKey::TrainCorrelation, "-0.123456"},
                {PanelKey::TrainTolCorrect, "100.0%"}};
  for (const auto& v : values) {
    const int id = TrainPanelControl(v.key);
    const ControlTemplate* field = nullptr;
    for (const ControlTemplate& c : panel.Template().controls)
      if (c.id == id) field = &c;
    // Stops the test before the null field is dereferenced below.
    ASSERT_NE(field, nullptr) << id;
    const Rect r = panel.UnitsToPixels(field->x, field->y, field->w, field->h);
    EXPECT_LE(panel.TextWidth(v.text) + 4, r.w) << id << " " << v.text;
  }
}

// Every field a refresh writes has a control of its own on its panel: with a test set,
// the tolerance monitor on and past iteration 5 the results refresh writes all its fields.
TEST(StatusPanels, EveryFieldHasItsOwnControl) {
  NetRecord net;
  net.nLayers = 3;
  for (int i = 0; i < 3; ++i) net.Layers[i].nUnits = 2;
  net.testPats = 1;
  net.Iteration = 6;
  RunState run;
  run.TolMonitor = 1;
  // Takes the key-to-control function as a parameter so both panels share one check, and returns
  // the number of distinct controls.
  const auto check = [](const DialogTemplate& t, const std::vector<PanelField>& fields,
                        int (*control)(PanelKey)) {
    std::set<int> seen;
    for (const PanelField& f : fields) {
      const int id = control(f.key);
      SCOPED_TRACE(t.name + " " + f.label + " " + std::to_string(id));
      // Insertion fails when two fields map to one control, where one value would overwrite the
      // other.
      EXPECT_TRUE(seen.insert(id).second);
      EXPECT_TRUE(std::any_of(t.controls.begin(), t.controls.end(),
                              [id](const ControlTemplate& c) { return c.id == id; }));
    }
    return seen.size();
  };
  // The three groups are joined before checking, so a control shared between groups is caught too.
  std::vector<PanelField> train = DefinitionFields(net);
  for (const auto& group : {ControlFields(net, run), ResultFields(net, run)})
    train.insert(train.end(), group.begin(), group.end());
  // The exact count also notices a field dropped from the lists, which the checks on single fields
  // cannot see.
  EXPECT_EQ(check(res::TRAIN_DLG(), train, TrainPanelControl), 31u);
  EXPECT_EQ(check(res::RECALL_DLG(), RecallFields(net), RecallPanelControl), 7u);
  // A key with no control on the recall panel maps to 0.
  EXPECT_EQ(RecallPanelControl(PanelKey::Iteration), 0);
}

}  // namespace
}  // namespace kova
