// kova-cli's entry: the command line, the private temporary directory and the dispatch to the
// train and recall commands.
#include "cli/CliApp.h"

#include <string>
#include <vector>

#include "KovaVersion.h"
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
    "Kova's core without windows: train a network, recall it over new data, report on it,\n"
    "write its graphs as text, or export it as C or Python code.\n"
    "\n"
    "  kova-cli train NET [--iterations N] [--save OUT] [--threads N]\n"
    "                     [--keep-autosave DIR]\n"
    "      Loads NET in training mode with the data files it names and trains it until its\n"
    "      Max Iterations (or N iterations for this run; the saved file keeps its own limit).\n"
    "      Prints these column names, then one line of figures at every screen update:\n"
    "        iteration rms_train rms_test corr_train corr_test tol_train tol_test eta\n"
    "      and, for a classifier (two or more output nodes, every target 0 or 1), the\n"
    "      percentages of training and test records classed right by the largest output:\n"
    "        acc_train acc_test\n"
    "      then every field of the training panel, one per line. Saves the trained network\n"
    "      to OUT (default: NET itself); a failed save leaves the old file whole.\n"
    "      Trains on N threads (default: the environment variable KOVA_THREADS, else every\n"
    "      core); the results are the same for any count.\n"
    "      Stored weights that cannot be read are never replaced by random ones in NET (name\n"
    "      another OUT), and a network whose weights stop being finite numbers is not saved.\n"
    "      With --keep-autosave the run's AutoSave store and its history store are copied\n"
    "      into the folder DIR at the end.\n"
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
    "  kova-cli export NET --lang c|python --out FILE|FOLDER [--name NAME]\n"
    "      Writes the trained NET as code that needs nothing of Kova, every name it defines\n"
    "      beginning with NAME (default: NET's file name without its ending, made into an\n"
    "      identifier: iris-net.net gives iris_net), so one program can hold several\n"
    "      networks. With --lang c one C99 file (only <math.h> and <float.h>, no allocation)\n"
    "      defining\n"
    "        int NAME_predict(const float *inputs, float *outputs);\n"
    "      which returns 0, or k when inputs[k - 1] is the first input that is not finite,\n"
    "      and the sizes NAME_N_INPUTS and NAME_N_OUTPUTS (NAME in capitals); with --lang\n"
    "      python one module needing only NumPy, whose NAME_predict(inputs) (also predict)\n"
    "      takes one record of shape (inputs,) or a batch of shape (n, inputs). The code\n"
    "      lists the inputs and outputs with their labels (from the training data files when\n"
    "      they give them) and data ranges. Inputs and outputs are in data units: NET's input\n"
    "      scaling and output unscaling are built in. Compiled with -ffp-contract=off, the C\n"
    "      file gives outputs bit-identical to recall on x86-64; the Python module agrees\n"
    "      with recall to float precision. With --out a folder the file is NAME.c or NAME.py\n"
    "      there; a FILE.py that Python cannot import (iris-net.py) is refused.\n"
    "\n"
    "  kova-cli autosave list DIR\n"
    "  kova-cli autosave restore DIR ITERATION --out FILE\n"
    "  kova-cli autosave best DIR [--by test-rms|train-rms|test-correlation] --out FILE\n"
    "      Lists the snapshots that train --keep-autosave kept in DIR (iteration, training and\n"
    "      test RMS error), or writes the snapshot of ITERATION as a network file. best writes\n"
    "      the snapshot whose history record (of its iteration, or the last one before it) has\n"
    "      the lowest test RMS error (train-rms: training RMS error; test-correlation: the\n"
    "      highest test correlation) and prints the iteration it chose. Without --by a run\n"
    "      without a test set is judged by its training RMS error. On a tie the earliest\n"
    "      snapshot wins.\n"
    "  kova-cli autosave history DIR [--out FILE]\n"
    "      Writes the history store kept in DIR as CSV to standard output (or FILE): the\n"
    "      header iteration,rms_train,rms_test,corr_train,corr_test,tol_train,tol_test,eta,\n"
    "      then one row per screen update of the run with the figures train printed.\n"
    "\n"
    "  kova-cli graph KIND NET [--iterations N] [--node N] [--inputs A B] [--size WxH]\n"
    "                --out FILE\n"
    "      Trains NET as train does (N iterations for this run; nothing is saved, nothing\n"
    "      is printed while it trains), then opens the graphs of the training window's\n"
    "      NetGraph command for KIND and writes them by the ending of FILE:\n"
    "        .txt  each graph's data as a text block in FILE: titles, ranges, ticks and\n"
    "              labels (laid out for 800-pixel axes), the points, and for a contour\n"
    "              graph its levels, palette, grid and polygons;\n"
    "        .png, .bmp  each graph as the NetGraph window of W x H pixels shows it\n"
    "              (default 640x480);\n"
    "        .pdf  each graph as the window prints it, on a page of W x H points (1/72\n"
    "              inch, default 640x480): title on top, black curves on white.\n"
    "      A picture holds one graph: the first goes to FILE, the others to FILE with\n"
    "      -2, -3 ... before its ending (g.png, g-2.png). --size takes WxH or W\xc3\x97H.\n"
    "      KIND is a number or name:\n"
    "        0 rms, 1 test-rms, 2 eta, 9 corr, 10 test-corr, 12 tol, 13 test-tol\n"
    "          (histories; at least 3 iterations, the test kinds need a test set)\n"
    "        3 outputs, 5 errors (output node N), 6 inputs (input node N), 4 scatter\n"
    "        7 hidden (hidden layer N), 8 contributions (output node N)\n"
    "        11 contours (output node N over the inputs A and B, default 1 and 2)\n"
    "      Without --node every node (or hidden layer) gets a graph. hidden and\n"
    "      contributions also print their figures, one line per node. Pictures need\n"
    "      kova-cli built with the desktop program; they need no display.\n"
    "  kova-cli graph KIND NET --input FILE [--input-col N] [--targets FILE --target-col N]\n"
    "                [--node N] [--size WxH] --out FILE\n"
    "      The same after a recall of the trained NET over FILE, as recall reads it: the\n"
    "      recall window's kinds 3 outputs, 4 scatter, 5 errors (these two need --targets)\n"
    "      and 6 inputs.\n"
    "\n"
    "  kova-cli report KIND NET [--iterations N] [--save OUT] [--threads N] [--out FILE]\n"
    "                           [VALUES]\n"
    "  kova-cli report KIND NET --input FILE [--input-col N] [--targets FILE --target-col N]\n"
    "                           [--out FILE] [VALUES]\n"
    "      Writes one of the windows' text reports as the report browser's Save As writes it\n"
    "      (each line without trailing blanks) to standard output, or to FILE with --out.\n"
    "      Without --input: loads NET as train does, trains N iterations (default: its Max\n"
    "      Iterations, on --threads N as train does) and reports on the state the run left; NET\n"
    "      is saved only to --save OUT.\n"
    "      With --input: loads NET and its data as recall does and reports on the recall pass.\n"
    "      KIND is one of\n"
    "        statistics            Std Dev, Bias, Max Error and Correlation per output node\n"
    "        tolerance             --tolerance VALUE: outputs within VALUE of their targets\n"
    "        threshold             --upper U and/or --lower L: sign agreement beyond them\n"
    "        information           the network's definition (and, training, its run)\n"
    "        weights               every weight and its last change (training mode only)\n"
    "        outputs               every output, with its target when there are targets\n"
    "        classification        accuracy, confusion matrix, precision, recall and F1 per\n"
    "                              class: the largest output's node, or for one output node\n"
    "                              above or below --threshold V (default: midway between\n"
    "                              the smallest and largest target of the training set or\n"
    "                              the recall data)\n"
    "      VALUES are read as the prompts read typed text: the leading decimal number, text\n"
    "      without one is 0; an empty value (or one over 38 characters) is no value, and a\n"
    "      check without a value writes nothing and succeeds. A report that the window would\n"
    "      not offer (training before iteration 2, statistics, a check or classification in\n"
    "      recall without targets, weights in recall) is refused with a message and exit\n"
    "      status 1.\n"
    "\n"
    "  kova-cli --help\n"
    "      Shows this text.\n"
    "  kova-cli --version\n"
    "      Shows Kova's version.\n"
    "\n"
    "Options take their value as the next argument or after \"=\" (--save=OUT).\n"
    "Data file names inside a network file are relative to the network file's directory;\n"
    "paths on the command line are relative to the current directory.\n"
    "Data and network files must be regular files. --save, --out onto a device, FIFO or\n"
    "socket (/dev/stdout, /dev/null) write into it; onto a regular file they replace it safely.\n"
    "A destination that is the network file or a data file of the same run is refused.\n"
    "Messages the desktop program would show go to standard error as \"caption: text\".\n"
    "Exit status: 0 success; 1 a failed load, recall, save, export or report, a graph or\n"
    "report command that is not enabled, a graph file that could not be written, or a write\n"
    "error on standard output (after the network was saved); 2 a usage error (also pictures\n"
    "asked of a kova-cli without them, a --size too small for the graph, or a refused\n"
    "destination); 130 interrupted (SIGINT, SIGTERM or SIGHUP; nothing is saved). A closed\n"
    "standard output (kova-cli train ... | head) does not stop the run.\n";

int UsageError(const std::string& reason, std::FILE* err) {
  std::fprintf(err, "kova-cli: %s\nTry 'kova-cli --help'.\n", reason.c_str());
  return kExitUsage;
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  if (args.size() == 1 && args[0] == "--version") {
    std::fputs("kova-cli " KOVA_VERSION "\n", out);
    return kExitOk;
  }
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
    case Command::kGraph:
      return RunGraph(options, io);
    case Command::kAutoSave:
      return RunAutoSave(options, io);
    default:
      return RunReport(options, io);
  }
}

}  // namespace kova::cli
