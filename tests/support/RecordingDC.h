// RecordingDC: a device context that draws nothing and records every drawing call with its
// arguments as one line of text, so that a test states what a paint draws as a list of lines.
// Queries (sizes, metrics, the clip box, nearest colour) are answered from fixed figures and
// from the clipping calls so far, and are not recorded.
//
// Line forms (colours as six hex digits, rectangles as x y w h, point lists as x,y pairs):
//   SelectPen 0000ff 2 Dot        SelectBrush c0c0c0 | SelectBrush hollow
//   SelectFont Fixed              SetTextColour 000000
//   SelectFont 30px | SelectFont 36px Bold (SelectScaledFont; the metrics follow, see below)
//   TextUp 5 6 Centre Top Title (DrawTextUp: turned to read from bottom to top)
//   SetSmoothing on | SetSmoothing off
//   MoveTo 1 2   LineTo 3 4       DrawPolyline 1,2 3,4 ...   DrawPolygon 1,2 3,4 ...
//   DrawLines 1,2 3,4 5,6 7,8 ... (the ends of the lines, two by two)
//   DrawRectangle 0 0 10 10       DrawEllipse 0 0 10 10      FillRect 0 0 10 10 ffffff
//   TextOut 5 6 Centre Top Title  IntersectClip 0 0 10 10    SetClip 0 0 10 10
//   DrawPicture 1 1 293x271
#pragma once

#include <string>
#include <vector>

#include "graph/DeviceContext.h"

namespace kova::test {

class RecordingDC : public DeviceContext {
 public:
  explicit RecordingDC(Size size = {640, 480}, bool printer = false);

  // The recorded lines, in call order; Named(name) only those of one call ("TextOut").
  const std::vector<std::string>& Calls() const { return calls_; }
  std::vector<std::string> Named(const std::string& name) const;
  void Clear() { calls_.clear(); }

  // Fixed figures of the normal font: lines 16 pixels high (ascent 13, leading 2), every
  // character 8 pixels wide. Tests may change them before drawing. The normal font has 12
  // pixels per em: SelectScaledFont(p) makes metrics those figures times p / 12 (p at least 12),
  // SelectFont(Normal) brings back the figures it replaced.
  TextMetrics metrics{16, 13, 2, 8};

  Size DeviceSize() const override { return size_; }
  bool IsPrinter() const override { return printer_; }
  Colour NearestColour(Colour colour) const override { return colour; }

  void SelectPen(const Pen& pen) override;
  void SelectBrush(const Brush& brush) override;
  void SelectFont(Font font) override;
  void SelectScaledFont(int pixels, bool bold) override;
  void SetSmoothing(bool on) override { Record(on ? "SetSmoothing on" : "SetSmoothing off"); }
  void SetTextColour(Colour colour) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void DrawPolyline(std::span<const Point> points) override;
  void DrawLines(std::span<const Point> ends) override;
  void DrawRectangle(const Rect& r) override;
  void DrawEllipse(const Rect& r) override;
  void DrawPolygon(std::span<const Point> points) override;
  void FillRect(const Rect& r, Colour colour) override;
  void DrawText(int x, int y, const std::string& text, HAlign h, VAlign v) override;
  void DrawTextUp(int x, int y, const std::string& text, HAlign h, VAlign v) override;
  Size TextExtent(const std::string& text) const override;
  TextMetrics Metrics() const override { return metrics; }
  Rect ClipBox() const override { return clip_; }
  void IntersectClip(const Rect& r) override;
  void SetClip(const Rect& r) override;
  void DrawPicture(int x, int y, const Picture& picture) override;

 private:
  void Record(const std::string& line) { calls_.push_back(line); }
  Size size_;
  bool printer_;
  bool scaled_ = false;
  TextMetrics normal_;  // the normal font's figures while a scaled font is selected
  Rect clip_;
  std::vector<std::string> calls_;
};

}  // namespace kova::test
