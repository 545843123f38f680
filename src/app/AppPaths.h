// The desktop program's process-wide paths and caption helper: the program directory (read-only
// files such as KOVA.HLP), the configuration directory (kova.cfg and the untitled network), the
// help and companion paths, and MakeCaption.
#pragma once

#include <string>

namespace kova {

class Window;

struct AppPaths {
  std::string ProgramDir;         // directory of the executable (KOVA.HLP, KOWELC.WAV)
  std::string ConfigDir;          // $XDG_CONFIG_HOME/kova or ~/.config/kova (made when needed)
  std::string HelpPath;           // ProgramDir/KOVA.HLP, or the installed share directory's copy
  std::string CompanionPath;      // ProgramDir/VELTAB (the companion data program)
  std::string CompanionInfoPath;  // ProgramDir/VELTAB.DPI
  std::string CmdLineNet;         // the network file named on the command line, or empty
};

// The one set of paths, settled by SettleAppPaths at program entry.
AppPaths& Paths();
// Program entry steps: directories, help and companion paths, the command-line network (when
// IsNetworkFile accepts it: its directory becomes current) or else the directory in kova.cfg.
void SettleAppPaths(const std::string& argv0, const std::string& cmdLineArg);
// Writes the current directory to kova.cfg (at exit); failures are ignored.
void WriteConfig();
// The path of the untitled network: ConfigDir + "/untitled.ne_".
std::string UntitledNetworkPath();

// The caption prefix + shown name ("UNTITLED" for a path containing "untitled.ne_", matched
// without regard to case, otherwise the path as given); when wider than 8/10 of the window,
// shortened to prefix, first character, ("c:\" kept for drive-letter names), "...", and the
// name from its last separator on.
std::string MakeCaption(const Window* window, const std::string& prefix, const std::string& path);
// The same rule on a measured width (for tests): textWidth gives the pixel width of a text.
std::string MakeCaption(int windowWidth, int (*textWidth)(const std::string&, const void*),
                        const void* ctx, const std::string& prefix, const std::string& path);

}  // namespace kova
