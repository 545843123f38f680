// The section finder of the network file: sections follow the 14-line header and start with a
// keyword and a colon.
#include "model/NetFile.h"
#include "model/Scan.h"

namespace kova {

void SkipHeader(std::FILE* f) {
  std::rewind(f);
  std::string line;
  for (int i = 0; i < 14; ++i)
    if (!GetLine(f, &line, kHeaderLineSize)) break;
}

std::string FindSection(std::FILE* f, const char* keyword, bool* found) {
  if (found) *found = false;
  if (!f || !keyword || !*keyword) return std::string();
  SkipHeader(f);
  const std::string key(keyword);
  std::string line;
  while (GetLine(f, &line, kSectionLineSize)) {
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    StripLineEnd(&value);
    if (found) *found = true;
    return value;
  }
  return std::string();
}

bool ReadConnectionList(std::FILE* f, std::vector<RemovedConnection>* out) {
  int32_t count = 0;
  if (!ScanInt(f, &count)) return false;
  for (int32_t n = 0; n < count; ++n) {
    RemovedConnection c;
    if (!ScanInt(f, &c.layer) || !ScanInt(f, &c.node) || !ScanInt(f, &c.source)) return false;
    out->push_back(c);
  }
  return true;
}

}  // namespace kova
