// The session steps shared by the desktop program and kova-cli.
#include "model/Session.h"

#include <cstring>

#include "model/FileCloser.h"
#include "model/NetFile.h"
#include "model/Paths.h"
#include "model/Scan.h"

namespace kova {

namespace {

// The start-up check reads lines with a 254-byte buffer (at most 253 characters).
constexpr int kProbeLineSize = 254;
constexpr const char kRecallDataError[] = "Recall Data Error";

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The version code of a first line as the start-up check sees it, or -1.
int32_t ProbeVersion(const std::string& line) {
  if (StartsWith(line, "KOVAV1.5")) return kVersion15;
  if (StartsWith(line, "KOVAV2.")) return kVersion2x;
  if (StartsWith(line, "KOVAV1")) return kVersion10;
  return -1;
}

}  // namespace

NetworkProbe ProbeNetworkFile(const std::string& path) {
  NetworkProbe probe;
  if (IsUntitledNetwork(path)) return probe;
  // A FIFO or a device would block or never end: it is refused as a file that does not open.
  const UniqueFile f(path.empty() ? nullptr : OpenUnlessSpecial(path, "r"));
  if (!f) {
    probe.message = SessionMessage{"File Not Found!", path};
    return probe;
  }
  // Made absolute now: the current directory is about to follow the file.
  probe.path = AbsolutePath(path);
  SetDirectoryFromPath(probe.path);
  std::string line;
  GetLine(f.get(), &line, kProbeLineSize);
  probe.version = ProbeVersion(line);
  if (probe.version < 0) {
    probe.version = 0;
    probe.message = SessionMessage{"Not a valid Kova Network Definition File!", path};
    return probe;
  }
  probe.accepted = true;
  while (!probe.trained && GetLine(f.get(), &line, kProbeLineSize))
    probe.trained = line.find("WEIGHTS:READ") != std::string::npos;
  return probe;
}

void TakeProbe(const NetworkProbe& probe, NetRecord& net) {
  if (!probe.accepted) return;
  net.Version = probe.version;
  net.FileName = probe.path;
}

std::optional<SessionMessage> RecallRefusal(bool trained) {
  if (trained) return std::nullopt;
  return SessionMessage{"Untrained Networks Cannot be used for Recall!", "Selection Error"};
}

std::optional<SessionMessage> ReadNetworkForSetup(NetRecord& net) {
  if (auto message = ReadNetworkForRecall(net)) return message;
  DeletePendingConnectionFiles(net);
  return std::nullopt;
}

std::optional<SessionMessage> ReadNetworkForRecall(NetRecord& net) {
  std::string msg;
  if (ReadHeader(net, msg)) return std::nullopt;
  return SessionMessage{msg, "Network Error"};
}

namespace {

// "Cannot Write to Network File (REASON)", REASON the system's text for errno.
SessionMessage CannotWriteNetwork() {
  const int reason = errno != 0 ? errno : EIO;
  return SessionMessage{"Cannot Write to Network File (" + std::string(std::strerror(reason)) + ")",
                        "File Save Error - FILE NOT SAVED!"};
}

}  // namespace

std::optional<SessionMessage> SaveNetworkFile(const NetRecord& net) {
  errno = 0;
  if (WriteNetwork(net.FileName, net)) return std::nullopt;
  return CannotWriteNetwork();
}

std::optional<SessionMessage> SaveNetworkFileAs(NetRecord& net, const std::string& path) {
  // The file is written first: a save that fails leaves the record naming the file it came
  // from, so the next Save does not go to a file that was never written.
  errno = 0;
  if (!WriteNetwork(path, net)) return CannotWriteNetwork();
  net.FileName = path;
  SetDirectoryFromPath(path);
  return std::nullopt;
}

SetupSave SaveNetworkSetup(NetRecord& net, const std::string& path, SessionMessage* message) {
  SetDirectoryFromPath(net.FileName);
  std::string msg;
  // A failed merge leaves the record naming the old file: re-reading a file that was never
  // written would put the new-network template in its place.
  if (!MergeNetworkAs(net, path, msg)) {
    *message = SessionMessage{msg, "Network Error"};
    return SetupSave::kNotWritten;
  }
  net.FileName = path;
  const std::optional<SessionMessage> failed = ReadNetworkForSetup(net);
  SetDirectoryFromPath(net.FileName);
  if (!failed) return SetupSave::kSaved;
  *message = SessionMessage{failed->text, "Kova Network File Error Detected"};
  return SetupSave::kUnreadable;
}

std::vector<SessionMessage> CheckRecallFiles(NetRecord& net, const RecallEntry& entry) {
  DataFiles& files = net.RecallFiles;
  std::vector<SessionMessage> problems;
  auto fail = [&problems](const std::string& text) {
    problems.push_back({text, kRecallDataError});
  };
  if (entry.patCol < 1)
    fail("Invalid start column specified for inputs");
  else
    files.PatCol = entry.patCol;
  if (entry.targCol >= 1) files.TargCol = entry.targCol;
  // A FIFO or a device as a data file would block or never end: it does not count as opening.
  auto opens = [](const std::string& p) { return !IsSpecialFile(p) && CanOpenForReading(p); };
  if (!opens(files.PatName)) fail("Input node data file not found: " + files.PatName);
  net.RecTargets = 0;
  if (!files.TargName.empty()) {
    if (!opens(files.TargName))
      fail("Target node data file not found: " + files.TargName);
    else if (files.TargCol < 1)
      fail("Invalid start column specified for targets");
    else
      net.RecTargets = 1;
  }
  return problems;
}

}  // namespace kova
