// The desktop program's paths: where the program and its read-only files live, where kova.cfg
// and the untitled network live, and the working directory carried from one run to the next.
#include "model/ProgramPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "model/Paths.h"
#include "model/Scan.h"

namespace kova {

namespace {

// kova.cfg's first line is read with a 255-byte buffer (at most 254 characters); the lines
// after it hold paths of any length the system allows (PATH_MAX is 4096).
constexpr int kConfigLineSize = 255;
constexpr int kListLineSize = 4096 + 32;

constexpr const char* kKindNames[kFileKinds] = {"networks", "data", "reports", "pictures"};
constexpr char kRecentKey[] = "recent ";
constexpr char kFolderKey[] = "folder ";

std::string CurrentDir() {
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  return ec ? std::string() : cwd.string();
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The directory of the running executable: /proc/self/exe, else argument zero resolved.
std::string FindProgramDir(const std::string& argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) return exe.parent_path().string();
  if (argv0.find('/') != std::string::npos) {
    std::filesystem::path p = std::filesystem::weakly_canonical(argv0, ec);
    if (!ec) return p.parent_path().string();
  }
  return CurrentDir();
}

std::string FindConfigDir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/kova";
  const char* home = std::getenv("HOME");
  std::string base = home && *home ? home : "";
  if (base.empty()) {
    const passwd* pw = ::getpwuid(::getuid());
    base = pw && pw->pw_dir ? pw->pw_dir : "/tmp";
  }
  return base + "/.config/kova";
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// KOVA.HLP beside the program; an installed program keeps it in ../share/kova.
std::string FindHelpPath(const std::string& programDir) {
  const std::string beside = programDir + "/KOVA.HLP";
  if (FileExists(beside)) return beside;
  const std::string shared = DirectoryOf(programDir) + "/share/kova/KOVA.HLP";
  return FileExists(shared) ? shared : beside;
}

void MakeConfigDir() {
  std::error_code ec;
  std::filesystem::create_directories(ThisProgram().ConfigDir, ec);
}

std::string ConfigPath() { return ThisProgram().ConfigDir + "/kova.cfg"; }

bool StartsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// One "recent PATH" or "folder KIND DIR" line; anything else is skipped.
void ReadListLine(const std::string& line, ProgramPaths& p) {
  if (StartsWith(line, kRecentKey)) {
    const std::string path = line.substr(std::strlen(kRecentKey));
    if (!path.empty() && int(p.RecentNetworks.size()) < kMaxRecentNetworks)
      p.RecentNetworks.push_back(path);
    return;
  }
  if (!StartsWith(line, kFolderKey)) return;
  const std::string rest = line.substr(std::strlen(kFolderKey));
  for (int k = 0; k < kFileKinds; ++k) {
    const std::string name = std::string(kKindNames[k]) + " ";
    if (StartsWith(rest, name.c_str())) p.KindFolders[k] = rest.substr(name.size());
  }
}

// Reads kova.cfg: with applyDir, makes the directory named on its first line current (a
// missing file, an empty file or a directory that no longer exists leaves the current
// directory as it is); then the recent networks and the folders of each kind.
void ReadConfig(bool applyDir) {
  ProgramPaths& p = ThisProgram();
  p.RecentNetworks.clear();
  for (std::string& folder : p.KindFolders) folder.clear();
  std::FILE* f = std::fopen(ConfigPath().c_str(), "r");
  if (!f) return;
  std::string line;
  if (GetLine(f, &line, kConfigLineSize)) {
    const bool whole = !line.empty() && line.back() == '\n';
    if (whole) line.pop_back();
    if (applyDir) SetDirectoryFromPath(line);
    // A first line longer than 254 characters: skip the rest of it.
    while (!whole && GetLine(f, &line, kConfigLineSize) && line.back() != '\n') {
    }
  }
  while (GetLine(f, &line, kListLineSize)) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    ReadListLine(line, p);
  }
  std::fclose(f);
}

}  // namespace

