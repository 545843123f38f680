// The information browser: paging and row shifting over a report file, resizing, save as text,
// printing every page, closing, InfoBrowser::Show's flag and local loop, and a very long report.
#include "windows/InfoBrowser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <filesystem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "analysis/ReportFile.h"
#include "platform/Application.h"
#include "resources/Ids.h"
#include "resources/Resources.h"
#include "support/RecordingDC.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::FileExists;
using test::ReadFile;
using test::ScratchDir;

constexpr int kWidth = 80;

std::string LineText(long i) { return " line " + std::to_string(i); }

// What a row shows for line i: the first W - 1 characters of the record.
std::string Shown(long i) {
  std::string text = LineText(i);
  text.resize(kWidth - 1, ' ');
  return text;
}

std::string MakeReport(long lines) {
  ReportFile report(kWidth);
  EXPECT_TRUE(report.ok());
  for (long i = 0; i < lines; ++i) report.Line(LineText(i));
  report.Close();
  return report.Path();
}

void ProcessEvents() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// A browser frame shown over a report of n lines (no printer).
class BrowserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { res::RegisterBrowserResources(); }

  void Open(long lines, int width = 640, int height = 480) {
    path_ = MakeReport(lines);
    auto list = std::make_unique<VirtualList>(nullptr, path_, kWidth);
    frame_ = std::make_unique<TEditFrame>(nullptr, "Test Report", std::move(list));
    frame_->Create();
    frame_->Resize(width, height);
    frame_->Show();
    ProcessEvents();
  }
  void TearDown() override {
    frame_.reset();
    if (!path_.empty()) std::remove(path_.c_str());
  }
  VirtualList& List() { return *frame_->List(); }
  // Every row in use shows the line top + i, or nothing past the end.
  void ExpectRowsFrom(long top) {
    VirtualList& list = List();
    ASSERT_EQ(list.Top(), top);
    for (int i = 0; i < list.VisibleRows() + 2; ++i) {
      const long line = top + i;
      EXPECT_EQ(list.RowText(i), line < list.LineCount() ? Shown(line) : "") << "row " << i;
    }
  }

  std::string path_;
  std::unique_ptr<TEditFrame> frame_;
};

TEST_F(BrowserTest, FrameHasTheBrowserMenuToolBarAndMessageBar) {
  Open(3);
  EXPECT_EQ(frame_->Caption(), "Test Report");
  EXPECT_EQ(frame_->Bar().Text(), "Info Browser");
  EXPECT_EQ(frame_->ToolBarGadgets(),
            (std::vector<int>{kCmdBrowserSaveAs, kCmdBrowserPrint, kCmdBrowserExit, kToolSeparator,
                              kCmdHelp}));
  for (int id : {kCmdBrowserSaveAs, kCmdBrowserPrint, kCmdBrowserExit, kCmdHelp})
    EXPECT_TRUE(frame_->HasCommand(id)) << id;
  frame_->Highlight(kCmdBrowserPrint);
  EXPECT_EQ(frame_->Bar().Shown(), "Send to Printer");
}

TEST_F(BrowserTest, PagesThroughTheReport) {
  Open(200);
  const int page = List().VisibleRows();
  ASSERT_GT(page, 5);
  ASSERT_LT(4 * page, 200) << "the window should show far fewer rows than the report has";
  EXPECT_EQ(List().LineCount(), 200);
  ExpectRowsFrom(0);

  List().KeyDown(Key::PageDown);
  ExpectRowsFrom(page);
  List().KeyDown(Key::PageDown);
  ExpectRowsFrom(2 * page);
  List().KeyDown(Key::PageUp);
  ExpectRowsFrom(page);
  List().KeyDown(Key::PageUp);
  List().KeyDown(Key::PageUp);  // stops at the first line
  ExpectRowsFrom(0);

  // End puts the last line in the first row with empty rows below it; Page Down stops there.
  List().KeyDown(Key::End);
  ExpectRowsFrom(199);
  List().KeyDown(Key::Home);
  ExpectRowsFrom(0);
  for (int i = 0; i < 200 / page + 3; ++i) List().KeyDown(Key::PageDown);
  ExpectRowsFrom(199);
  EXPECT_EQ(List().VScrollPos(), 199);
}

