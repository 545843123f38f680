// The device context over QPainter, drawn into an Image: outlines and fills land on the pixels
// their rectangles name, clipping narrows and restores, text sits where its alignment says,
// pictures are copied unscaled, batches of lines set the pixels of the same lines drawn one by
// one, and images are saved as BMP or PNG.
#include "platform/Image.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "graph/NetView.h"
#include "support/TestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace kova {
namespace {

constexpr Colour kWhite = 0xffffff, kBlack = 0x000000, kRed = 0xff0000, kBlue = 0x0000ff;

TEST(PainterDC, RectanglesOutlineTheirOwnEdgePixelsAndFillInside) {
  struct Case {
    const char* name;
    Pen pen;
    Brush brush;
    Colour edge, inside;
  };
  const Case cases[] = {
      {"defaults", Pen{}, Brush{}, kBlack, kWhite},
      {"red brush", Pen{kBlue, 1}, Brush{kRed}, kBlue, kRed},
      {"hollow brush", Pen{kBlue, 1}, Brush{kRed, true}, kBlue, 0x00ff00},
      {"no pen", Pen{kBlue, 1, PenStyle::None}, Brush{kRed}, kRed, kRed},
  };
  for (const Case& c : cases) {
    Image image(40, 30, 0x00ff00);
    DeviceContext& dc = image.DC();
    if (std::string(c.name) != "defaults") {
      dc.SelectPen(c.pen);
      dc.SelectBrush(c.brush);
    }
    dc.DrawRectangle({10, 10, 20, 10});
    EXPECT_EQ(image.Pixel(10, 10), c.edge) << c.name;
    EXPECT_EQ(image.Pixel(29, 19), c.edge) << c.name;
    EXPECT_EQ(image.Pixel(15, 15), c.inside) << c.name;
    EXPECT_EQ(image.Pixel(30, 15), 0x00ff00u) << c.name;  // right of the rectangle
    EXPECT_EQ(image.Pixel(15, 20), 0x00ff00u) << c.name;  // below it
  }
}

TEST(PainterDC, ShapesAndLinesUseTheSelectedPenAndBrush) {
  Image image(60, 60);
  DeviceContext& dc = image.DC();
  dc.SelectPen({kBlack, 1});
  dc.SelectBrush({kRed});
  dc.DrawEllipse({0, 0, 21, 21});
  const Point triangle[] = {{30, 30}, {58, 30}, {30, 58}};
  dc.DrawPolygon(triangle);
  dc.SelectPen({kBlue, 3});
  dc.DrawLine(0, 50, 20, 50);
  EXPECT_EQ(image.Pixel(10, 10), kRed);    // the ellipse's centre
  EXPECT_EQ(image.Pixel(1, 1), kWhite);    // its bounding box's corner
  EXPECT_EQ(image.Pixel(35, 35), kRed);    // inside the triangle
  EXPECT_EQ(image.Pixel(55, 55), kWhite);  // beyond its long side
  EXPECT_EQ(image.Pixel(10, 49), kBlue);   // the wide line covers the rows around it
  EXPECT_EQ(image.Pixel(10, 51), kBlue);
  EXPECT_EQ(image.Pixel(10, 53), kWhite);
}

TEST(PainterDC, ClippingNarrowsDrawingAndARememberedBoxRestoresIt) {
  Image image(40, 40);
  DeviceContext& dc = image.DC();
  const Rect whole = dc.ClipBox();
  EXPECT_EQ(whole, (Rect{0, 0, 40, 40}));
  dc.IntersectClip({5, 5, 30, 30});
  dc.IntersectClip({0, 0, 20, 20});
  EXPECT_EQ(dc.ClipBox(), (Rect{5, 5, 15, 15}));
  dc.FillRect({0, 0, 40, 40}, kBlue);
  dc.SetClip(whole);
  dc.FillRect({30, 30, 10, 10}, kRed);
  dc.IntersectClip({100, 100, 5, 5});  // no overlap: nothing is drawn any more
  EXPECT_TRUE(dc.ClipBox().IsEmpty());
  dc.FillRect({0, 0, 40, 40}, kBlack);
  EXPECT_EQ(image.Pixel(5, 5), kBlue);
  EXPECT_EQ(image.Pixel(19, 19), kBlue);
  EXPECT_EQ(image.Pixel(20, 20), kWhite);
  EXPECT_EQ(image.Pixel(4, 4), kWhite);
  EXPECT_EQ(image.Pixel(35, 35), kRed);
}

// The columns and rows of image that hold ink (not white), as a rectangle; redOnly is cleared
// when some ink is not a shade of red on white (smoothed text edges blend the two).
Rect InkBox(const Image& image, bool* redOnly) {
  const Size size = image.ImageSize();
  int left = size.w, top = size.h, right = -1, bottom = -1;
  *redOnly = true;
  for (int y = 0; y < size.h; ++y)
    for (int x = 0; x < size.w; ++x)
      if (const Colour c = image.Pixel(x, y); c != kWhite) {
        if ((c >> 16) != 0xff || ((c >> 8) & 0xff) != (c & 0xff)) *redOnly = false;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

TEST(PainterDC, TextSitsWhereItsAlignmentSaysInTheTextColour) {
  struct Case {
    HAlign h;
    VAlign v;
  };
  for (const Case c : {Case{HAlign::Left, VAlign::Top}, Case{HAlign::Centre, VAlign::Baseline},
                       Case{HAlign::Right, VAlign::Bottom}}) {
    Image image(200, 100);
    DeviceContext& dc = image.DC();
    dc.SetTextColour(kRed);
    const Size extent = dc.TextExtent("HHHH");
    const TextMetrics m = dc.Metrics();
    ASSERT_GT(extent.w, 0);
    EXPECT_EQ(extent.h, m.height);
    EXPECT_GE(m.avgCharWidth, 1);
    dc.TextOut(100, 50, "HHHH", c.h, c.v);
    bool redOnly = false;
    const Rect box = InkBox(image, &redOnly);
    const int left = c.h == HAlign::Left     ? 100
                     : c.h == HAlign::Centre ? 100 - extent.w / 2
                                             : 100 - extent.w;
    const int top = c.v == VAlign::Top        ? 50
                    : c.v == VAlign::Baseline ? 50 - m.ascent
                                              : 50 - m.height;
    EXPECT_NEAR(box.x, left, 3) << int(c.h);
    EXPECT_LE(box.Right(), left + extent.w + 1) << int(c.h);
    EXPECT_GE(box.y, top) << int(c.v);
    EXPECT_LE(box.Bottom(), top + m.height) << int(c.v);
    EXPECT_TRUE(redOnly) << "text is drawn in the text colour";
  }
}

// Turned text reads upwards: its start at the point, its top (the glyphs' tops) to the left.
TEST(PainterDC, TurnedTextRunsUpFromItsStartWithItsTopLeft) {
  Image image(100, 200);
  DeviceContext& dc = image.DC();
  dc.SetTextColour(kRed);
  const Size extent = dc.TextExtent("HHHH");
  dc.DrawTextUp(40, 150, "HHHH", HAlign::Left, VAlign::Top);
  bool redOnly = false;
  const Rect box = InkBox(image, &redOnly);
  EXPECT_GT(box.h, box.w);
  EXPECT_GE(box.x, 40);
  EXPECT_LE(box.Right(), 40 + extent.h);
  EXPECT_NEAR(box.Bottom(), 150, 3);
  EXPECT_NEAR(box.y, 150 - extent.w, 3);
  EXPECT_TRUE(redOnly);
}

// A scaled font has the pixels asked for, but never less than the normal font; Normal returns.
TEST(PainterDC, ScaledFontsGrowButNeverShrinkBelowTheNormalFont) {
  Image image(10, 10);
  DeviceContext& dc = image.DC();
  const TextMetrics normal = dc.Metrics();
  dc.SelectScaledFont(1, false);
  EXPECT_EQ(dc.Metrics().height, normal.height);
  dc.SelectScaledFont(60, true);
  EXPECT_GE(dc.Metrics().height, 60);
  EXPECT_GT(dc.Metrics().avgCharWidth, 2 * normal.avgCharWidth);
  dc.SelectFont(Font::Normal);
  EXPECT_EQ(dc.Metrics().height, normal.height);
}

TEST(PainterDC, PicturesAreCopiedUnscaledAtTheirPosition) {
  static const char* const xpm[] = {"2 1 2 1", "a c #FF0000", "b c #0000FF", "ab"};
  Image image(10, 10);
  DeviceContext& dc = image.DC();
  dc.DrawPicture(3, 4, Picture::FromXpm(xpm));
  dc.DrawPicture(0, 8, Picture::FromPixels(2, 2, {0x123456, 0x654321, 0x000000, 0xabcdef}));
  dc.DrawPicture(6, 0, Picture::FromPixels(3, 3, {kBlack}));  // too few pixels: not drawn
  EXPECT_EQ(image.Pixel(3, 4), kRed);
  EXPECT_EQ(image.Pixel(4, 4), kBlue);
  EXPECT_EQ(image.Pixel(5, 4), kWhite);
  EXPECT_EQ(image.Pixel(1, 8), 0x654321u);
  EXPECT_EQ(image.Pixel(1, 9), 0xabcdefu);
  EXPECT_EQ(image.Pixel(6, 0), kWhite);
  EXPECT_EQ(dc.NearestColour(0x123456), 0x123456u);  // a true-colour image shows every colour
  EXPECT_FALSE(dc.IsPrinter());
}

// Passes every call on to another context but draws a batch of lines one line at a time.
class OneByOneDC : public DeviceContext {
 public:
  explicit OneByOneDC(DeviceContext& dc) : dc_(dc) {}
  Size DeviceSize() const override { return dc_.DeviceSize(); }
  bool IsPrinter() const override { return dc_.IsPrinter(); }
  Colour NearestColour(Colour colour) const override { return dc_.NearestColour(colour); }
  void SelectPen(const Pen& pen) override { dc_.SelectPen(pen); }
  void SelectBrush(const Brush& brush) override { dc_.SelectBrush(brush); }
  void SelectFont(Font font) override { dc_.SelectFont(font); }
  void SetTextColour(Colour colour) override { dc_.SetTextColour(colour); }
  void MoveTo(int x, int y) override { dc_.MoveTo(x, y); }
  void LineTo(int x, int y) override { dc_.LineTo(x, y); }
  void DrawPolyline(std::span<const Point> points) override { dc_.DrawPolyline(points); }
  void DrawRectangle(const Rect& r) override { dc_.DrawRectangle(r); }
  void DrawEllipse(const Rect& r) override { dc_.DrawEllipse(r); }
  void DrawPolygon(std::span<const Point> points) override { dc_.DrawPolygon(points); }
  void FillRect(const Rect& r, Colour colour) override { dc_.FillRect(r, colour); }
  void DrawText(int x, int y, const std::string& text, HAlign h, VAlign v) override {
    dc_.DrawText(x, y, text, h, v);
  }
  Size TextExtent(const std::string& text) const override { return dc_.TextExtent(text); }
  TextMetrics Metrics() const override { return dc_.Metrics(); }
  Rect ClipBox() const override { return dc_.ClipBox(); }
  void IntersectClip(const Rect& r) override { dc_.IntersectClip(r); }
  void SetClip(const Rect& r) override { dc_.SetClip(r); }
  void DrawPicture(int x, int y, const Picture& picture) override {
    dc_.DrawPicture(x, y, picture);
  }

 private:
  DeviceContext& dc_;
};

// The pixels that differ between two images of the same size.
int DifferingPixels(const Image& a, const Image& b) {
  int differ = 0;
  for (int y = 0; y < a.ImageSize().h; ++y)
    for (int x = 0; x < a.ImageSize().w; ++x) differ += a.Pixel(x, y) != b.Pixel(x, y);
  return differ;
}

TEST(PainterDC, BatchedLinesSetThePixelsOfTheSameLinesOneByOne) {
  // The network view of a 784-128-10 design (its last input nodes' lines run past the right
  // edge), at two sizes.
  NetRecord net;
  net.FileName.clear();
  net.nLayers = 3;
  const int32_t units[] = {784, 128, 10}, trans[] = {kSigmoid, kTanh, kSech};
  for (int i = 0; i < 3; ++i) {
    net.Layers[i].nUnits = units[i];
    net.Layers[i].TransFunc = trans[i];
  }
  for (Size size : {Size{640, 480}, Size{333, 250}}) {
    Image batched(size.w, size.h), oneByOne(size.w, size.h);
    DrawNetView(batched.DC(), net, size);
    OneByOneDC lines(oneByOne.DC());
    DrawNetView(lines, net, size);
    EXPECT_EQ(DifferingPixels(batched, oneByOne), 0) << size.w << " x " << size.h;
  }

  // Random lines in and far out of the image, steep and shallow, rising and falling, with thin,
  // thick and dotted pens, unclipped and under a clip; the current position afterwards.
  std::mt19937 gen(17u);
  std::uniform_int_distribution<int> coordinate(-60, 160);
  std::vector<Point> ends;
  for (int i = 0; i < 400; ++i) ends.push_back({coordinate(gen), coordinate(gen)});
  ends.push_back({50, 50});  // an odd last point is no line
  for (const Pen& pen : {Pen{kRed, 1}, Pen{kBlue, 3}, Pen{kBlack, 1, PenStyle::Dot}}) {
    for (bool clip : {false, true}) {
      Image batched(100, 80), oneByOne(100, 80);
      OneByOneDC lines(oneByOne.DC());
      for (DeviceContext* dc : {&batched.DC(), static_cast<DeviceContext*>(&lines)}) {
        dc->SelectPen(pen);
        if (clip) dc->IntersectClip({10, 5, 70, 60});
        dc->DrawLines(ends);
        dc->LineTo(0, 79);
      }
      EXPECT_EQ(DifferingPixels(batched, oneByOne), 0)
          << "pen width " << pen.width << (clip ? ", clipped" : "");
      const Rect box = clip ? Rect{10, 5, 70, 60} : Rect{0, 0, 100, 80};
      EXPECT_EQ(batched.DC().ClipBox(), box);
    }
  }
}

TEST(Image, SavesAWindowsBitmapOrAPngByTheName) {
  test::ScratchDir dir;
  Image image(8, 8, kRed);
  image.DC().FillRect({0, 0, 4, 4}, kBlue);
  ASSERT_TRUE(image.Save(dir.File("copy.bmp")));
  ASSERT_TRUE(image.Save(dir.File("copy.PNG")));
  EXPECT_EQ(test::ReadFile(dir.File("copy.bmp")).substr(0, 2), "BM");
  EXPECT_EQ(test::ReadFile(dir.File("copy.PNG")).substr(1, 3), "PNG");
  EXPECT_FALSE(image.Save(dir.File("no/such/dir/copy.bmp")));
  EXPECT_EQ(image.Pixel(0, 0), kBlue);  // drawing reached the image before it was saved
}

TEST(Image, ClipboardKeepsThePictureAsItWasWhenCopied) {
  Image image(4, 4, kRed);
  image.CopyToClipboard();
  image.DC().FillRect({0, 0, 4, 4}, kBlue);
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.width(), 4);
  EXPECT_EQ(copied.pixel(0, 0) & 0xffffffu, kRed);
  EXPECT_EQ(image.Pixel(0, 0), kBlue);
}

}  // namespace
}  // namespace kova
