// Process-wide paths: the private temporary directory, unique temporary files, the working
// directory that follows the network file, and safe replacement of a file by rename.
#include "model/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "model/FileCloser.h"
#include "model/Scan.h"

namespace kova {

namespace {

// The private directory, or the system directory when it could not be made.
struct TempDirState {
  std::string path;
  bool privateDir = false;  // path is our own directory (and is removed at exit)
  bool attempted = false;
};

TempDirState& State() {
  static TempDirState state;
  return state;
}

std::string SystemTempDir() {
  const char* env = std::getenv("TMPDIR");
  std::string dir = env && *env ? env : "/tmp";
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// Symbolic links are followed at most this many times (the kernel's own limit).
constexpr int kMaxSymlinkHops = 40;

// The file a save to `path` must replace: path itself, or the end of its chain of links.
std::string ResolveLinks(std::string path) {
  for (int hop = 0; hop < kMaxSymlinkHops; ++hop) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) break;
    std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    if (ec) break;
    if (target.is_relative()) target = std::filesystem::path(path).parent_path() / target;
    path = target.string();
  }
  return path;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N: a descriptor this process has open.
bool IsDescriptorPath(const std::string& path) {
  for (const char* prefix :
       {"/dev/stdout", "/dev/stderr", "/dev/stdin", "/dev/fd/", "/proc/self/fd/"})
    if (path.compare(0, std::strlen(prefix), prefix) == 0) return true;
  return false;
}

// The descriptor a descriptor path names (/dev/stdout 1, /dev/fd/5 5), or -1.
int DescriptorOf(const std::string& path) {
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    const size_t n = std::strlen(prefix);
    if (path.compare(0, n, prefix) != 0 || path.size() == n) continue;
    int fd = 0;
    for (size_t i = n; i < path.size(); ++i) {
      if (path[i] < '0' || path[i] > '9' || fd > 1000000) return -1;
      fd = fd * 10 + (path[i] - '0');
    }
    return fd;
  }
  return -1;
}

// Permission bits a freshly created file gets from open(2): 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool MakePrivateTempDir() {
  TempDirState& s = State();
  if (s.privateDir) return true;
  s.attempted = true;
  std::string tmpl = SystemTempDir() + "/kova-XXXXXX";
  if (!::mkdtemp(tmpl.data())) {
    s.path = SystemTempDir();
    return false;
  }
  s.path = tmpl;
  s.privateDir = true;
  static bool registered = false;
  if (!registered) registered = std::atexit(RemovePrivateTempDir) == 0;
  return true;
}

void RemovePrivateTempDir() {
  TempDirState& s = State();
  if (s.privateDir) {
    std::error_code ec;
    std::filesystem::remove_all(s.path, ec);
  }
  s = TempDirState();
}

const std::string& TempDir() {
  if (!State().attempted) MakePrivateTempDir();
  return State().path;
}

std::string TempFilePath(const std::string& name) {
  const std::string& dir = TempDir();
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string MakeUniqueTempFile(const std::string& prefix) {
  std::string tmpl = TempFilePath(prefix + "XXXXXX");
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return std::string();
  ::close(fd);
  return tmpl;
}

bool IsUntitledNetwork(const std::string& path) {
  std::string lower(path);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("untitled.ne_") != std::string::npos;
}

std::string RecoveryFileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.rfind('.');
  // A dot that starts the name (".net") or sits in a directory is no extension.
  const size_t end = dot != std::string::npos && dot > nameStart ? dot : path.size();
  return path.substr(0, end) + ".recovered.net";
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::error_code ec;
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  return ec ? path : AbsolutePath(path, cwd.string());
}

std::string AbsolutePath(const std::string& path, const std::string& base) {
  if (path.empty() || path[0] == '/' || base.empty()) return path;
  return base.back() == '/' ? base + path : base + "/" + path;
}

bool IsNetworkFile(const std::string& path) {
  const UniqueFile f = OpenFile(path, "r");
  std::string line;
  // The first line is read with a limit of 19 characters.
  return f && GetLine(f.get(), &line, 20) && line.compare(0, 4, "KOVA") == 0;
}

bool SetDirectoryFromPath(const std::string& path) {
  if (::chdir(path.c_str()) == 0) return true;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return true;
  if (path.find('/') == std::string::npos) return true;
  return ::chdir(DirectoryOf(path).c_str()) == 0;
}

std::string CannotReadMessage(int err, const std::string& consequence) {
  return "Cannot read the network file (" + std::string(std::strerror(err != 0 ? err : EIO)) +
         ") - " + consequence;
}

