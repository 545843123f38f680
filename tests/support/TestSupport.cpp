// Shared test helpers.
#include "support/TestSupport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <sys/resource.h>

namespace kova::test {

// Wraps POSIX and glibc calls for the tests: a temporary directory that lives as long as its
// object, whole-file reads and writes, stdio streams that fail at a chosen byte, and a bounded
// wait. Each failing stream comes from fopencookie with a heap cookie that its callbacks share and
// that the close callback frees, so fclose is what releases it. FileSizeLimit changes state of the
// whole process and puts it back in its destructor, so two such objects must be nested.
ScratchDir::ScratchDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/kova-test-XXXXXX";
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

ScratchDir::~ScratchDir() {
  // The error_code overloads report through ec, so nothing throws out of the destructor. Owner
  // permissions are added first because a test may have made the folder read-only, which would
  // keep its entries from being removed.
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

std::FILE* StringStream(const std::string& text) {
  std::FILE* f = std::tmpfile();
  if (!f) return nullptr;
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

namespace {
struct FailCookie {
  size_t limit, written;
  std::string* sink;
};
ssize_t FailWrite(void* c, const char* buf, size_t n) {
  auto* k = static_cast<FailCookie*>(c);
  // With limit 10, written 8 and n 5, only 2 bytes are taken; written becomes 10 and the sink
  // holds exactly the first 10 bytes.
  if (k->written + n > k->limit) {
    size_t part = k->limit - k->written;
    if (k->sink) k->sink->append(buf, part);
    k->written = k->limit;
    errno = ENOSPC;
    return part > 0 ? ssize_t(part) : -1;
  }
  if (k->sink) k->sink->append(buf, n);
  k->written += n;
  return ssize_t(n);
}
int FailClose(void* c) {
  delete static_cast<FailCookie*>(c);
  return 0;
}
struct ReadCookie {
  std::string text;
  size_t limit, pos;
  int err;
};
ssize_t CookieRead(void* c, char* buf, size_t n) {
  auto* k = static_cast<ReadCookie*>(c);
  // Tested before the end of the text: a limit equal to the text's size gives the error, a larger
  // one an ordinary end of file.
  if (k->pos >= k->limit) {
    errno = k->err;
    return -1;
  }
  // The inner min keeps the unsigned subtraction from wrapping when a seek has moved pos past the
  // text.
  n = std::min({n, k->limit - k->pos, k->text.size() - std::min(k->pos, k->text.size())});
  if (n == 0) return 0;
  std::memcpy(buf, k->text.data() + k->pos, n);
  k->pos += n;
  return ssize_t(n);
}
int CookieSeek(void* c, off64_t* offset, int whence) {
  auto* k = static_cast<ReadCookie*>(c);
  if (whence != SEEK_SET || *offset < 0) return -1;
  k->pos = size_t(*offset);
  return 0;
}
int CookieClose(void* c) {
  delete static_cast<ReadCookie*>(c);
  return 0;
}
}  // namespace

std::FILE* FailingReadStream(const std::string& text, size_t limit, int err) {
  cookie_io_functions_t io{CookieRead, nullptr, CookieSeek, CookieClose};
  return fopencookie(new ReadCookie{text, limit, 0, err}, "r", io);
}

std::FILE* FailingStream(size_t limit, std::string* sink) {
  cookie_io_functions_t io{nullptr, FailWrite, nullptr, FailClose};
  return fopencookie(new FailCookie{limit, 0, sink}, "w", io);
}

bool CaptionShows(const std::string& caption, const std::string& prefix, const std::string& path) {
  if (caption == prefix + path) return true;
  const size_t slash = path.rfind('/');
  if (path.empty() || slash == std::string::npos) return false;
  // For "/tmp/a/net.x" the short form is prefix + "/.../net.x".
  return caption == prefix + path.substr(0, 1) + "..." + path.substr(slash);
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  rlimit lim{};
  getrlimit(RLIMIT_FSIZE, &lim);
  oldCur_ = lim.rlim_cur;
  // The default action of SIGXFSZ ends the process; ignored, it lets the write return an error.
  handler_ = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered, so the destructor can raise it again without privileges.
  lim.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &lim);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit lim{};
  getrlimit(RLIMIT_FSIZE, &lim);
  lim.rlim_cur = oldCur_;
  setrlimit(RLIMIT_FSIZE, &lim);
  std::signal(SIGXFSZ, handler_);
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::string DataPath(const std::string& name) { return std::string(KOVA_TEST_DATA) + "/" + name; }

std::string Refused(const std::string& message, const std::string& text, long lo, long hi) {
  return (message.empty() ? "" : message + ": ") + "\"" + text + "\" is not a whole number from " +
         std::to_string(lo) + " to " + std::to_string(hi);
}

}  // namespace kova::test
