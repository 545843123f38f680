// Shared set-up of the fuzz targets.
#include "FuzzSupport.h"

#include <cstdlib>
#include <memory>

#include "model/KovaRandom.h"
#include "model/Paths.h"

namespace kova::fuzz {

namespace {

uint32_t FixedClock() { return 12345; }

}  // namespace

void InitFuzzing() {
  if (!MakePrivateTempDir()) std::abort();
  // Registered after the directory exists, so a failed creation aborts with no clean-up pending;
  // abort itself runs no atexit handlers.
  std::atexit(RemovePrivateTempDir);
  SetRandomClock(FixedClock);
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  // With size 0 the write is skipped and the open alone leaves an empty file. A short write aborts
  // too.
  if (!f || (size && std::fwrite(data, 1, size, f.get()) != size)) std::abort();
}

void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace kova::fuzz
