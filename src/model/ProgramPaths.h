// The desktop program's process-wide paths (no window involved): the program directory
// (read-only files such as KOVA.HLP), the configuration directory (kova.cfg and the untitled
// network), the help and companion paths.
#pragma once

#include <string>
#include <vector>

namespace kova {

// The kinds of file whose dialogs each remember the folder last used for them.
enum class FileKind { Network, Data, Report, Picture };
constexpr int kFileKinds = 4;
// Networks opened or saved lately that the start-up window offers, newest first.
constexpr int kMaxRecentNetworks = 8;

struct ProgramPaths {
  std::string ProgramDir;         // directory of the executable (KOVA.HLP, KOWELC.WAV)
  std::string ConfigDir;          // $XDG_CONFIG_HOME/kova or ~/.config/kova (made when needed)
  std::string HelpPath;           // ProgramDir/KOVA.HLP, or the installed share directory's copy
  std::string CompanionPath;      // ProgramDir/VELTAB (the companion data program)
  std::string CompanionInfoPath;  // ProgramDir/VELTAB.DPI
  std::string CmdLineNet;         // the network file named on the command line, or empty
  // Kept in kova.cfg after its first line (the working directory), which older readers take
  // alone: "recent PATH" lines, newest first, and "folder KIND DIR" lines (KIND one of
  // networks, data, reports, pictures).
  std::vector<std::string> RecentNetworks;  // absolute paths, at most kMaxRecentNetworks
  std::string KindFolders[kFileKinds];      // by FileKind; empty: none used yet
};

// The one set of paths, settled by SettleProgramPaths at program entry.
ProgramPaths& ThisProgram();
// Program entry steps: directories, help and companion paths, the command-line network (when
// IsNetworkFile accepts it: its directory becomes current) or else the directory in kova.cfg.
void SettleProgramPaths(const std::string& argv0, const std::string& cmdLineArg);
// Writes the current directory, the recent networks and the folders of each kind to kova.cfg
// (at exit); failures are ignored.
void WriteConfig();
// A network opened or saved: path (made absolute) moves to the front of RecentNetworks; the
// untitled network and paths with a line break are left out.
void NoteRecentNetwork(const std::string& path);
// A file of kind chosen in a file dialog: its directory becomes the kind's folder.
void NoteKindFolder(FileKind kind, const std::string& chosenFile);
// The kind's folder when it still exists, else "" (the dialog then starts by FileDialogStartDir).
std::string KindFolder(FileKind kind);
// Where file dialogs start: the directory of netFile when it names an existing directory's file
// (not the untitled network); else the current directory (the last working directory) unless it
// is the program's or the configuration directory; else $HOME.
std::string FileDialogStartDir(const std::string& netFile);
// The path of the untitled network: ConfigDir + "/untitled.ne_".
std::string UntitledNetworkPath();

}  // namespace kova
