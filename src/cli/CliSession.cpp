// Steps kova-cli's commands share: paths, the start-up check of a network file, panel output.
#include "cli/CliCommands.h"

#include <filesystem>
#include <memory>

#include "cli/CliHosts.h"
#include "model/Paths.h"
#include "model/Scan.h"

namespace kova::cli {

namespace {

// The start-up dialog reads lines of at most 253 characters.
constexpr int kStartupLineSize = 254;

bool IsNetworkFirstLine(const std::string& line) {
  return line.compare(0, 8, "KOVAV1.5") == 0 || line.compare(0, 7, "KOVAV2.") == 0 ||
         line.compare(0, 6, "KOVAV1") == 0;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.string();
}

bool OpenNetworkFile(const std::string& path, NetRecord& net, bool& trained, std::FILE* err) {
  std::unique_ptr<std::FILE, FileCloser> f(OpenRegularFile(path, "rb"));
  std::error_code ec;
  if (!f || std::filesystem::is_directory(path, ec)) {
    ShowOnStream(err, "File Not Found!", path);
    return false;
  }
  std::string line;
  if (!GetLine(f.get(), &line, kStartupLineSize) || !IsNetworkFirstLine(line)) {
    ShowOnStream(err, "Not a valid Kova Network Definition File!", path);
    return false;
  }
  net.FileName = path;
  trained = false;
  while (!trained && GetLine(f.get(), &line, kStartupLineSize))
    trained = line.find("WEIGHTS:READ") != std::string::npos;
  return true;
}

bool RefusedDestination(const std::string& destination, const char* option,
                        const std::vector<std::pair<std::string, std::string>>& inputs,
                        std::FILE* err) {
  for (const auto& [what, path] : inputs) {
    if (!SameFile(destination, path)) continue;
    std::fprintf(err, "kova-cli: %s names the %s %s; choose another file\n", option, what.c_str(),
                 path.c_str());
    return true;
  }
  return false;
}

void PrintFields(std::FILE* out, const std::vector<PanelField>& fields) {
  for (const PanelField& field : fields) {
    const std::string& label = field.label;
    if (label.empty())
      std::fprintf(out, "%s\n", field.text.c_str());
    else if (label.back() == ':')
      std::fprintf(out, "%s %s\n", label.c_str(), field.text.c_str());
    else
      std::fprintf(out, "%s: %s\n", label.c_str(), field.text.c_str());
  }
}

}  // namespace kova::cli
