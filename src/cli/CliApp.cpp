// kova-cli's entry: the command line, the private temporary directory and the dispatch to the
// train and recall commands.
#include "cli/CliApp.h"

#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/CliHosts.h"
#include "cli/CliOptions.h"
#include "model/Paths.h"

namespace kova::cli {

namespace {

// The private temporary directory lives exactly as long as a command runs.
class PrivateTempDir {
 public:
  PrivateTempDir() { MakePrivateTempDir(); }
  ~PrivateTempDir() { RemovePrivateTempDir(); }
  PrivateTempDir(const PrivateTempDir&) = delete;
  PrivateTempDir& operator=(const PrivateTempDir&) = delete;
};

constexpr const char* kUsage =
    "Usage: kova-cli COMMAND ...\n"
    "Kova's core without windows: train a network, recall it over new data, or export it\n"
    "as C or Python code.\n"
    "\n"
    "  kova-cli train NET [--iterations N] [--save OUT] [--keep-autosave DIR]\n"
    "      Loads NET in training mode with the data files it names and trains it until its\n"
    "      Max Iterations (or N iterations for this run; the saved file keeps its own limit).\n"
    "      Prints these column names, then one line of figures at every screen update:\n"
    "        iteration rms_train rms_test corr_train corr_test tol_train tol_test eta\n"
    "      then every field of the training panel, one per line. Saves the trained network\n"
    "      to OUT (default: NET itself); a failed save leaves the old file whole. Stored weights\n"
    "      that cannot be read are never replaced by random ones in NET (name another OUT), and\n"
    "      a network whose weights stop being finite numbers is not saved. With --keep-autosave\n"
    "      the run's AutoSave store is copied into the folder DIR at the end.\n"
    "\n"
    "  kova-cli recall NET --input FILE [--input-col N] [--targets FILE --target-col N]\n"
    "                      --out OUT\n"
    "      Loads the trained NET in recall mode over the records of FILE (input values from\n"
    "      column N, default 1) and, with --targets, the target values from column N of that\n"
    "      file (it may be FILE itself). Runs the recall pass, prints the recall panel\n"
    "      (network definition and \"Recall Patterns:\"), and writes OUT: one line per record,\n"
    "      tab-separated, the record number, then for each output node the target (with\n"
    "      --targets) and the output, in data units.\n"
    "\n"
    "  kova-cli export NET --lang c|python --out FILE\n"
    "      Writes the trained NET as code that needs nothing of Kova: with --lang c one C99\n"
    "      file (only <math.h>, no allocation) defining\n"
    "        int kova_predict(const float *inputs, float *outputs);\n"
    "      and the sizes KOVA_N_INPUTS and KOVA_N_OUTPUTS; with --lang python one module\n"
    "      needing only NumPy, whose predict(inputs) takes an (n, inputs) array. Inputs and\n"
    "      outputs are in data units: NET's input scaling and output unscaling are built in.\n"
    "      Compiled with -ffp-contract=off, the C file gives outputs bit-identical to recall;\n"
    "      the Python module agrees with recall to float precision. No data files are read.\n"
    "\n"
    "  kova-cli autosave list DIR\n"
    "  kova-cli autosave restore DIR ITERATION --out FILE\n"
    "      Lists the snapshots that train --keep-autosave kept in DIR (iteration, training and\n"
    "      test RMS error), or writes the snapshot of ITERATION as a network file.\n"
    "\n"
    "  kova-cli --help\n"
    "      Shows this text.\n"
    "\n"
    "Options take their value as the next argument or after \"=\" (--save=OUT).\n"
    "Data file names inside a network file are relative to the network file's directory;\n"
    "paths on the command line are relative to the current directory.\n"
    "Data and network files must be regular files. --save, --out onto a device, FIFO or\n"
    "socket (/dev/stdout, /dev/null) write into it; onto a regular file they replace it safely.\n"
    "A destination that is the network file or a data file of the same run is refused.\n"
    "Messages the desktop program would show go to standard error as \"caption: text\".\n"
    "Exit status: 0 success; 1 a failed load, recall, save or export, or a write error on\n"
    "standard output (after the network was saved); 2 a usage error or a refused destination;\n"
    "130 interrupted (SIGINT, SIGTERM or SIGHUP; nothing is saved). A closed standard output\n"
    "(kova-cli train ... | head) does not stop the run.\n";

int UsageError(const std::string& reason, std::FILE* err) {
  std::fprintf(err, "kova-cli: %s\nTry 'kova-cli --help'.\n", reason.c_str());
  return kExitUsage;
}

}  // namespace

const char* UsageText() { return kUsage; }

int RunCli(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  CliOptions options;
  std::string error;
  if (!ParseArguments(args, options, error)) return UsageError(error, err);
  if (options.command == Command::kHelp) {
    std::fputs(kUsage, out);
    return kExitOk;
  }
  PrivateTempDir tempDir;
  InterruptGuard interrupts;  // so that an interrupt still removes the temporary directory
  CliStreams io{out, err};
  switch (options.command) {
    case Command::kTrain:
      return RunTrain(options, io);
    case Command::kRecall:
      return RunRecall(options, io);
    case Command::kExport:
      return RunExport(options, io);
    default:
      return RunAutoSave(options, io);
  }
}

}  // namespace kova::cli
