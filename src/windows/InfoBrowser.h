// The information browser: InfoBrowser::Show (the browser over a report file, until it
// closes), TEditFrame (decorated frame with "INFO_MENU", tool bar and the message bar "Info
// Browser"), VirtualList (its client, showing a report file with virtual scrolling through 85
// TVirtText rows), and TPBPrint (the printout: every page, headed by the report's title and
// "Page N of M").
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Frame.h"
#include "platform/Printer.h"
#include "platform/Window.h"
#include "windows/CommandTable.h"

namespace kova {

class Application;

class InfoBrowser {
 public:
  // Shows the report file in the browser above the application's main window and returns when
  // the browser closes (the file is deleted then); browserOpen is 1 meanwhile.
  static void Show(Application& app, int32_t& browserOpen, const std::string& fileName,
                   const std::string& title, int width);
};

class TVirtText : public StaticText {
 public:
  TVirtText(Window* parent, Rect rect, int textLimit);
  void SetupWindow() override;  // the fixed-pitch font
};

class VirtualList : public Window {
 public:
  // title heads every printed page.
  VirtualList(Printer* printer, const std::string& fileName, int width,
              const std::string& title = "");
  ~VirtualList() override;  // closes and deletes the report file

  void SetupWindow() override;
  void Paint(DeviceContext& dc) override;
  bool KeyDown(Key key) override;
  void VScroll(ScrollCode code, int pos) override;
  void Resized() override;
  void SaveAsText();  // 136
  void Print();       // 137

  // State, for the frame and tests.
  long LineCount() const { return lineCount_; }
  long Top() const { return top_; }
  int VisibleRows() const { return visibleRows_; }
  std::string RowText(int i) const;

 private:
  void LoadRow(int i);
  void ReloadAll();
  void SetTop(long top);
  void RecountRows();    // visible rows and rows in use from the client height
  int PageSize() const;  // the visible rows, at least 1
  Printer* printer_;
  std::string fileName_;
  std::string title_;
  std::FILE* stream_ = nullptr;
  int width_;
  int charsPerRow_;
  long lineCount_ = 0;
  long top_ = 0;
  int rowHeight_ = 1;
  int visibleRows_ = 0;
  int rowsInUse_ = 0;
  std::vector<TVirtText*> rows_;
};

class TEditFrame : public DecoratedFrame, private CommandTarget {
 public:
  TEditFrame(Window* parent, const std::string& title, std::unique_ptr<VirtualList> list);
  // The frame stops asking for commands before the table goes.
  ~TEditFrame() override { SetCommandTarget(nullptr); }
  // The closed flag; a reference, so that a local loop can watch it.
  const bool& Closed() const { return closed_; }
  void CloseRequested() override;  // sets the closed flag
  VirtualList* List() const;
  // Every menu item and button: its handler and enabling rule.
  const CommandTable& Commands() const { return commands_; }

 private:
  void Command(int id) override;
  void EnableCommand(CommandEnabler& ce) override;
  void AddCommands();
  CommandTable commands_;
  bool closed_ = false;
};

// The report printed whole, in the fixed-pitch font, one line height per row: row 1 of every
// page holds the title at the left and "Page N of M" at the right, row 2 is blank, and the
// report's lines follow from row 3 while a whole line fits on the page.
class TPBPrint : public Printout {
 public:
  TPBPrint(std::FILE* report, int width, long lineCount, std::string title = "");
  void SetPrintParams(DeviceContext& dc) override;
  // The pages the report fills; before SetPrintParams an estimate at 60 lines a page (what a
  // page holds at 10 points), enough for the print dialog to offer a page range.
  int PageCount() const override;
  void PrintPage(DeviceContext& dc, int page) override;

 private:
  std::FILE* report_;
  int width_;
  long lineCount_;
  std::string reportTitle_;
  int lineHeight_ = 1;
  long linesPerPage_ = 60;
};

}  // namespace kova
