// kova-cli's destinations: every file a command will write is checked before anything is loaded
// or trained, and a trained network whose save failed at the end is written to a recovery file
// in the system's temporary folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "cli/CliCommands.h"
#include "model/NetFile.h"
#include "model/Paths.h"

namespace kova::cli {

namespace {

// The folder a file path lies in ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

// Why path cannot be written; empty when it can. A new file (or the replacement of a regular
// file, written beside it) needs a writable folder; an existing file must be writable itself;
// a device, FIFO or socket is written in place and needs only itself to be writable. A folder
// is no destination, unless folderTakesFile (export writes NAME.c into it): then it must be
// writable.
std::string WhyNotWritable(const std::string& path, bool folderTakesFile) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode) && folderTakesFile)
      return access(path.c_str(), W_OK | X_OK) == 0
                 ? ""
                 : "the folder is not writable (" + std::string(std::strerror(errno)) + ")";
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (access(path.c_str(), W_OK) != 0)
      return std::string("the file is not writable (") + std::strerror(errno) + ")";
    if (!S_ISREG(st.st_mode)) return "";
  }
  std::error_code ec;
  const std::string real = std::filesystem::exists(path, ec)
                               ? std::filesystem::canonical(path, ec).string()
                               : path;  // a link's target is what gets replaced
  const std::string folder = FolderOf(real.empty() ? path : real);
  struct stat dir {};
  if (stat(folder.c_str(), &dir) != 0)
    return errno == ENOTDIR ? "a part of " + folder + " is not a folder"
                            : "the folder " + folder + " does not exist";
  if (!S_ISDIR(dir.st_mode)) return folder + " is not a folder";
  if (access(folder.c_str(), W_OK | X_OK) != 0)
    return "the folder " + folder + " is not writable (" + std::strerror(errno) + ")";
  return "";
}

// The files a command will write, each with its option ("" for the network file itself).
std::vector<std::pair<std::string, std::string>> Destinations(const CliOptions& o) {
  std::vector<std::pair<std::string, std::string>> list;
  auto add = [&list](const char* option, const std::string& path) {
    if (!path.empty() && path != "-") list.emplace_back(option, path);
  };
  switch (o.command) {
    case Command::kTrain:
      add(o.save.empty() ? "NET" : "--save", o.save.empty() ? o.net : o.save);
      add("--keep-autosave", o.keepAutoSave);  // a folder, made when missing
      break;
    case Command::kReport:
      add("--save", o.save);
      add("--out", o.out);
      break;
    case Command::kGraph:
    case Command::kExport:
      add("--out", o.out);
      break;
    case Command::kAutoSave:
      if (o.autosaveAction != "list") add("--out", o.out);
      break;
    case Command::kImport:
      if (const std::string* out = o.Setting("--out")) add("--out", *out);
      break;
    case Command::kNew:
      add("NET", o.net);
      break;
    default:
      break;
  }
  return list;
}

}  // namespace

bool IsStandardOutput(const std::string& path) {
  return !path.empty() && (path == "/dev/stdout" || SameFile(AbsolutePath(path), "/dev/stdout"));
}

bool DestinationsWritable(const CliOptions& options, std::FILE* err) {
  for (const auto& [option, path] : Destinations(options)) {
    const bool folder = option == "--keep-autosave";
    std::string absolute = AbsolutePath(path);
    while (folder && absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    // A network file that is missing or no file at all is the start-up check's to report.
    std::error_code ec;
    if (option == "NET" && options.command == Command::kTrain &&
        !std::filesystem::is_regular_file(absolute, ec))
      continue;
    const std::string why =
        folder && std::filesystem::exists(absolute, ec) &&
                !std::filesystem::is_directory(absolute, ec)
            ? "it is not a folder"
            : WhyNotWritable(absolute, options.command == Command::kExport || folder);
    if (why.empty()) continue;
    std::fprintf(err, "kova-cli: cannot write %s (%s): %s; nothing was done\n", path.c_str(),
                 option.c_str(), why.c_str());
    return false;
  }
  return true;
}

std::string RecoveryPath(const std::string& destination) {
  const char* env = std::getenv("TMPDIR");
  std::string dir = env && *env ? env : "/tmp";
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  const std::string name = std::filesystem::path(RecoveryFileName(destination)).filename();
  // An earlier run's recovery file is never replaced: NAME.recovered-2.net and so on.
  const std::string stem = name.substr(0, name.size() - std::strlen(".net"));
  std::string path = dir + "/" + name;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n)
    path = dir + "/" + stem + "-" + std::to_string(n) + ".net";
  return path;
}

bool WriteRecoveryFile(const NetRecord& net, const std::string& destination, std::FILE* err) {
  const std::string path = RecoveryPath(destination);
  if (WriteNetwork(path, net) != 1) {
    std::fprintf(err, "kova-cli: the trained network could not be written to %s either\n",
                 path.c_str());
    return false;
  }
  std::fprintf(err, "kova-cli: the trained network was written to %s instead\n", path.c_str());
  return true;
}

}  // namespace kova::cli
