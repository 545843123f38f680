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
constexpr const char kIncomplete[] =
    "The AutoSave snapshot of iteration %ld is not complete (the store was cut short) - "
    "nothing was written";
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

// The snapshot's lines up to the next snapshot or the end of the store.
std::string SnapshotText(StoreReader& reader) {
  std::string text, line;
  bool marker;
  while (reader.Next(&line, &marker) && !marker) text += line;
  return text;
}

// The writer ends every network file with its normalisation section, so a snapshot whose last
// line is not "NORMALIZE:NONE" or "NORMALIZE:STOP" was cut short. The start of a next
// "ITERATION" line cut off at the end of the store is not part of the snapshot.
bool CompleteSnapshot(std::string& text) {
  const size_t lastLine = text.rfind('\n', text.size() > 1 ? text.size() - 2 : 0);
  const size_t start = lastLine == std::string::npos ? 0 : lastLine + 1;
  if (!text.empty() && text.back() != '\n') {
    const std::string partial = text.substr(start);
    if (std::string(kMarker).compare(0, partial.size(), partial) != 0 &&
        partial.compare(0, kMarkerChars, kMarker) != 0)
      return false;
    text.erase(start);
    return CompleteSnapshot(text);
  }
  const std::string last = text.substr(start);
  return last == "NORMALIZE:NONE\n" || last == "NORMALIZE:STOP\n";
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
  StoreReader reader(store);
  if (!FindSnapshot(reader, key)) return false;
  std::string text = SnapshotText(reader);
  if (std::ferror(store) || !CompleteSnapshot(text)) {
    msg = CFormat(kIncomplete, long(n));
    return false;
  }
  if (!WriteFileSafely(outPath, text.data(), text.size())) {
    msg = kWriteError;
    return false;
  }
  return true;
}

}  // namespace kova