ProgramPaths& ThisProgram() {
  static ProgramPaths paths;
  return paths;
}

void SettleProgramPaths(const std::string& argv0, const std::string& cmdLineArg) {
  ProgramPaths& p = ThisProgram();
  const std::string startDir = CurrentDir();
  p.ProgramDir = FindProgramDir(argv0);
  ::chdir(p.ProgramDir.c_str());
  p.ConfigDir = FindConfigDir();
  p.HelpPath = FindHelpPath(p.ProgramDir);
  p.CompanionPath = p.ProgramDir + "/VELTAB";
  p.CompanionInfoPath = p.ProgramDir + "/VELTAB.DPI";
  p.CmdLineNet.clear();

  // A relative argument names a file relative to the directory the program was started in.
  const std::string arg = AbsolutePath(cmdLineArg, startDir);
  if (!arg.empty() && IsNetworkFile(arg) && SetDirectoryFromPath(arg)) {
    p.CmdLineNet = arg;
    ReadConfig(false);
    return;
  }
  SetDirectoryFromPath(p.ProgramDir);
  ReadConfig(true);
}

void WriteConfig() {
  const std::string cwd = CurrentDir();
  if (cwd.empty() || ThisProgram().ConfigDir.empty()) return;
  MakeConfigDir();
  SafeFileWriter writer(ConfigPath());
  std::FILE* f = writer.Open();
  if (!f) return;
  std::fprintf(f, "%s\n", cwd.c_str());
  for (const std::string& path : ThisProgram().RecentNetworks)
    std::fprintf(f, "%s%s\n", kRecentKey, path.c_str());
  for (int k = 0; k < kFileKinds; ++k)
    if (!ThisProgram().KindFolders[k].empty())
      std::fprintf(f, "%s%s %s\n", kFolderKey, kKindNames[k], ThisProgram().KindFolders[k].c_str());
  writer.Commit();
}

void NoteRecentNetwork(const std::string& path) {
  if (path.empty() || IsUntitledNetwork(path) || path.find('\n') != std::string::npos) return;
  std::error_code ec;
  const std::string full = std::filesystem::absolute(path, ec).lexically_normal().string();
  if (ec) return;
  std::vector<std::string>& recent = ThisProgram().RecentNetworks;
  std::erase(recent, full);
  recent.insert(recent.begin(), full);
  if (int(recent.size()) > kMaxRecentNetworks) recent.resize(kMaxRecentNetworks);
}

void NoteKindFolder(FileKind kind, const std::string& chosenFile) {
  if (chosenFile.empty() || chosenFile.find('\n') != std::string::npos) return;
  std::error_code ec;
  const std::string full = std::filesystem::absolute(chosenFile, ec).lexically_normal().string();
  if (!ec) ThisProgram().KindFolders[int(kind)] = DirectoryOf(full);
}

namespace {

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

bool SameDirectory(const std::string& a, const std::string& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec);
}

}  // namespace

std::string FileDialogStartDir(const std::string& netFile) {
  if (!netFile.empty() && !IsUntitledNetwork(netFile)) {
    std::error_code ec;
    const std::string dir = DirectoryOf(std::filesystem::absolute(netFile, ec).string());
    if (IsDirectory(dir)) return dir;
  }
  const std::string cwd = CurrentDir();
  if (IsDirectory(cwd) && !SameDirectory(cwd, ThisProgram().ProgramDir) &&
      !SameDirectory(cwd, ThisProgram().ConfigDir))
    return cwd;
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/";
}

std::string KindFolder(FileKind kind) {
  const std::string& folder = ThisProgram().KindFolders[int(kind)];
  return IsDirectory(folder) ? folder : std::string();
}

std::string UntitledNetworkPath() {
  MakeConfigDir();
  return ThisProgram().ConfigDir + "/untitled.ne_";
}

}  // namespace kova
