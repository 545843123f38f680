// A text report as the report browser's Save As writes it, for the report tests.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "analysis/ReportFile.h"
#include "analysis/Reports.h"

namespace kova::test {

// Writes the report into a report file of its width and returns the file as Save As writes it
// (each record without trailing blanks, then a line feed).
inline std::string SavedReport(const NetRecord& net, ReportKind kind,
                               const CheckValues& values = {}) {
  ReportFile file(GetReportInfo(kind).width);
  EXPECT_TRUE(file.ok());
  EXPECT_EQ(WriteReport(net, kind, values, file), ReportStatus::kDone);
  file.Close();
  std::FILE* in = std::fopen(file.Path().c_str(), "rb");
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  EXPECT_TRUE(WriteReportText(in, GetReportInfo(kind).width, out));
  std::fclose(out);
  std::fclose(in);
  std::remove(file.Path().c_str());
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

}  // namespace kova::test
