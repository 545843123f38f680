// Helpers shared by Kova's tests: scratch directories, files from strings, streams over
// strings, and a stream that fails after a given number of bytes.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace kova::test {

// A fresh directory under the system temporary directory, removed with its contents.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// A stream positioned at the start of a temporary file holding text; close with fclose.
std::FILE* StringStream(const std::string& text);
// A read stream over text whose reads fail with errno err once `limit` bytes have been read
// (a device error in the middle of a file). Rewinding works.
std::FILE* FailingReadStream(const std::string& text, size_t limit, int err);
// A write stream whose writes fail once `limit` bytes have been written (fopencookie).
std::FILE* FailingStream(size_t limit, std::string* sink = nullptr);

// True when caption is prefix + path, or its shortened form (prefix, the path's first character,
// "...", the name from its last "/") that a window too narrow for the whole path shows. Window
// captions of scratch paths may take either form, depending on the random directory name.
bool CaptionShows(const std::string& caption, const std::string& prefix, const std::string& path);

// Limits the size of files this process writes while it lives: a write past the limit fails
// with EFBIG, for root as well (permission bits do not stop root).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long oldCur_ = 0;
  void (*handler_)(int) = nullptr;
};

// Waits until condition holds, asking every millisecond; false when it still does not after
// timeoutMs (a generous bound, reached only when the test is about to fail).
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

// Path of a fixture under tests/data.
std::string DataPath(const std::string& name);

// The refusal of a whole-number field or prompt, written out:
// `message: "text" is not a whole number from lo to hi` (no "message: " when it is empty).
std::string Refused(const std::string& message, const std::string& text, long lo = 1,
                    long hi = 2147483647);

}  // namespace kova::test
