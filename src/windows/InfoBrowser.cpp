// The information browser: a decorated frame over a list that shows a report file with virtual
// scrolling. The list never holds the report; it keeps up to 85 one-line rows and reads only the
// records those rows show, seeking to line * W, so a report of any length opens at once.
#include "windows/InfoBrowser.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "analysis/ReportFile.h"
#include "dialogs/FileDialogs.h"
#include "graph/DeviceContext.h"
#include "model/CFormat.h"
#include "model/ProgramPaths.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {

constexpr int kRowCount = 85;      // row windows made by the list
constexpr int kMaxRowChars = 512;  // size of a row's text buffer
constexpr int kBrowserHelp = 13;   // help context of the browser

int DesktopWidth() {
  Application* app = Application::Instance();
  return app ? app->ScreenRect().w : 1920;
}

}  // namespace

// --- TVirtText ---

TVirtText::TVirtText(Window* parent, Rect rect, int textLimit)
    : StaticText(parent, rect, textLimit) {}

void TVirtText::SetupWindow() { UseFixedFont(); }

// --- VirtualList ---

VirtualList::VirtualList(Printer* printer, const std::string& fileName, int width,
                         const std::string& title)
    : printer_(printer), fileName_(fileName), title_(title), width_(width) {
  stream_ = std::fopen(fileName_.c_str(), "rb");
  lineCount_ = ReportLineCount(stream_, width_);
  charsPerRow_ = std::min(width_, kMaxRowChars);
  rowHeight_ = std::max(1, CharHeight());
  const int rowWidth = DesktopWidth() + 1;
  rows_.reserve(kRowCount);
  for (int i = 0; i < kRowCount; ++i)
    rows_.push_back(new TVirtText(this, Rect{0, i * rowHeight_, rowWidth, rowHeight_}, width_ + 5));
}

// The rows are child windows: the window tree deletes them with the list.
VirtualList::~VirtualList() {
  if (stream_) std::fclose(stream_);
  std::remove(fileName_.c_str());
}

void VirtualList::SetupWindow() {
  // Rows are one line of the default font high; where the fixed-pitch font of the rows is
  // taller, they grow to its height so that no text is clipped.
  const int fixedHeight = rows_.empty() ? 0 : rows_.front()->CharHeight();
  if (fixedHeight > rowHeight_) {
    rowHeight_ = fixedHeight;
    const int rowWidth = DesktopWidth() + 1;
    for (size_t i = 0; i < rows_.size(); ++i) {
      rows_[i]->MoveTo(0, static_cast<int>(i) * rowHeight_);
      rows_[i]->Resize(rowWidth, rowHeight_);
    }
  }
  top_ = 0;
  ShowVScrollBar(true);
  SetVScrollRange(0, static_cast<int>(std::max(0L, lineCount_ - 1)));
  SetVScrollPos(0);
  RecountRows();
}

void VirtualList::Paint(DeviceContext& dc) {
  (void)dc;
  RecountRows();
}

// Visible rows are whole rows of the client area; two more are kept filled so that a partly
// shown row at the bottom has its text. A very tall window pages by the rows that exist, so
// Page Down never skips lines that no row showed.
void VirtualList::RecountRows() {
  visibleRows_ = std::min(kRowCount, ClientRect().h / rowHeight_);
  SetVScrollPage(std::max(1, visibleRows_));
  const int inUse = std::min(kRowCount, visibleRows_ + 2);
  if (inUse == rowsInUse_) return;
  rowsInUse_ = inUse;
  ReloadAll();
}

int VirtualList::PageSize() const { return std::max(1, visibleRows_); }

std::string VirtualList::RowText(int i) const {
  if (i < 0 || i >= static_cast<int>(rows_.size())) return std::string();
  return rows_[static_cast<size_t>(i)]->Text();
}

void VirtualList::LoadRow(int i) {
  const long line = top_ + i;
  std::string text;
  if (line <= lineCount_ - 1) ReadReportLine(stream_, width_, line, charsPerRow_ - 1, &text);
  rows_[static_cast<size_t>(i)]->SetText(text);
}

void VirtualList::ReloadAll() {
  for (int i = 0; i < rowsInUse_; ++i) LoadRow(i);
}

void VirtualList::SetTop(long top) {
  top_ = top;
  SetVScrollPos(static_cast<int>(top_));
}

bool VirtualList::KeyDown(Key key) {
  const long last = std::max(0L, lineCount_ - 1);
  switch (key) {
    case Key::PageUp:
      SetTop(std::max(0L, top_ - PageSize()));
      ReloadAll();
      return true;
    case Key::PageDown:
      if (top_ < last) {
        SetTop(std::min(last, top_ + PageSize()));
        ReloadAll();
      }
      return true;
    case Key::Home:
      if (top_ != 0) {
        SetTop(0);
        ReloadAll();
      }
      return true;
    case Key::End:
      SetTop(last);
      ReloadAll();
      return true;
    case Key::Up:
      if (top_ > 0 && rowsInUse_ > 0) {
        SetTop(top_ - 1);
        for (int i = rowsInUse_ - 1; i > 0; --i)
          rows_[static_cast<size_t>(i)]->SetText(rows_[static_cast<size_t>(i - 1)]->Text());
        LoadRow(0);
      }
      return true;
    case Key::Down:
      if (top_ < last && rowsInUse_ > 0) {
        SetTop(top_ + 1);
        for (int i = 0; i < rowsInUse_ - 1; ++i)
          rows_[static_cast<size_t>(i)]->SetText(rows_[static_cast<size_t>(i + 1)]->Text());
        LoadRow(rowsInUse_ - 1);
      }
      return true;
    default:
      return false;
  }
}

