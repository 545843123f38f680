// The device context's value helpers (rectangle overlap, picture sizes), and the recording
// context that drawing tests paint on.
#include "graph/DeviceContext.h"

#include <string>
#include <vector>

#include "support/RecordingDC.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

TEST(Intersect, OverlapOrAnEmptyRectangle) {
  struct Case {
    Rect a, b, expected;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},         // corners overlap
      {{0, 0, 100, 50}, {10, 10, 20, 20}, {10, 10, 20, 20}},  // b inside a
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 0}},         // touching edges share no pixel
      {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}},       // apart
      {{-5, -5, 10, 10}, {0, 0, 640, 480}, {0, 0, 5, 5}},     // off the device's top left
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Intersect(c.a, c.b), c.expected) << c.b.x << "," << c.b.y;
    EXPECT_EQ(Intersect(c.b, c.a), c.expected) << "reversed " << c.b.x << "," << c.b.y;
  }
  EXPECT_TRUE(Intersect({0, 0, 10, 10}, {10, 0, 5, 5}).IsEmpty());
}

TEST(Picture, SizeComesFromTheXpmHeaderOrThePixelBuffer) {
  static const char* const good[] = {"3 2 2 1", "a c #000000", "b c #FFFFFF", "aba", "bab"};
  static const char* const words[] = {"three by two"};
  static const char* const noColours[] = {"3 2 0 1"};
  static const char* const empty[] = {nullptr};
  EXPECT_EQ(Picture::FromXpm(good).Extent(), (Size{3, 2}));
  EXPECT_EQ(Picture::FromXpm(good).width, 3);
  EXPECT_EQ(Picture::FromXpm(words).Extent(), (Size{0, 0}));
  EXPECT_EQ(Picture::FromXpm(noColours).Extent(), (Size{0, 0}));
  EXPECT_EQ(Picture::FromXpm(empty).Extent(), (Size{0, 0}));
  EXPECT_EQ(Picture::FromPixels(4, 1, {1, 2, 3, 4}).Extent(), (Size{4, 1}));
}

// How a drawing test reads: paint on the recording context, then compare the calls. Here a
// clipped marker in the way graph curves clip theirs: remember the clip box, narrow it, draw,
// restore it.
TEST(RecordingDC, RecordsEachCallWithItsArgumentsAndFollowsTheClipBox) {
  test::RecordingDC dc({200, 100});
  const Rect saved = dc.ClipBox();
  dc.IntersectClip({10, 10, 50, 50});
  EXPECT_EQ(dc.ClipBox(), (Rect{10, 10, 50, 50}));
  dc.SelectPen({Rgb(0, 0, 255), 2, PenStyle::Dot});
  dc.SelectBrush({0, true});
  dc.DrawLine(0, 0, 30, 40);
  const Point corners[] = {{1, 2}, {3, 4}, {5, 6}};
  dc.DrawPolygon(corners);
  dc.TextOut(100, 5, "Title", HAlign::Centre);
  dc.SetClip(saved);
  EXPECT_EQ(dc.ClipBox(), (Rect{0, 0, 200, 100}));
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{
                            "IntersectClip 10 10 50 50",
                            "SelectPen 0000ff 2 Dot",
                            "SelectBrush hollow",
                            "MoveTo 0 0",
                            "LineTo 30 40",
                            "DrawPolygon 1,2 3,4 5,6",
                            "TextOut 100 5 Centre Top Title",
                            "SetClip 0 0 200 100",
                        }));
  EXPECT_EQ(dc.Named("TextOut").size(), 1u);
  EXPECT_EQ(dc.TextExtent("Title"), (Size{40, 16}));
}

}  // namespace
}  // namespace kova
