// The desktop program's paths: where the program and its read-only files live, where kova.cfg
// and the untitled network live, and the working directory carried from one run to the next.
#include "model/ProgramPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "model/Paths.h"
#include "model/Scan.h"

namespace kova {

namespace {

// kova.cfg's one line is read with a 255-byte buffer (at most 254 characters).
constexpr int kConfigLineSize = 255;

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

// Makes the directory named on kova.cfg's first line current; a missing file, an empty file or
// a directory that no longer exists leaves the current directory as it is.
void ReadConfig() {
  std::FILE* f = std::fopen(ConfigPath().c_str(), "r");
  if (!f) return;
  std::string line;
  if (GetLine(f, &line, kConfigLineSize)) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    SetDirectoryFromPath(line);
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
    return;
  }
  SetDirectoryFromPath(p.ProgramDir);
  ReadConfig();
}

void WriteConfig() {
  const std::string cwd = CurrentDir();
  if (cwd.empty() || ThisProgram().ConfigDir.empty()) return;
  MakeConfigDir();
  SafeFileWriter writer(ConfigPath());
  std::FILE* f = writer.Open();
  if (!f) return;
  std::fprintf(f, "%s\n", cwd.c_str());
  writer.Commit();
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

std::string UntitledNetworkPath() {
  MakeConfigDir();
  return ThisProgram().ConfigDir + "/untitled.ne_";
}

}  // namespace kova