void VirtualList::VScroll(ScrollCode code, int pos) {
  switch (code) {
    case ScrollCode::LineUp:
      KeyDown(Key::Up);
      break;
    case ScrollCode::LineDown:
      KeyDown(Key::Down);
      break;
    case ScrollCode::PageUp:
      KeyDown(Key::PageUp);
      break;
    case ScrollCode::PageDown:
      KeyDown(Key::PageDown);
      break;
    case ScrollCode::Top:
      KeyDown(Key::Home);
      break;
    case ScrollCode::Bottom:
      KeyDown(Key::End);
      break;
    case ScrollCode::ThumbPosition:
      SetTop(std::clamp(static_cast<long>(pos), 0L, std::max(0L, lineCount_ - 1)));
      ReloadAll();
      break;
  }
}

void VirtualList::Resized() {
  Invalidate();
  RecountRows();
}

void VirtualList::SaveAsText() {
  const FileDialogSpec spec =
      SaveDialog("Save Information as...", "Text Files (*.txt)|*.txt", true);
  std::string path;
  if (!AskSaveFile(this, spec, FileKind::Report, &path)) return;
  // A file that cannot be written is left alone without a message.
  SaveReportAsText(stream_, width_, path);
}

void VirtualList::Print() {
  if (!printer_ || !stream_) return;
  TPBPrint printout(stream_, width_, lineCount_, title_);
  printer_->Print(this, printout, true);
}

// --- TPBPrint ---

TPBPrint::TPBPrint(std::FILE* report, int width, long lineCount, std::string title)
    : Printout("Kova Print"),
      report_(report),
      width_(width),
      lineCount_(lineCount),
      reportTitle_(std::move(title)) {}

// Reports line up in columns, so they are printed in the fixed-pitch font. The rows of a page:
// its height in line heights, less the top margin row, the heading and the blank row.
void TPBPrint::SetPrintParams(DeviceContext& dc) {
  dc.SelectFont(Font::Fixed);
  const TextMetrics m = dc.Metrics();
  lineHeight_ = std::max(1, m.height + m.externalLeading);
  linesPerPage_ = std::max(1L, long(dc.DeviceSize().h / lineHeight_) - 3);
}

int TPBPrint::PageCount() const {
  const long pages = (lineCount_ + linesPerPage_ - 1) / linesPerPage_;
  return int(std::clamp(pages, 1L, long(INT32_MAX)));
}

// Page `page` (from 1): the heading in row 1, the page's lines from row 3 (row r at
// y = r * line height).
void TPBPrint::PrintPage(DeviceContext& dc, int page) {
  const int pages = PageCount();
  if (page < 1 || page > pages) return;
  dc.SelectFont(Font::Fixed);
  dc.TextOut(0, lineHeight_, reportTitle_);
  dc.TextOut(dc.DeviceSize().w, lineHeight_, CFormat("Page %d of %d", page, pages), HAlign::Right);
  const long first = long(page - 1) * linesPerPage_;
  const long end = std::min(lineCount_, first + linesPerPage_);
  std::string text;
  for (long i = first; i < end; ++i) {
    if (!ReadReportLine(report_, width_, i, width_ - 1, &text)) break;
    dc.TextOut(0, int((i - first + 3) * lineHeight_), text);
  }
}

// --- TEditFrame ---

TEditFrame::TEditFrame(Window* parent, const std::string& title, std::unique_ptr<VirtualList> list)
    : DecoratedFrame(parent, title, std::move(list), true) {
  SetCommandTarget(this);
  SetMenu(res::INFO_MENU());
  SetToolBar({kCmdBrowserSaveAs, kCmdBrowserPrint, kCmdBrowserExit, kToolSeparator, kCmdHelp});
  SetShortcut(kCmdBrowserExit, "Ctrl+Q");
  SetShortcut(kCmdHelp, "F1");
  SetIcon("KOVA");
  Bar().SetText("Info Browser");
  AddCommands();
}

VirtualList* TEditFrame::List() const { return static_cast<VirtualList*>(Client()); }

// The frame is destroyed by InfoBrowser::Show once its loop sees the flag, never here.
void TEditFrame::CloseRequested() { closed_ = true; }

void TEditFrame::AddCommands() {
  const auto always = [] { return true; };
  CommandTable& t = commands_;
  t.Add(
      kCmdBrowserSaveAs, [this] { List()->SaveAsText(); }, always);
  t.Add(
      kCmdBrowserPrint, [this] { List()->Print(); }, always);
  t.Add(
      kCmdBrowserExit, [this] { closed_ = true; }, always);
  t.Add(
      kCmdHelp, [] { ShowHelp(ThisProgram().HelpPath, kBrowserHelp); }, always);
}

void TEditFrame::Command(int id) { commands_.Run(id); }

void TEditFrame::EnableCommand(CommandEnabler& ce) { commands_.Enable(ce); }

// --- InfoBrowser ---

void InfoBrowser::Show(Application& app, int32_t& browserOpen, const std::string& fileName,
                       const std::string& title, int width) {
  browserOpen = 1;
  auto printer = std::make_unique<Printer>();
  auto list = std::make_unique<VirtualList>(printer.get(), fileName, width, title);
  auto frame = std::make_unique<TEditFrame>(app.MainWindow(), title, std::move(list));
  frame->Create();
  frame->Show(ShowMode::Maximized);
  frame->List()->SetFocus();
  app.RunLocalLoop(frame->Closed());
  frame->Destroy();
  frame.reset();  // deletes the list, which closes and deletes the report file
  printer.reset();
  if (app.MainWindow()) app.MainWindow()->SetFocus();
  browserOpen = 0;
}

}  // namespace kova
