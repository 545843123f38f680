// What the fuzz targets share: the private temporary directory, files from fuzz input, a host
// that swallows the core's messages, a fixed clock for the random generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/Hosts.h"

namespace kova::fuzz {

// Makes the private temporary directory (removed at exit) and fixes the random clock, so a
// crashing input reproduces.
void InitFuzzing();

// Writes bytes to path (replacing it). Aborts when the file cannot be written: a fuzz run
// without its input file would test nothing.
void WriteBytes(const std::string& path, const uint8_t* data, size_t size);
void WriteText(const std::string& path, const std::string& text);

// Messages and status texts of the load sequence are dropped.
class SilentLoadHost : public LoadHost {
 public:
  void ShowMessage(const std::string&, const std::string&) override {}
};

// Storage beyond this many bytes is not allocated: the size check is what stands between a
// header's node counts and memory, and it is exercised; the allocation itself is not.
constexpr int64_t kMaxFuzzNetSize = 1 << 20;

}  // namespace kova::fuzz
