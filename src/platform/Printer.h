// Printing: a printout draws pages on a printer's page; the printer shows the print dialog
// (through the interaction object) and prints, or writes a PDF file.
#pragma once

#include "graph/DeviceContext.h"

#include <memory>
#include <string>

namespace kova {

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
  // Prints to a PDF file without a dialog (tests, "Print to File", kova-cli's graph pictures),
  // on the printer's default page, or on a page of pagePoints (1/72 inch) when that is not
  // empty, at dpi dots per inch (0: the printer's high resolution, 1200). False when the file
  // could not be written. The file is written as every file Kova writes: beside path and
  // renamed over it (a device or FIFO in place), so a failure leaves the old file whole; errno
  // then holds the reason.
  bool PrintToPdf(Printout& printout, const std::string& path, Size pagePoints = {}, int dpi = 0);
  // The same PDF file into bytes (printed into the private temporary directory and checked
  // whole). False, with errno holding the reason, when it could not be made.
  bool PrintToPdfBytes(Printout& printout, std::string& bytes, Size pagePoints = {}, int dpi = 0);

  struct Impl;
  Impl* impl() const { return impl_.get(); }  // platform use

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace kova
