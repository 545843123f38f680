// Process-wide paths and file helpers: the private temporary directory, unique temporary
// files, the working directory that follows the network file, and safe replacement of a file.
#pragma once

#include <cstdio>
#include <string>

namespace kova {

// Makes the private temporary directory (mode 0700, "kova-XXXXXX" under $TMPDIR or /tmp) once
// per process. Returns false when it cannot be made; TempDir() is then the system directory.
bool MakePrivateTempDir();
// Removes the private temporary directory and everything in it (at exit).
void RemovePrivateTempDir();
// The private temporary directory without a trailing "/" (or the fallback); made on first use
// when MakePrivateTempDir has not run, and made afresh after RemovePrivateTempDir.
const std::string& TempDir();
// TempDir() + "/" + name, for the fixed names "~kova.wts", "~kova%d.cnx", ...
std::string TempFilePath(const std::string& name);
// Creates an empty file with a unique name beginning with prefix (e.g. "Kova") in TempDir()
// with mkstemp and returns its path, or an empty string on failure.
std::string MakeUniqueTempFile(const std::string& prefix);

// True when the path names the untitled network: it contains "untitled.ne_", matched without
// regard to case.
bool IsUntitledNetwork(const std::string& path);
// A relative path made absolute against base (by default the current directory): base, one
// "/", then the path. An empty or absolute path, or an empty base, is returned as it is.
std::string AbsolutePath(const std::string& path);
std::string AbsolutePath(const std::string& path, const std::string& base);

// The recovery file of a network file: beside it, its name without its last extension followed
// by ".recovered.net" ("/a/iris.net" -> "/a/iris.recovered.net"); never the file itself.
std::string RecoveryFileName(const std::string& path);

// True when the file opens for reading and its first line (read with a limit of 19 characters)
// begins with "KOVA".
bool IsNetworkFile(const std::string& path);
// Makes the path itself, or else the directory part of a file path, the current directory.
// Paths that name no directory part, or that cannot be inspected, succeed without change.
bool SetDirectoryFromPath(const std::string& path);

// A section of the network file that could not be opened or read for a reason of the system,
// not of its content: "Cannot read the network file (REASON) - consequence", REASON from err
// (EIO when err is 0).
std::string CannotReadMessage(int err, const std::string& consequence);

// Opens path as fopen(path, mode) does unless it is a FIFO, a device such as /dev/urandom or a
// socket (after following links): those give nullptr at once, never blocking, with errno
// EINVAL. A directory opens as fopen opens it (every read of it then fails).
std::FILE* OpenUnlessSpecial(const std::string& path, const char* mode = "rb");
// True when path names an existing file that is not a regular file or a directory (a device,
// a FIFO, a socket), after following links.
bool IsSpecialFile(const std::string& path);
// True when both paths name the same existing file (same device and inode), through any path
// or link.
bool SameFile(const std::string& a, const std::string& b);

// What a file was when last read or written, to tell whether another program changed it since:
// its size and modification time (nanoseconds); exists is false when it could not be inspected.
struct FileStamp {
  bool exists = false;
  long long size = 0;
  long long mtimeSec = 0;
  long mtimeNsec = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of path now (after following links).
FileStamp StampOf(const std::string& path);

// Writes a file safely: the writer fills a new file beside `path` (same directory, unique
// name), which is flushed, synced and renamed over `path` only when the writer succeeded and
// every write and the close succeeded. On failure the new file is removed and `path` is left
// as it was. The writer gets the open stream and returns false on a failed write. The new file
// keeps the permission bits, and where permitted the owner and group, of the file it replaces;
// when `path` is a symbolic link, the file the link points to is replaced and the link stays.
// An existing device, FIFO or socket is never replaced: it is opened and written directly
// (so /dev/stdout and /dev/null work), and a failed write then cannot be undone. So is an open
// descriptor named as /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N, whatever it
// leads to: it is written through a copy of the process's descriptor, on from where that stands
// (what the process wrote to it before stays; its streams are flushed first).
// An existing regular file that the user may not write (no write permission for them; for
// root, no write bit at all) is not replaced: Open fails with errno EACCES.
// On a failure of Open or Commit errno holds the system's reason.
class SafeFileWriter {
 public:
  explicit SafeFileWriter(std::string path);
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;
  ~SafeFileWriter();  // abandons (removes) the new file unless Commit succeeded
  std::FILE* Open();  // nullptr when the new file cannot be created
  bool Commit();      // close, sync and rename; false (and nothing replaced) on any error

 private:
  std::string path_, tmp_;
  std::FILE* f_ = nullptr;
  bool committed_ = false;
  bool direct_ = false;  // path_ is a device, FIFO or socket, written in place
};

// Writes size bytes at data as the whole new content of path through a SafeFileWriter (so a
// failure leaves the old file whole; devices and FIFOs are written in place). False on any
// failure, errno then holding the system's reason.
bool WriteFileSafely(const std::string& path, const void* data, size_t size);

}  // namespace kova
