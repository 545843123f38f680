// Entry of the desktop program: settles the paths and the working directory, makes the private
// temporary directory, runs the application object and cleans up after it (also when a
// termination signal ended it).
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "KovaVersion.h"
#include "app/TKovaApp.h"
#include "model/Paths.h"
#include "model/ProgramPaths.h"

namespace {

constexpr const char* kHelp =
    "Usage: kova [NETWORK]\n"
    "Kova's desktop program: design, train, analyse and use layered feed-forward neural\n"
    "networks trained by back-propagation.\n"
    "\n"
    "  NETWORK       a network file (its first line begins with \"KOVA\"), chosen in the\n"
    "                start-up window; without one the start-up window opens in the\n"
    "                directory of the last session\n"
    "  --smoke-test  start as usual, print \"kova: start-up window shown: CAPTION\" once the\n"
    "                start-up window is up, and end with status 0\n"
    "  --help        show this text and end\n"
    "  --version     show Kova's version and end\n"
    "\n"
    "kova-cli runs the same core without windows (kova-cli --help).\n";

// --help and --version are answered before anything needs a display. Returns the exit status,
// or -1 when neither was asked.
int HelpOrVersion(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const bool help = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
    if (!help && std::strcmp(argv[i], "--version") != 0) continue;
    const int written = std::fputs(help ? kHelp : "kova " KOVA_VERSION "\n", stdout);
    return written < 0 || std::fflush(stdout) != 0 ? 1 : 0;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = HelpOrVersion(argc, argv); status >= 0) return status;
  // "--smoke-test" is taken out here so that it is never mistaken for a network file.
  bool smoke = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke-test") == 0) {
      smoke = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  if (smoke) setenv("KOVA_SMOKE_TEST", "1", 1);

  kova::SettleProgramPaths(argv[0], argc > 1 ? argv[1] : "");
  kova::MakePrivateTempDir();
  int result = 0;
  {
    kova::TKovaApp app(argc, argv);
    app.CatchTerminationSignals();
    // The QApplication exists now and has set the process locale from the environment;
    // numbers in files are always written and read in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    result = app.Application::Run();  // "Run" alone is the run state
  }                                   // the destructor writes kova.cfg
  const std::string temp = kova::TempDir();
  kova::RemovePrivateTempDir();
  if (kova::TerminationSignal() && !std::filesystem::exists(temp))
    std::fprintf(stderr, "kova: removed the temporary directory %s\n", temp.c_str());
  return result;
}
