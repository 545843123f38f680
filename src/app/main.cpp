// Entry of the desktop program: settles the paths and the working directory, makes the private
// temporary directory, runs the application object and cleans up after it (also when a
// termination signal ended it).
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/TKovaApp.h"
#include "model/Paths.h"
#include "model/ProgramPaths.h"

int main(int argc, char** argv) {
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
