// Printing: a printout draws pages on a printer's page; the printer shows the print dialog
// (through the interaction object) and prints, or writes a PDF file.
#pragma once

#include <memory>
#include <string>

namespace kova {

class DeviceContext;
class Window;

class Printout {
 public:
  explicit Printout(std::string title) : title_(std::move(title)) {}
  virtual ~Printout() = default;
  const std::string& Title() const { return title_; }
  // Called once with the page's context before the first page (measure fonts here).
  virtual void SetPrintParams(DeviceContext& dc) { (void)dc; }
  virtual int PageCount() const { return 1; }
  virtual void PrintPage(DeviceContext& dc, int page) = 0;  // pages from 1

 private:
  std::string title_;
};

class Printer {
 public:
  Printer();
  ~Printer();
  // Shows the print dialog (unless prompt is false) and prints. False when cancelled or when
  // printing failed (the failure is reported to the user by the printer support).
  bool Print(Window* parent, Printout& printout, bool prompt = true);
  // Prints to a PDF file without a dialog (tests, "Print to File").
  bool PrintToPdf(Printout& printout, const std::string& path);

  struct Impl;
  Impl* impl() const { return impl_.get(); }  // platform use

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace kova
