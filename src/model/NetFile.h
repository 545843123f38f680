// The network file: the 14-line header reader, the section finder, the full writer, the
// new-network template and the "save as" merger that rebuilds a file from an old one.
// Readers take an open stream; thin wrappers take the record's FileName.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "model/NetRecord.h"

namespace kova {

// Header lines are read with a 255-byte buffer (254 characters), section lines with 512 bytes.
constexpr int kHeaderLineSize = 255;
constexpr int kSectionLineSize = 512;

// The network name is one header line, read with its line feed into the 255-byte buffer: at
// most 253 characters, and no line end or NUL.
constexpr size_t kMaxNetNameChars = kHeaderLineSize - 2;
// name up to its first line feed, carriage return or NUL, cut to kMaxNetNameChars: what the
// writer writes, so that every file it writes reads back with the same name.
std::string CutNetName(const std::string& name);
// Sets net.NetName to CutNetName(name).
void SetNetName(NetRecord& net, const std::string& name);

// A data-file name is one header line too: at most 253 characters (kMaxDataNameChars), not
// empty, without a line feed or NUL and not ending in a carriage return.
constexpr size_t kMaxDataNameChars = kHeaderLineSize - 2;
bool ReadableDataName(const std::string& name);
// True when the header reader would read every header record of net back as it stands: the
// training data-file names (ReadableDataName), their start columns (at least 1), the layer
// count (3 .. 10) and the node counts (at least 1). False with errno ENAMETOOLONG for a name
// too long, else EINVAL. The writers refuse (write nothing of) a network that fails it.
bool ReadableHeader(const NetRecord& net);

// Writes the 18-line new-network template (a 2-2-1 network with random weights) to path.
bool WriteNewNetworkTemplate(const std::string& path);

// Reads the header of net.FileName into net. When the file does not exist it is first created
// from the template (a file that exists but cannot be read is never overwritten). Makes the
// file's directory the current directory. Returns 1 on success; 0 on failure with the message
// in msg (fields read so far stay in the record): "Kova Network File Not Found", "ERROR -
// Unable to access network file!", "Invalid Input file - Not a KOVA Network File!", "Error -
// Too many layers requested, adjust Layer Count!" or one "Input error reading NET file - ..."
// naming the field that is missing.
int ReadHeader(NetRecord& net, std::string& msg);
// The same on an open stream (no template, no directory change).
int ReadHeader(NetRecord& net, std::FILE* f, std::string& msg);

// TempDir()/"~kova<layer>.cnx": the connection editor's pending grid of one layer.
std::string PendingConnectionPath(int layer);
// Deletes every pending "~kova%d.cnx" file for layer indices 0 .. nLayers-1 (opening a
// network for setup runs this after the header reader).
void DeletePendingConnectionFiles(const NetRecord& net);

// Rewinds and reads past the 14 header lines.
void SkipHeader(std::FILE* f);
// Skips the header, then reads lines (up to 511 characters) until one starts with keyword
// (e.g. "WEIGHTS:"); returns the rest of that line without its line feed and one trailing
// carriage return, leaving the stream after the line. Empty when not found or f is null.
// *found (optional) tells an empty value from a missing section.
std::string FindSection(std::FILE* f, const char* keyword, bool* found = nullptr);

// One removed connection of the CONNECTIONS section: layer 1 .. nLayers-1, node of that layer,
// source node of the layer before (both zero-based).
struct RemovedConnection {
  int32_t layer, node, source;
};
// Reads the list that follows a "CONNECTIONS:READ" line: the count, then that many
// layer-node-source triples, appended to *out in file order without any range check. False when
// the count is missing or a triple is incomplete (the triples read before stay in *out).
bool ReadConnectionList(std::FILE* f, std::vector<RemovedConnection>* out);

// Writes the whole network (header and the four sections) to an open stream. Returns false
// when a write fails, or at once when the header is not ReadableHeader.
bool WriteNetwork(std::FILE* f, const NetRecord& net);
// The 14 header lines as WriteNetwork writes them (the setup of the network: name, layers,
// transfer functions, rates, files, columns and test set), for comparing two setups.
std::string HeaderText(const NetRecord& net);
// Writes the network to path, replacing the file safely (a new file renamed over the old one,
// so a failed save leaves the old file whole). Returns 1 on success, 0 on failure (errno then
// holds the reason; a file the user may not write is not replaced, EACCES).
int WriteNetwork(const std::string& path, const NetRecord& net);

// The save-as merger: writes newPath from the header fields in net and the sections of the old
// file net.FileName (weights, test patterns and normalisation copied, removed connections
// merged with pending edits), then clears CnxFile of every layer. On failure returns 0 with
// "Error opening old network file - save aborted" (caption "Network Error") in msg, or with
// "Error writing network file - save aborted" when a temporary file or newPath cannot be
// written; CnxFile is then kept. newPath is written safely as WriteNetwork does.
int MergeNetworkAs(NetRecord& net, const std::string& newPath, std::string& msg);

}  // namespace kova