std::FILE* OpenUnlessSpecial(const std::string& path, const char* mode) {
  // O_NONBLOCK so that opening a FIFO without a writer returns at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st = {};
  const bool special = ::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
  ::close(fd);
  if (special) {
    errno = EINVAL;
    return nullptr;
  }
  return std::fopen(path.c_str(), mode);
}

bool IsSpecialFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

FileStamp StampOf(const std::string& path) {
  struct stat st;
  FileStamp stamp;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.size = static_cast<long long>(st.st_size);
  stamp.mtimeSec = static_cast<long long>(st.st_mtim.tv_sec);
  stamp.mtimeNsec = st.st_mtim.tv_nsec;
  return stamp;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return !a.empty() && !b.empty() && ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

// A file the user could not write is not replaced behind their back (the rename would not ask
// the file): its write permission decides, as in any editor. Root, whom the permission does not
// stop, is still held back by a file without any write bit.
bool MayReplace(const std::string& target, const struct stat& st) {
  if (::access(target.c_str(), W_OK) != 0) return false;
  return ::geteuid() != 0 || (st.st_mode & 0222) != 0;
}

}  // namespace

bool WriteFileSafely(const std::string& path, const void* data, size_t size) {
  bool ok = false;
  int reason = 0;
  {
    SafeFileWriter writer(path);
    errno = 0;
    std::FILE* f = writer.Open();
    ok = f && (size == 0 || std::fwrite(data, 1, size, f) == size) && writer.Commit();
    reason = errno != 0 ? errno : EIO;
  }  // the writer's clean-up must not change the reason
  if (!ok) errno = reason;
  return ok;
}

SafeFileWriter::SafeFileWriter(std::string path) : path_(std::move(path)) {}

SafeFileWriter::~SafeFileWriter() {
  if (f_) std::fclose(f_);
  if (!committed_ && !direct_ && !tmp_.empty()) ::unlink(tmp_.c_str());
}

std::FILE* SafeFileWriter::Open() {
  if (f_ || committed_) return f_;
  // The kernel follows the links itself here, magic ones such as /dev/stdout -> /proc/self/fd/1
  // -> "pipe:[...]" included, which name no path.
  if (IsSpecialFile(path_) || IsDescriptorPath(path_)) {
    // A device, FIFO or socket: renaming a file over it would destroy the node. An open
    // descriptor (/dev/stdout onto a file the shell opened) is written where it stands: what
    // went to it before stays, so it is appended to, not truncated.
    direct_ = true;
    // The process's own descriptor is written through a copy of it, so the write goes on from
    // where the process is (a new open of /proc/self/fd/1 would have an offset of its own, and
    // what the process wrote next would overwrite it); what waits in its streams goes first.
    if (const int fd = DescriptorOf(path_); fd >= 0 && ::fcntl(fd, F_GETFD) != -1) {
      std::fflush(nullptr);
      const int copy = ::dup(fd);
      f_ = copy >= 0 ? ::fdopen(copy, "w") : nullptr;
      if (!f_ && copy >= 0) ::close(copy);
      return f_;
    }
    f_ = std::fopen(path_.c_str(), "a");
    return f_;
  }
  const std::string target = ResolveLinks(path_);
  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !MayReplace(target, st)) {
    errno = EACCES;
    return nullptr;
  }
  std::string tmpl = DirectoryOf(target) + "/.kova-save-XXXXXX";
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return nullptr;
  tmp_ = tmpl;
  if (exists) {
    // Owner and group first (changing them may clear set-id bits), where permitted.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Not permitted (not root, not a member of the group): the saver owns the new file.
    }
  }
  ::fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode());
  f_ = ::fdopen(fd, "w");
  if (!f_) ::close(fd);
  return f_;
}

bool SafeFileWriter::Commit() {
  if (!f_) return false;
  // The first failure's reason is what errno says afterwards (EIO when the stream kept none).
  int failure = 0;
  const auto note = [&failure](bool ok) {
    if (!ok && failure == 0) failure = errno != 0 ? errno : EIO;
    return ok;
  };
  errno = 0;
  bool ok = note(std::fflush(f_) == 0) && note(!std::ferror(f_));
  if (!direct_) ok = note(::fsync(::fileno(f_)) == 0) && ok;
  ok = note(std::fclose(f_) == 0) && ok;
  f_ = nullptr;
  if (direct_) committed_ = ok;
  if (!ok) errno = failure;
  if (direct_ || !ok) return ok;
  const std::string target = ResolveLinks(path_);
  if (::rename(tmp_.c_str(), target.c_str()) != 0) return false;
  committed_ = true;
  // Make the rename itself durable; a failure here no longer affects the saved content.
  const int dirFd = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace kova
