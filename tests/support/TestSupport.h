// Helpers shared by Kova's tests: scratch directories, files from strings, streams over
// strings, and a stream that fails after a given number of bytes.
#pragma once

#include <cstdio>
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
// A write stream whose writes fail once `limit` bytes have been written (fopencookie).
std::FILE* FailingStream(size_t limit, std::string* sink = nullptr);

// True when caption is prefix + path, or its shortened form (prefix, the path's first character,
// "...", the name from its last "/") that a window too narrow for the whole path shows. Window
// captions of scratch paths may take either form, depending on the random directory name.
bool CaptionShows(const std::string& caption, const std::string& prefix, const std::string& path);

// Path of a fixture under tests/data.
std::string DataPath(const std::string& name);

}  // namespace kova::test
