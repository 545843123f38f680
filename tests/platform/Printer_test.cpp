// Printing: pages of a printout into a PDF file, and the print dialog's answer.
#include "platform/Printer.h"

#include <vector>

#include "graph/DeviceContext.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

// A printout of a chosen number of pages that keeps what it is handed, so a test can check page
// order and metrics once the job is over.
class Lines : public Printout {
 public:
  explicit Lines(int pages) : Printout("Report"), pages_(pages) {}
  // The figures are copied while the printing context is at hand; PrintPage later needs lineHeight
  // to place its rule just under the text.
  void SetPrintParams(DeviceContext& dc) override {
    dc.SelectFont(Font::Fixed);
    lineHeight = dc.Metrics().height + dc.Metrics().externalLeading;
    pageWidth = dc.DeviceSize().w;
    printer = dc.IsPrinter();
  }
  int PageCount() const override { return pages_; }
  void PrintPage(DeviceContext& dc, int page) override {
    printed.push_back(page);
    dc.TextOut(0, 0, "Page " + std::to_string(page));
    dc.DrawLine(0, lineHeight, dc.DeviceSize().w, lineHeight);
  }
  int lineHeight = 0, pageWidth = 0;
  bool printer = false;
  std::vector<int> printed;

 private:
  int pages_;
};

TEST(Printer, PrintToPdfWritesEveryPage) {
  test::ScratchDir dir;
  Lines printout(3);
  Printer printer;
  ASSERT_TRUE(printer.PrintToPdf(printout, dir.File("out.pdf")));
  EXPECT_EQ(printout.printed, (std::vector<int>{1, 2, 3}));
  EXPECT_GT(printout.lineHeight, 0);
  EXPECT_GT(printout.pageWidth, 1000);  // a high-resolution page
  EXPECT_TRUE(printout.printer);
  std::string pdf = test::ReadFile(dir.File("out.pdf"));
  EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
  // The page tree of a PDF stores its page total as /Count, so the three pages asked for show up
  // in the raw bytes.
  EXPECT_NE(pdf.find("/Count 3"), std::string::npos);
}

TEST(Printer, PrintToPdfFailsOnAnUnwritablePath) {
  Lines printout(1);
  Printer printer;
  EXPECT_FALSE(printer.PrintToPdf(printout, "/nonexistent-dir/out.pdf"));
}

TEST(Printer, CancelledPrintDialogPrintsNothing) {
  ScriptedInteraction script;
  // The queued false declines the dialog, so Print returns false without reaching PrintPage; the
  // dialog itself is still logged once.
  script.AnswerPrint(false);
  Lines printout(2);
  Printer printer;
  EXPECT_FALSE(printer.Print(nullptr, printout));
  EXPECT_TRUE(printout.printed.empty());
  ASSERT_EQ(script.Log().size(), 1u);
  EXPECT_EQ(script.Last().kind, "print");
}

}  // namespace
}  // namespace kova
