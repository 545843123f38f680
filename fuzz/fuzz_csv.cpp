// Fuzz target: the CSV reader of kova-cli import. The input is the CSV text; every record is
// read until the end or the first error, and each record's fields must hold no more bytes than
// the text does.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "model/Csv.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kova::fuzz::InitFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!f) return 0;
  kova::CsvReader reader(f);
  std::vector<std::string> fields;
  size_t bytes = 0;
  while (reader.Next(fields) == kova::CsvStatus::kRecord) {
    for (const std::string& field : fields) bytes += field.size();
    if (bytes > size) std::abort();
  }
  std::fclose(f);
  return 0;
}
