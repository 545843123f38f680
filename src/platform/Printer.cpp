// Printing a printout on a QPrinter: the print dialog through the interaction object, then the
// pages in order; or straight into a PDF file.
#include "platform/Printer.h"

#include <algorithm>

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
  impl_->printer.setFromTo(0, 0);
  impl_->printer.setPrintRange(QPrinter::AllPages);
  if (prompt && !Interaction::Current().PrintDialog(parent, *this, printout.PageCount() > 1))
    return false;
  if (Render(impl_->printer, printout)) return true;
  ShowMessage(parent, "The document could not be printed.", "Printer Error");
  return false;
}

bool Printer::PrintToPdf(Printout& printout, const std::string& path, Size pagePoints, int dpi) {
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  if (dpi > 0) pdf.setResolution(dpi);
  if (pagePoints.w > 0 && pagePoints.h > 0) {
    const QSizeF points(pagePoints.w, pagePoints.h);
    pdf.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageOrientation(QPageLayout::Portrait);
  }
  pdf.setOutputFileName(QString::fromLocal8Bit(path.c_str()));
  return Render(pdf, printout);
}

}  // namespace kova