TEST_F(BrowserTest, UpAndDownShiftTheRowsByOne) {
  Open(200);
  List().KeyDown(Key::Up);  // already at the top
  ExpectRowsFrom(0);
  List().KeyDown(Key::Down);
  ExpectRowsFrom(1);
  List().KeyDown(Key::Down);
  ExpectRowsFrom(2);
  List().KeyDown(Key::Up);
  ExpectRowsFrom(1);
  EXPECT_EQ(List().VScrollPos(), 1);

  List().KeyDown(Key::End);
  List().KeyDown(Key::Down);  // already at the last line
  ExpectRowsFrom(199);
  List().KeyDown(Key::Up);
  ExpectRowsFrom(198);
  EXPECT_FALSE(List().KeyDown(Key::Left));  // other keys are not the list's
}

TEST_F(BrowserTest, ScrollBarMovesLikeTheKeys) {
  Open(200);
  const int page = List().VisibleRows();
  List().VScroll(ScrollCode::LineDown, 0);
  ExpectRowsFrom(1);
  List().VScroll(ScrollCode::PageDown, 0);
  ExpectRowsFrom(1 + page);
  List().VScroll(ScrollCode::LineUp, 0);
  ExpectRowsFrom(page);
  List().VScroll(ScrollCode::ThumbPosition, 123);
  ExpectRowsFrom(123);
  List().VScroll(ScrollCode::PageUp, 0);
  ExpectRowsFrom(123 - page);
}

TEST_F(BrowserTest, ShortReportLeavesTheOtherRowsEmpty) {
  Open(3);
  ASSERT_GT(List().VisibleRows(), 3);
  ExpectRowsFrom(0);
  EXPECT_EQ(List().RowText(3), "");
  List().KeyDown(Key::PageDown);  // the last line comes to the top
  ExpectRowsFrom(2);
  List().KeyDown(Key::PageDown);
  ExpectRowsFrom(2);
}

TEST_F(BrowserTest, EmptyReportShowsNothingAndKeysDoNoHarm) {
  Open(0);
  for (Key key : {Key::PageDown, Key::End, Key::Down, Key::Up, Key::PageUp, Key::Home}) {
    List().KeyDown(key);
    ExpectRowsFrom(0);
  }
}

TEST_F(BrowserTest, ResizeRecomputesTheVisibleRows) {
  Open(200, 640, 600);
  const int tall = List().VisibleRows();
  List().KeyDown(Key::Down);
  frame_->Resize(640, 300);
  ProcessEvents();
  const int shorter = List().VisibleRows();
  EXPECT_LT(shorter, tall);
  EXPECT_GT(shorter, 0);
  List().KeyDown(Key::PageDown);
  ExpectRowsFrom(1 + shorter);
  frame_->Resize(640, 700);
  ProcessEvents();
  EXPECT_GT(List().VisibleRows(), tall);
  ExpectRowsFrom(1 + shorter);  // the new bottom rows are filled too
}

