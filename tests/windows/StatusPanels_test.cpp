// The status panels' templates in the dialog font of this desktop: every label and heading fits
// its rectangle, the widest values fit their fields, and no two controls overlap.
#include "windows/StatusPanels.h"

#include <gtest/gtest.h>

#include <string>

#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {
namespace {

// Strict comparisons let controls share an edge: one spanning x 0 to 10 and another starting at x
// 10 do not overlap.
bool Overlap(const ControlTemplate& a, const ControlTemplate& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Bounds and overlaps are compared in template units, but text widths are in pixels, so each
// rectangle goes through the created panel's UnitsToPixels before its text is measured.
void CheckLayout(const DialogTemplate& t) {
  Dialog panel(nullptr, t);
  panel.CreateModeless();
  for (const ControlTemplate& c : t.controls) {
    EXPECT_LE(c.x + c.w, t.width) << t.name << " " << c.id << " " << c.text;
    EXPECT_LE(c.y + c.h, t.height) << t.name << " " << c.id << " " << c.text;
    if (c.kind == ControlKind::GroupBox || c.text.empty()) continue;
    const Rect r = panel.UnitsToPixels(c.x, c.y, c.w, c.h);
    EXPECT_LE(panel.TextWidth(c.text) + 2, r.w) << t.name << ": " << c.text;
  }
  // Starting j at i + 1 compares each pair once and keeps a control from being tested against
  // itself.
  for (size_t i = 0; i < t.controls.size(); ++i)
    for (size_t j = i + 1; j < t.controls.size(); ++j) {
      const ControlTemplate& a = t.controls[i];
      const ControlTemplate& b = t.controls[j];
      // A group box frames other controls, so its rectangle may cover theirs.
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
    int id;
    const char* text;
  } values[] = {{130, "Gaussian"},  {111, "12345678"}, {113, "1000001"},  {127, "0.123456"},
                {125, "100.0%"},    {123, "9999999K"}, {124, "99:59:59"}, {121, "0.123456"},
                {119, "-0.123456"}, {114, "100.0%"}};
  for (const auto& v : values) {
    const ControlTemplate* field = nullptr;
    for (const ControlTemplate& c : panel.Template().controls)
      if (c.id == v.id) field = &c;
    // ASSERT ends the test here on an unknown id, before the null field is dereferenced below; the
    // remaining values then go unchecked.
    ASSERT_NE(field, nullptr) << v.id;
    const Rect r = panel.UnitsToPixels(field->x, field->y, field->w, field->h);
    // The value must leave 4 pixels spare: a text 40 pixels wide needs a field of at least 44.
    EXPECT_LE(panel.TextWidth(v.text) + 4, r.w) << v.id << " " << v.text;
  }
}

}  // namespace
}  // namespace kova
