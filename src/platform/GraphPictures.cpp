// The platform's PictureWriter: an Image for PNG and BMP files, the printer's PDF output for PDF
// files, both painted by PaintGraph.
#include "platform/GraphPictures.h"

#include <cctype>
#include <clocale>
#include <cstdio>
#include <string>

#include "graph/GraphDraw.h"
#include "model/Paths.h"
#include "platform/GraphPrintout.h"
#include "platform/Image.h"
#include "platform/Printer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

namespace kova {

namespace {

bool EndsWithPdf(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".pdf";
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

  PictureResult Write(GraphState& g, const std::string& path, Size size) override {
    if (EndsWithPdf(path)) return WritePdf(g, path, size);
    Image image(size.w, size.h);
    const PictureResult drawn = FromPaint(PaintGraph(g, image.DC()));
    if (drawn != PictureResult::Written) return drawn;
    return image.Save(path) ? PictureResult::Written : PictureResult::WriteFailed;
  }

 private:
  static PictureResult WritePdf(GraphState& g, const std::string& path, Size size) {
    GraphPrintout printout(g);
    Printer printer;
    std::string bytes;
    if (!printer.PrintToPdfBytes(printout, bytes, size)) return PictureResult::WriteFailed;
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
