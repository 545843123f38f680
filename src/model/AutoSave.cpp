// The AutoSave store: snapshots of the whole network appended during training, the list of
// stored iterations, and writing one snapshot out as a network file of its own.
#include "model/AutoSave.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "model/CFormat.h"
#include "model/FileCloser.h"
#include "model/NetFile.h"
#include "model/Paths.h"
#include "model/Scan.h"

namespace kova {

namespace {

constexpr const char kStoreNotFound[] = "AutoSave File Not Found";
constexpr const char kWriteError[] = "Error Writing Network File";
constexpr const char kMarker[] = "ITERATION";  // begins the line that starts a snapshot
constexpr size_t kMarkerChars = sizeof kMarker - 1;
constexpr int kNetworkHeaderLines = 14;

// Reads the store in lines of up to 511 characters and tells which of them start a snapshot.
// The 14 header lines that follow a snapshot's "ITERATION" line belong to the snapshot whatever
// they hold, since a network name or a data-file name may itself begin with "ITERATION"; the
// sections after the header never hold such a line.
class StoreReader {
 public:
  explicit StoreReader(std::FILE* f) : f_(f) {}

  // Reads the next line (or the next part of a longer one). *marker is set when it is an
  // "ITERATION" line that starts a snapshot.
  bool Next(std::string* line, bool* marker) {
    *marker = false;
    if (!GetLine(f_, line, kSectionLineSize)) return false;
    const bool startsLine = atLineStart_;
    atLineStart_ = line->back() == '\n';
    if (!startsLine) return true;
    if (headerLinesLeft_ > 0) {
      --headerLinesLeft_;
    } else if (line->compare(0, kMarkerChars, kMarker) == 0) {
      *marker = true;
      headerLinesLeft_ = kNetworkHeaderLines;
    }
    return true;
  }

 private:
  std::FILE* f_;
  bool atLineStart_ = true;
  int headerLinesLeft_ = 0;
};

// Positions reader just after the line "ITERATION n"; false when the store has none.
bool FindSnapshot(StoreReader& reader, const std::string& key) {
  std::string line;
  bool marker;
  while (reader.Next(&line, &marker)) {
    if (!marker) continue;
    StripLineEnd(&line);
    if (line == key) return true;
  }
  return false;
}

// Copies the snapshot's lines up to the next snapshot or the end of the store.
bool CopyLines(StoreReader& reader, std::FILE* out) {
  std::string line;
  bool marker;
  while (reader.Next(&line, &marker) && !marker)
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) return false;
  return true;
}

}  // namespace

bool AppendSnapshot(const std::string& storePath, const NetRecord& net) {
  std::FILE* f = std::fopen(storePath.c_str(), "a");
  if (!f) return false;
  // A snapshot cut short by a failed write is cut off again, so that the next one still
  // starts on a line of its own.
  const long start = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
  bool ok = CPrintf(f, "ITERATION %ld\n", long(net.Iteration)) >= 0 && WriteNetwork(f, net);
  ok = std::fclose(f) == 0 && ok;
  // errno says why the write failed (a full disk stops AutoSave); the clean-up keeps it.
  const int err = errno;
  if (!ok && start >= 0) ::truncate(storePath.c_str(), start);
  errno = err;
  return ok;
}

bool ListSnapshots(const std::string& storePath, std::vector<std::string>& iterations,
                   std::string& msg) {
  iterations.clear();
  const UniqueFile f = OpenFile(storePath, "r");
  if (!f) {
    msg = kStoreNotFound;
    return false;
  }
  StoreReader reader(f.get());
  std::string line;
  bool marker;
  while (reader.Next(&line, &marker)) {
    if (!marker || line.compare(0, kMarkerChars + 1, "ITERATION ") != 0) continue;
    line.erase(0, kMarkerChars + 1);
    StripLineEnd(&line);
    iterations.push_back(line);
  }
  return true;
}

bool CopySnapshot(const std::string& storePath, int32_t n, const std::string& outPath,
                  std::string& msg) {
  msg.clear();
  if (n <= 0) return false;
  const std::string key = CFormat("ITERATION %ld", long(n));
  const UniqueFile storeFile = OpenFile(storePath, "r");
  std::FILE* store = storeFile.get();
  if (!store) {
    msg = kStoreNotFound;
    return false;
  }
  SafeFileWriter writer(outPath);
  std::FILE* out = writer.Open();
  if (!out) {
    msg = kWriteError;
    return false;
  }
  StoreReader reader(store);
  if (!FindSnapshot(reader, key)) return false;
  if (!CopyLines(reader, out) || !writer.Commit()) {
    msg = kWriteError;
    return false;
  }
  return true;
}

}  // namespace kova
