// An open C stream that closes itself on every path out of its scope.
#pragma once

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

namespace kova {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// fopen of path with mode; null for an empty path (errno ENOENT) or a file that does not open.
inline UniqueFile OpenFile(const std::string& path, const char* mode) {
  if (path.empty()) {
    errno = ENOENT;
    return UniqueFile();
  }
  return UniqueFile(std::fopen(path.c_str(), mode));
}

// True when path opens for reading.
inline bool CanOpenForReading(const std::string& path) { return OpenFile(path, "r") != nullptr; }

}  // namespace kova
