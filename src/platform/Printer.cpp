// Printing a printout on a QPrinter: the print dialog through the interaction object, then the
// pages in order; or straight into a PDF file.
#include "platform/Printer.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "model/Paths.h"

#include "platform/Interaction.h"
#include "platform/PainterDC.h"
#include "platform/PlatformImpl.h"
#include "platform/PrinterImpl.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QSizeF>
#include <QString>

namespace kova {

// Draws the chosen pages of a Printout on a QPrinter. Both public routes end in Render, which
// settles the page range, opens one painter and calls SetPrintParams once before the first
// PrintPage. Print works on the QPrinter kept in Impl, which the print dialog may change, while
// PrintToPdf sets up a QPrinter of its own and so leaves those settings alone.
Printer::Printer() : impl_(std::make_unique<Impl>()) {}
Printer::~Printer() = default;

// Pages first..last of printout on printer (the count taken after SetPrintParams, which
// measures the page); false when the printer could not be opened.
static bool Render(QPrinter& printer, Printout& printout) {
  printer.setDocName(ToQ(printout.Title()));
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  PainterDC dc(&painter, Size{printer.width(), printer.height()}, true);
  printout.SetPrintParams(dc);
  int count = std::max(1, printout.PageCount());
  int first = 1, last = count;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::clamp(printer.fromPage(), 1, count);
    last = std::clamp(printer.toPage() > 0 ? printer.toPage() : count, first, count);
  }
  for (int page = first; page <= last; ++page) {
    if (page > first && !printer.newPage()) {
      painter.end();
      return false;
    }
    printout.PrintPage(dc, page);
  }
  return painter.end();
}

bool Printer::Print(Window* parent, Printout& printout, bool prompt) {
  // The QPrinter outlives one call, so the range of an earlier print is cleared before the dialog
  // sees it.
  impl_->printer.setFromTo(0, 0);
  impl_->printer.setPrintRange(QPrinter::AllPages);
  if (prompt && !Interaction::Current().PrintDialog(parent, *this, printout.PageCount() > 1))
    return false;
  if (Render(impl_->printer, printout)) return true;
  ShowMessage(parent, "The document could not be printed.", "Printer Error");
  return false;
}

namespace {

// A PDF file ends with its end-of-file marker (and a line end); a page cut short by a full disk
// does not.
bool CompletePdf(const std::string& bytes) {
  const size_t end = bytes.rfind("%%EOF");
  return end != std::string::npos && bytes.size() - end <= 7;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// The reason a page printed into dir came out short: a full disk when dir has no room left.
int ShortPageReason(const std::string& dir) {
  struct statvfs fs;
  return ::statvfs(dir.c_str(), &fs) == 0 && fs.f_bavail == 0 ? ENOSPC : EIO;
}

}  // namespace

bool Printer::PrintToPdfBytes(Printout& printout, std::string& bytes, Size pagePoints, int dpi) {
  bytes.clear();
  const std::string tmp = MakeUniqueTempFile("Kova");
  if (tmp.empty()) return false;
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  if (dpi > 0) pdf.setResolution(dpi);
  if (pagePoints.w > 0 && pagePoints.h > 0) {
    const QSizeF points(pagePoints.w, pagePoints.h);
    pdf.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageOrientation(QPageLayout::Portrait);
  }
  pdf.setOutputFileName(QString::fromLocal8Bit(tmp.c_str()));
  errno = 0;
  bool ok = Render(pdf, printout) && ReadWholeFile(tmp, bytes);
  if (ok && !CompletePdf(bytes)) {
    errno = ShortPageReason(TempDir());
    ok = false;
  }
  const int reason = errno != 0 ? errno : EIO;
  std::remove(tmp.c_str());
  if (!ok) errno = reason;
  return ok;
}

bool Printer::PrintToPdf(Printout& printout, const std::string& path, Size pagePoints, int dpi) {
  std::string bytes;
  return PrintToPdfBytes(printout, bytes, pagePoints, dpi) &&
         WriteFileSafely(path, bytes.data(), bytes.size());
}

}  // namespace kova
