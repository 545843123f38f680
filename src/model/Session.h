// The session steps both front ends share (the desktop program's start-up and setup dialogs and
// kova-cli): the start-up check of a network file, the setup read, saving under a name and the
// recall setup's checks of the data files. Each step returns the messages a user sees, so the
// two front ends show the same text under the same caption for the same input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/NetRecord.h"

namespace kova {

// A message for the user: exclamation icon, OK button.
struct SessionMessage {
  std::string text;
  std::string caption;
  bool operator==(const SessionMessage&) const = default;
};

// The start-up dialog's check of a chosen network file.
struct NetworkProbe {
  bool accepted = false;
  int32_t version = 0;   // kVersion10 ("KOVAV1", not "KOVAV1.5"), kVersion15 or kVersion2x
  bool trained = false;  // a line after the first contains "WEIGHTS:READ"
  std::string path;      // the path made absolute before the directory changed
  std::optional<SessionMessage> message;  // why the file was refused, when it was said
};

// Checks path as the start-up dialog's Open does: the untitled network is refused silently; a
// file that does not open gives "File Not Found!"; the file's directory then becomes current;
// a first line that does not begin "KOVAV1.5", "KOVAV2." or "KOVAV1" gives "Not a valid Kova
// Network Definition File!" (a directory opens but has no first line, so it gets this one).
// Both messages have the path as caption. Lines are read with a 254-byte buffer.
NetworkProbe ProbeNetworkFile(const std::string& path);
// The probe's result taken into net: FileName and Version (only for an accepted file).
void TakeProbe(const NetworkProbe& probe, NetRecord& net);

// Recall mode needs stored weights: "Untrained Networks Cannot be used for Recall!", caption
// "Selection Error", for a network without them.
std::optional<SessionMessage> RecallRefusal(bool trained);

// The setup read of training mode: the header of net.FileName (the template is written first
// for a file that does not exist), then every pending "~kova%d.cnx" of the network's layers is
// deleted. On failure returns the reader's message under the caption "Network Error".
std::optional<SessionMessage> ReadNetworkForSetup(NetRecord& net);
// The setup read of recall mode: the header only, the same caption on failure.
std::optional<SessionMessage> ReadNetworkForRecall(NetRecord& net);

// Save Network: the whole network replaces the file net.FileName. On failure "Cannot Write to
// Network File", caption "File Save Error - FILE NOT SAVED!", and the old file stays whole.
std::optional<SessionMessage> SaveNetworkFile(const NetRecord& net);
// Save Network As: the whole network is written to path; once it is written FileName becomes
// path and the file's directory becomes current. On failure the message of SaveNetworkFile, and
// FileName and the current directory stay as they were.
std::optional<SessionMessage> SaveNetworkFileAs(NetRecord& net, const std::string& path);

// Save Network Setup: the header fields of net merged with the sections of the old file
// (net.FileName) and the pending connection edits into path, then FileName becomes path and the
// setup is read again from it. The directory of the old file is current while merging, that of
// the new file afterwards.
enum class SetupSave {
  kSaved,
  kNotWritten,  // the merge failed: message under "Network Error", FileName unchanged
  kUnreadable,  // written, but the setup read failed: message under "Kova Network File Error
                // Detected", FileName names path
};
SetupSave SaveNetworkSetup(NetRecord& net, const std::string& path, SessionMessage* message);

// What the recall setup's OK takes: the input start column and the target start column
// entered (a value below 1 keeps the stored RecallFiles.TargCol, as an empty field does).
struct RecallEntry {
  int32_t patCol = 0;
  int32_t targCol = 0;
};
// The recall setup's checks on net.RecallFiles, every failing one in this order, each under the
// caption "Recall Data Error": an input column below 1 ("Invalid start column specified for
// inputs"; PatCol is stored otherwise), an input file that does not open ("Input node data file
// not found: <PatName>"), a named target file that does not open ("Target node data file not
// found: <TargName>") or
// whose start column is below 1 ("Invalid start column specified for targets"). RecTargets
// becomes 1 exactly when a target file is named and passes. Empty when the setup is accepted.
std::vector<SessionMessage> CheckRecallFiles(NetRecord& net, const RecallEntry& entry);

}  // namespace kova