TEST_F(BrowserTest, SaveAsWritesPlainText) {
  ScratchDir dir;
  path_ = [] {
    ReportFile report(12);
    report.Line(" Statistics");
    report.Line("");
    report.Line(" a   b      trailing");
    report.Line("            ");
    report.Close();
    return report.Path();
  }();
  frame_ = std::make_unique<TEditFrame>(nullptr, "Statistics",
                                        std::make_unique<VirtualList>(nullptr, path_, 12));
  frame_->Create();
  frame_->Show();

  ScriptedInteraction script;
  script.AnswerFile(dir.File("report.txt"));
  frame_->Trigger(kCmdBrowserSaveAs);
  ASSERT_EQ(script.Log().size(), 1u);
  EXPECT_EQ(script.Last().kind, "save");
  EXPECT_EQ(script.Last().text, "Save Information as...");
  EXPECT_EQ(script.Last().caption, "Text Files (*.txt)|*.txt");
  // Records are cut at 12 characters; trailing spaces go, a blank line keeps one space.
  EXPECT_EQ(ReadFile(dir.File("report.txt")), " Statistics\n \n a   b\n \n");

  // Cancelled, or a place that cannot be written: nothing is written and nothing is said.
  script.AnswerFile("");
  frame_->Trigger(kCmdBrowserSaveAs);
  script.AnswerFile(dir.File("no/such/dir.txt"));
  frame_->Trigger(kCmdBrowserSaveAs);
  EXPECT_FALSE(FileExists(dir.File("no/such/dir.txt")));
  EXPECT_TRUE(script.Messages().empty());

  // A name without an extension is saved as NAME.txt; the next dialog starts in its folder.
  std::filesystem::create_directories(dir.File("reports"));
  const std::string reports = std::filesystem::canonical(dir.File("reports")).string();
  script.AnswerFile(reports + "/stats");
  frame_->Trigger(kCmdBrowserSaveAs);
  EXPECT_TRUE(FileExists(reports + "/stats.txt"));
  frame_->Trigger(kCmdBrowserSaveAs);  // cancelled
  EXPECT_EQ(script.Last().dir, reports);
}

// Pages of a PDF by Ghostscript, or -1.
int PdfPageCount(const std::string& pdf, const std::string& out) {
  const std::string cmd = "timeout 60 gs -q -dNODISPLAY -dNOSAFER -c '(" + pdf +
                          ") (r) file runpdfbegin pdfpagecount = quit' > '" + out + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return -1;
  return std::atoi(ReadFile(out).c_str());
}

// The words of each page of a PDF, one space apart, read back with Ghostscript's text device
// (one file per page); false when Ghostscript is not installed (or does not finish within a minute).
bool PageTexts(const std::string& pdf, const ScratchDir& dir, std::vector<std::string>* pages) {
  const std::string cmd = "timeout 60 gs -q -dNOPAUSE -dBATCH -sDEVICE=txtwrite -sOutputFile='" +
                          dir.File("page-%d.txt") + "' '" + pdf + "' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return false;
  for (int n = 1; FileExists(dir.File("page-" + std::to_string(n) + ".txt")); ++n) {
    // The text device turns runs of spaces into tabs: words one space apart.
    std::istringstream in(ReadFile(dir.File("page-" + std::to_string(n) + ".txt")));
    std::string word, text;
    while (in >> word) text += (text.empty() ? "" : " ") + word;
    pages->push_back(text);
  }
  return true;
}

// A 450-line report printed from the browser's Print command: every line once, in order, over
// as many pages as it needs, each headed by the report's title and "Page N of M".
TEST_F(BrowserTest, PrintsEveryPageWithTheTitleAndPageNumbers) {
  ScratchDir dir;
  path_ = MakeReport(450);
  Printer printer;
  frame_ = std::make_unique<TEditFrame>(
      nullptr, "Network Statistics",
      std::make_unique<VirtualList>(&printer, path_, kWidth, "Network Statistics"));
  frame_->Create();
  ScriptedInteraction script;
  script.AnswerPrintToPdf(dir.File("out.pdf"));
  frame_->Trigger(kCmdBrowserPrint);
  ASSERT_TRUE(FileExists(dir.File("out.pdf")));
  EXPECT_TRUE(script.Messages().empty());

  std::vector<std::string> pages;
  if (!PageTexts(dir.File("out.pdf"), dir, &pages))
    GTEST_SKIP() << "Ghostscript is needed to read the PDF back";
  ASSERT_GE(pages.size(), 5u);  // some 60 lines a page
  ASSERT_LE(pages.size(), 12u);
  std::vector<long> lines;
  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    EXPECT_NE(pages[p].find("Network Statistics"), std::string::npos);
    EXPECT_NE(
        pages[p].find("Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size())),
        std::string::npos);
    std::istringstream in(pages[p]);
    std::string word;
    while (in >> word)
      if (word == "line" && in >> word) lines.push_back(std::stol(word));
  }
  ASSERT_EQ(lines.size(), 450u);
  for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], static_cast<long>(i));
  EXPECT_EQ(PdfPageCount(dir.File("out.pdf"), dir.File("pages.txt")), int(pages.size()));
}

