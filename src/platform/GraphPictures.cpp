// The platform's PictureWriter: an Image for PNG and BMP files, the printer's PDF output for PDF
// files and Qt's SVG generator for SVG files, all painted by PaintGraph.
#include "platform/GraphPictures.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "graph/GraphDraw.h"
#include "model/Paths.h"
#include "platform/GraphPrintout.h"
#include "platform/Image.h"
#include "platform/PainterDC.h"
#include "platform/Printer.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageLogContext>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <QSvgGenerator>
#include <QtGlobal>

namespace kova {

namespace {

bool EndsWith(const std::string& path, const char* ending) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == ending;
}

PictureResult FromPaint(PaintResult r) {
  if (r == PaintResult::TooSmall) return PictureResult::TooSmall;
  if (r == PaintResult::ContourFailed) return PictureResult::ContourFailed;
  return PictureResult::Written;
}

// kova-cli's standard error carries Kova's own messages; Qt's notes on the environment (such as
// "XDG_RUNTIME_DIR not set") are dropped while pictures are made, its errors are kept.
void QuietQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  (void)context;
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "kova-cli: Qt: %s\n", text.toLocal8Bit().constData());
  // The platform the user chose could not start (an X11 platform without a display, say).
  if (type == QtFatalMsg && !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    std::fprintf(stderr,
                 "kova-cli: QT_QPA_PLATFORM is '%s'; without it pictures are drawn "
                 "offscreen\n",
                 qgetenv("QT_QPA_PLATFORM").constData());
}

class QtPictureWriter : public PictureWriter {
 public:
  QtPictureWriter() {
    if (QCoreApplication::instance()) return;
    previousHandler_ = qInstallMessageHandler(QuietQtMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a runtime directory Qt would make "runtime-USER" in $TMPDIR and leave it there;
    // the private temporary directory (mode 0700, removed at exit) serves instead.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
      qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(TempDir()));
    // Qt sets the process locale from the environment when the application is made.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    std::setlocale(LC_ALL, locale.c_str());
  }
  ~QtPictureWriter() override {
    app_.reset();
    if (previousHandler_) qInstallMessageHandler(previousHandler_);
  }
  QtPictureWriter(const QtPictureWriter&) = delete;
  QtPictureWriter& operator=(const QtPictureWriter&) = delete;

  PictureResult Write(GraphState& g, const std::string& path, Size size, int dpi) override {
    if (EndsWith(path, ".pdf")) return WritePdf(g, path, size, dpi);
    if (EndsWith(path, ".svg")) return WriteSvg(g, path, size, dpi);
    Image image(size.w, size.h);
    g.Picture = 1;
    const PictureResult drawn = FromPaint(PaintGraph(g, image.DC()));
    g.Picture = 0;
    if (drawn != PictureResult::Written) return drawn;
    return image.Save(path) ? PictureResult::Written : PictureResult::WriteFailed;
  }

 private:
  static PictureResult WriteSvg(GraphState& g, const std::string& path, Size size, int dpi) {
    const Size pixels = PointsToPixels(size, dpi);
    // Made whole in memory, then written as every file Kova writes (beside the destination and
    // renamed over it).
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return PictureResult::WriteFailed;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(pixels.w, pixels.h));
    svg.setViewBox(QRect(0, 0, pixels.w, pixels.h));
    svg.setResolution(dpi);
    svg.setTitle(QString::fromStdString(g.Curves.Title));
    svg.setDescription(QStringLiteral("Kova NetGraph"));
    QPainter painter;
    if (!painter.begin(&svg)) return PictureResult::WriteFailed;
    PaintResult painted = PaintResult::TooSmall;
    {
      PainterDC dc(&painter, pixels, false);
      // The SVG generator writes a group with the full style at every change of colour: the
      // contour polygons, which tile the grid without overlapping, are drawn band by band (a
      // 40 x 40 grid in 256 colours takes a tenth of the bytes), then given back their order.
      std::vector<ContourPolygon> polygons = g.Contour.Polygons;
      std::stable_sort(
          g.Contour.Polygons.begin(), g.Contour.Polygons.end(),
          [](const ContourPolygon& a, const ContourPolygon& b) { return a.Band < b.Band; });
      g.Picture = 1;
      painted = PaintGraph(g, dc);
      g.Picture = 0;
      g.Contour.Polygons = std::move(polygons);
    }
    const bool ended = painter.end();
    const PictureResult drawn = FromPaint(painted);
    // A graph that could not be drawn writes nothing.
    if (drawn != PictureResult::Written) return drawn;
    if (!ended) return PictureResult::WriteFailed;
    return WriteFileSafely(path, bytes.constData(), size_t(bytes.size()))
               ? PictureResult::Written
               : PictureResult::WriteFailed;
  }

  // A size in points (1/72 inch) in pixels of dpi dots per inch, at least 1 by 1.
  static Size PointsToPixels(Size points, int dpi) {
    return Size{std::max(1, int(std::lround(points.w * double(dpi) / 72.0))),
                std::max(1, int(std::lround(points.h * double(dpi) / 72.0)))};
  }

  static PictureResult WritePdf(GraphState& g, const std::string& path, Size size, int dpi) {
    GraphPrintout printout(g);
    Printer printer;
    std::string bytes;
    if (!printer.PrintToPdfBytes(printout, bytes, size, dpi)) return PictureResult::WriteFailed;
    // A graph that could not be drawn writes nothing.
    const PictureResult drawn = FromPaint(printout.Result());
    if (drawn != PictureResult::Written) return drawn;
    return WriteFileSafely(path, bytes.data(), bytes.size()) ? PictureResult::Written
                                                             : PictureResult::WriteFailed;
  }

  int argc_ = 1;
  char name_[9] = "kova-cli";
  char* argv_[2] = {name_, nullptr};
  QtMessageHandler previousHandler_ = nullptr;
  std::unique_ptr<QGuiApplication> app_;  // made only when no application exists
};

}  // namespace

std::unique_ptr<PictureWriter> MakePictureWriter() { return std::make_unique<QtPictureWriter>(); }

}  // namespace kova
