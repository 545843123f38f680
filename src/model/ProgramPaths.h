// The desktop program's process-wide paths (no window involved): the program directory
// (read-only files such as KOVA.HLP), the configuration directory (kova.cfg and the untitled
// network), the help and companion paths.
#pragma once

#include <string>

namespace kova {

struct ProgramPaths {
  std::string ProgramDir;         // directory of the executable (KOVA.HLP, KOWELC.WAV)
  std::string ConfigDir;          // $XDG_CONFIG_HOME/kova or ~/.config/kova (made when needed)
  std::string HelpPath;           // ProgramDir/KOVA.HLP, or the installed share directory's copy
  std::string CompanionPath;      // ProgramDir/VELTAB (the companion data program)
  std::string CompanionInfoPath;  // ProgramDir/VELTAB.DPI
  std::string CmdLineNet;         // the network file named on the command line, or empty
};

// The one set of paths, settled by SettleProgramPaths at program entry.
ProgramPaths& ThisProgram();
// Program entry steps: directories, help and companion paths, the command-line network (when
// IsNetworkFile accepts it: its directory becomes current) or else the directory in kova.cfg.
void SettleProgramPaths(const std::string& argv0, const std::string& cmdLineArg);
// Writes the current directory to kova.cfg (at exit); failures are ignored.
void WriteConfig();
// Where file dialogs start: the directory of netFile when it names an existing directory's file
// (not the untitled network); else the current directory (the last working directory) unless it
// is the program's or the configuration directory; else $HOME.
std::string FileDialogStartDir(const std::string& netFile);
// The path of the untitled network: ConfigDir + "/untitled.ne_".
std::string UntitledNetworkPath();

}  // namespace kova