// On a page 480 pixels high with lines of 16 + 2 pixels of leading: the heading at y = 18,
// a blank row, and 23 lines from y = 54 while a whole line fits; 100 lines fill 5 pages, and a
// short report prints all it has on its one page.
TEST(BrowserPrintTest, PagesHoldTheLinesThatFitInTheFixedPitchFont) {
  for (const long reportLines : {100L, 3L}) {
    const std::string path = MakeReport(reportLines);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    TPBPrint printout(f, kWidth, reportLines, "Report");
    EXPECT_EQ(printout.Title(), "Kova Print");
    test::RecordingDC dc({600, 480}, true);
    printout.SetPrintParams(dc);
    const int pages = reportLines == 100 ? 5 : 1;
    EXPECT_EQ(printout.PageCount(), pages);
    printout.PrintPage(dc, 1);
    printout.PrintPage(dc, 2);
    std::fclose(f);
    std::remove(path.c_str());

    std::vector<std::string> expected{"SelectFont Fixed"};
    for (int page = 1; page <= std::min(2, pages); ++page) {
      const std::string count = " of " + std::to_string(pages);
      expected.push_back("SelectFont Fixed");
      expected.push_back("TextOut 0 18 Left Top Report");
      expected.push_back("TextOut 600 18 Right Top Page " + std::to_string(page) + count);
      for (long i = (page - 1) * 23; i < std::min(page * 23L, reportLines); ++i)
        expected.push_back("TextOut 0 " + std::to_string((i - (page - 1) * 23 + 3) * 18) +
                           " Left Top " + Shown(i));
    }
    EXPECT_EQ(dc.Calls(), expected) << reportLines << " lines";
  }
}

TEST_F(BrowserTest, PrintAsksThroughThePrintDialog) {
  path_ = MakeReport(5);
  Printer printer;
  frame_ = std::make_unique<TEditFrame>(nullptr, "Report",
                                        std::make_unique<VirtualList>(&printer, path_, kWidth));
  frame_->Create();
  ScriptedInteraction script;
  script.AnswerPrint(false);
  frame_->Trigger(kCmdBrowserPrint);
  ASSERT_EQ(script.Log().size(), 1u);
  EXPECT_EQ(script.Last().kind, "print");
}

TEST_F(BrowserTest, CloseBoxAndExitOnlySetTheFlagAndTheListDeletesTheFile) {
  Open(10);
  EXPECT_FALSE(frame_->Closed());
  frame_->CloseRequested();
  EXPECT_TRUE(frame_->Closed());
  EXPECT_TRUE(frame_->IsCreated());  // InfoBrowser::Show destroys it, not the close request
  EXPECT_TRUE(FileExists(path_));
  frame_->Destroy();
  frame_.reset();
  EXPECT_FALSE(FileExists(path_));

  Open(10);
  frame_->Trigger(kCmdBrowserExit);
  EXPECT_TRUE(frame_->Closed());
}

// The browser's frame while InfoBrowser::Show runs, found among the decorated frames by its title.
TEditFrame* FindBrowser(const std::string& title) {
  for (DecoratedFrame* frame : DecoratedFrame::All())
    if (frame->Caption() == title)
      if (auto* browser = dynamic_cast<TEditFrame*>(frame)) return browser;
  return nullptr;
}

// An application object without windows of its own, for the browser's local loop.
class BrowserApp : public Application {
 public:
  BrowserApp(int& argc, char** argv) : Application(argc, argv, "KOVA") {}
  void InitMainWindow() override {}
};

class ShowReportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { res::RegisterBrowserResources(); }
  void SetUp() override { app_ = std::make_unique<BrowserApp>(argc_, argv_); }
  void TearDown() override { app_.reset(); }

  // Opens the report with InfoBrowser::Show; `inside` runs in the local loop and must close it.
  void Show(const std::string& path, const std::string& title,
            const std::function<void(TEditFrame&)>& inside) {
    bool ran = false;
    // Timers on the stack, so that neither can fire after this function returns.
    QTimer start, safety;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
      TEditFrame* frame = FindBrowser(title);
      ASSERT_NE(frame, nullptr);
      ran = true;
      inside(*frame);
    });
    // A safety net, so that a failing test cannot hang in the loop.
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] {
      if (TEditFrame* frame = FindBrowser(title)) frame->CloseRequested();
    });
    start.start(0);
    safety.start(10000);
    InfoBrowser::Show(*app_, browserOpen_, path, title, kWidth);
    EXPECT_TRUE(ran);
  }

  int argc_ = 1;
  char arg0_[8] = "kova";
  char* argvStore_[2] = {arg0_, nullptr};
  char** argv_ = argvStore_;
  std::unique_ptr<BrowserApp> app_;
  int32_t browserOpen_ = 0;
};

TEST_F(ShowReportTest, SetsBrowserOpenWhileShownAndDeletesTheReportAfterExit) {
  const std::string path = MakeReport(30);
  Show(path, "Network Information", [&](TEditFrame& frame) {
    EXPECT_EQ(browserOpen_, 1);
    EXPECT_TRUE(frame.IsVisible());
    EXPECT_EQ(frame.List()->LineCount(), 30);
    EXPECT_EQ(frame.List()->RowText(0), Shown(0));
    // The list has the browser's keyboard focus: a key pressed in the browser scrolls it.
    QWidget* focus = frame.Widget()->focusWidget();
    EXPECT_EQ(focus, frame.List()->Widget());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    if (focus) QApplication::sendEvent(focus, &down);
    EXPECT_EQ(frame.List()->Top(), 1);
    frame.Trigger(kCmdBrowserExit);
  });
  EXPECT_EQ(browserOpen_, 0);
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(FindBrowser("Network Information"), nullptr);
}

TEST_F(ShowReportTest, CloseBoxEndsTheReportLikeExit) {
  const std::string path = MakeReport(5);
  Show(path, "Statistics", [](TEditFrame& frame) { frame.CloseRequested(); });
  EXPECT_EQ(browserOpen_, 0);
  EXPECT_FALSE(FileExists(path));
}

// A sparse report of 1,000,000 lines with text only in a few of them: the browser must open it,
// jump to its end and scroll without reading more than the rows it shows.
TEST_F(ShowReportTest, MillionLineReportOpensAndScrollsAtOnce) {
  ReportFile report(kWidth);
  ASSERT_TRUE(report.ok());
  report.Close();
  const std::string path = report.Path();
  {
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    for (long line : {0L, 500000L, 999998L, 999999L}) {
      std::string record = LineText(line);
      record.resize(kWidth, ' ');
      std::fseek(f, line * kWidth, SEEK_SET);
      std::fwrite(record.data(), 1, record.size(), f);
    }
    std::fclose(f);
  }
  const uint32_t start = NowMs();
  uint32_t opened = 0, scrolled = 0;
  Show(path, "Network Outputs and Targets", [&](TEditFrame& frame) {
    opened = NowMs() - start;
    VirtualList& list = *frame.List();
    EXPECT_EQ(list.LineCount(), 1000000);
    EXPECT_EQ(list.RowText(0), Shown(0));
    const uint32_t t = NowMs();
    list.VScroll(ScrollCode::ThumbPosition, 500000);
    EXPECT_EQ(list.RowText(0), Shown(500000));
    list.KeyDown(Key::End);
    EXPECT_EQ(list.RowText(0), Shown(999999));
    for (int i = 0; i < 1000; ++i) list.KeyDown(Key::Up);
    list.KeyDown(Key::End);
    list.KeyDown(Key::Up);
    EXPECT_EQ(list.RowText(0), Shown(999998));
    EXPECT_EQ(list.RowText(1), Shown(999999));
    scrolled = NowMs() - t;
    frame.Trigger(kCmdBrowserExit);
  });
  EXPECT_LT(opened, 2000u);
  EXPECT_LT(scrolled, 2000u);
  EXPECT_FALSE(FileExists(path));
}

}  // namespace
}  // namespace kova
