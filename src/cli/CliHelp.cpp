// kova-cli's help: an introduction, one section per command, and the notes that hold for all.
#include "cli/CliApp.h"

#include <string>

namespace kova::cli {

namespace {

// This opens the help for a single command as well as the full text, so its wording has to fit
// both. The adjacent literals join into one string when compiled, and a line break exists only
// where a literal spells out "\n". Leaving one out would run two help lines together, with no
// blank between them. It ends with exactly one line feed, which UsageText counts on: the "\n" it
// adds next then shows as an empty line before the first section.
constexpr const char* kIntro =
    "Usage: kova-cli COMMAND ...\n"
    "Kova's core without windows: turn a CSV file into a data file, make a network, train it,\n"
    "recall it over new data, report on it, write its graphs as text or pictures, or export it\n"
    "as C or Python code or an ONNX model. kova-cli COMMAND --help shows the help of one\n"
    "command.\n";

// One row of the help table: UsageText compares the command and copies the text. A row covers a
// whole command, not one calling form, so the list, restore, best and history forms of autosave
// share a single text, as do the training and recall forms of graph. The rows are filled by
// position, command first and then text. The size of the table comes from its initializer, so a
// new row needs no count changed elsewhere.
struct Section {
  // The key UsageText matches against the command it is asked about. The order of the enumerators
  // plays no part, since the rows are searched from first to last. Two rows with the same key
  // would both be shown, in table order. A command with no row raises no error: its help is just
  // the introduction and the notes, so a new command needs a row here to be described. The row
  // keyed kHelp, which holds the --help and --version lines, appears only in the full help,
  // because kHelp as a request selects all rows.
  Command command;
  // Points to a string literal, which lives as long as the program, so nothing has to free it. It
  // must not be left out of a row: the pointer would then be null, and appending a null pointer to
  // a std::string is undefined. Each text brings its own layout, two blanks before a command line
  // and six before its description, and ends with one line feed but no empty line, as UsageText
  // adds the gaps. Characters outside ASCII are written as UTF-8 bytes, as in "W\xc3\x97H". A hex
  // escape takes in all hex digits that follow it, so this works because H is not one; before a
  // letter from A to F the literal would have to be split.
  const char* text;
};

// The commands in the order the full help shows them.
const Section kSections[] = {
    {Command::kImport,
     "  kova-cli import CSV --out DATA [--class-col COL] [--targets COLS]\n"
     "      Turns the CSV file (RFC 4180: a header row naming the columns, comma separated,\n"
     "      double-quoted fields with \"\" for a quote, LF or CRLF, the last line with or without\n"
     "      a line feed) into the Kova data file DATA: one comment line of the quoted column\n"
     "      names (inputs, then targets), then one record per row, its values separated by one\n"
     "      blank and copied as the CSV gives them. COL and COLS (comma separated) name header\n"
     "      fields or column numbers from 1. --class-col expands a text class column into one\n"
     "      0/1 target column per class, in order of first appearance, named by the class;\n"
     "      --targets names numeric target columns; every other column is an input, in file\n"
     "      order. Prints \"DATA: R records, N inputs (columns 1-N), M targets (columns\n"
     "      N+1-N+M)\" and, with a class column, \"classes: A B C\". An empty field, a value that\n"
     "      is not a number in a numeric column, a row of another field count than the header\n"
     "      or an unknown column name is refused with its row (the header is row 1), column\n"
     "      and text, exit status 1, and nothing is written; so is a row or a comment line of\n"
     "      labels that would be longer than a data file's line may be (999999 characters).\n"
     "      --out - writes standard output (the summary then goes to standard error).\n"},
    {Command::kNew,
     "  kova-cli new NET --layers N,N,... --data FILE [--functions F,F,...] [--input-col N]\n"
     "                   [--targets FILE] [--target-col N] [--test none|begin:N|end:N|random:N]\n"
     "                   [--eta V] [--eta-min V] [--eta-max V] [--lrc N] [--momentum V]\n"
     "                   [--dora V] [--batch N|all] [--iterations N] [--tolerance V]\n"
     "                   [--screen N] [--autosave N] [--name TEXT] [--force]\n"
     "      Writes a new, untrained network file NET: --layers gives the node count of every\n"
     "      layer (3 to 10 layers, input layer first), --functions the transfer function of\n"
     "      each layer after the input layer (sigmoid, gaussian, tanh or sech; default\n"
     "      sigmoid). The inputs are read from column --input-col (default 1) of FILE, the\n"
     "      targets from --targets (default FILE) at --target-col (default: the column after\n"
     "      the inputs, or 1 in a file of its own). --test chooses the test set (default\n"
     "      none). The other options set the learn rate (--eta, --eta-min, --eta-max; >0 to\n"
     "      1), learn-rate control from iteration --lrc, momentum (0 to 1), the DORA-Zodu\n"
     "      coefficient --dora (0 to 3), the patterns per weight update --batch (all: every\n"
     "      training pattern), Max Iterations, tolerance (0: off), the screen-update and\n"
     "      AutoSave rates and the network's name; every other value is the\n"
     "      new-network template's. Values are checked with the ranges and messages of the\n"
     "      setup dialogs. An existing NET is replaced only with --force. Data file names are\n"
     "      stored relative to NET's folder. Then loads NET as train would and prints the\n"
     "      network figures of the training panel.\n"},
    {Command::kTrain,
     "  kova-cli train NET [--iterations N] [--save OUT] [--threads N] [--seed N]\n"
     "                     [--keep-autosave DIR] [--quiet]\n"
     "      Loads NET in training mode with the data files it names and trains it until its\n"
     "      Max Iterations (or N iterations for this run, N at least 1; the saved file keeps\n"
     "      its own limit).\n"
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
     "      into the folder DIR at the end, with autosave.stamp (written last) naming the\n"
     "      run's files; a run interrupted before its first snapshot leaves DIR as it was.\n"
     "\n"
     "      --seed N starts the random generator at N whenever weights are drawn or a random\n"
     "      test set is chosen: the same file, data and seed give the same network at any\n"
     "      thread count. Without it the seed used is printed on standard error\n"
     "      (\"kova-cli: random seed N (repeat with --seed N)\").\n"
     "      The destination is checked before anything is loaded: a missing or read-only\n"
     "      folder, a read-only file or a folder stops the command at once (exit status 1).\n"
     "      A save that still fails at the end writes the trained network to\n"
     "      NAME.recovered.net in $TMPDIR (or /tmp) and says where (exit status 1).\n"},
    {Command::kRecall,
     "  kova-cli recall NET --input FILE [--input-col N] [--targets FILE --target-col N]\n"
     "                      --out OUT\n"
     "      Loads the trained NET in recall mode over the records of FILE (input values from\n"
     "      column N, default 1) and, with --targets, the target values from column N of that\n"
     "      file (it may be FILE itself). Runs the recall pass, prints the recall panel\n"
     "      (network definition and \"Recall Patterns:\"), and writes OUT: one line per record,\n"
     "      tab-separated, the record number, then for each output node the target (with\n"
     "      --targets) and the output, in data units.\n"
     "      --out - (or /dev/stdout) writes the outputs to standard output; the panel then goes\n"
     "      to standard error, so the outputs can be piped.\n"},
    {Command::kExport,
     "  kova-cli export NET --lang c|python|onnx --out FILE|FOLDER [--name NAME]\n"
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
     "      With --lang onnx one ONNX model (opset 13): input \"input\" and output \"output\",\n"
     "      float32 [N, inputs] and [N, outputs] for any batch size N, the scaling built in as\n"
     "      above; the graph is named after the network, and the labels and ranges are in its\n"
     "      doc string and in the metadata properties \"inputs\" and \"outputs\" (JSON). Its\n"
     "      outputs agree with recall within 1e-5 relative. With --out a folder the file is\n"
     "      NAME.onnx there.\n"},
    {Command::kAutoSave,
     "  kova-cli autosave list DIR\n"
     "  kova-cli autosave restore DIR ITERATION --out FILE\n"
     "  kova-cli autosave best DIR [--by test-rms|train-rms|test-correlation] --out FILE\n"
     "      Lists the snapshots that train --keep-autosave kept in DIR (iteration, training and\n"
     "      test RMS error), or writes the snapshot of ITERATION as a network file. best writes\n"
     "      the snapshot whose history record (of its iteration, or the last one before it) has\n"
     "      the lowest test RMS error (train-rms: training RMS error; test-correlation: the\n"
     "      highest test correlation) and prints the iteration it chose. Without --by a run\n"
     "      without a test set is judged by its training RMS error. On a tie the earliest\n"
     "      snapshot wins. A folder holding a device, FIFO or socket, or files of two runs\n"
     "      (not those its stamp names), and a snapshot cut short are refused (exit 1).\n"
     "  kova-cli autosave history DIR [--out FILE]\n"
     "      Writes the history store kept in DIR as CSV to standard output (or FILE): the\n"
     "      header iteration,rms_train,rms_test,corr_train,corr_test,tol_train,tol_test,eta,\n"
     "      then one row per screen update of the run with the figures train printed.\n"},
    {Command::kGraph,
     "  kova-cli graph KIND NET [--iterations N] [--seed N] [--node N] [--inputs A B]\n"
     "                [--size WxH] [--dpi N] [--format txt] --out FILE\n"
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
     "        .svg  each graph as the .png shows it, as an SVG picture of W x H points.\n"
     "      Pictures are headed by the graph's title; their text is about a fortieth of\n"
     "      the shorter side high, and lines, markers and margins grow with it. --dpi N\n"
     "      (72 to 2400, default 300) is the resolution .pdf and .svg are drawn at.\n"
     "      A picture holds one graph: the first goes to FILE, the others to FILE with\n"
     "      -2, -3 ... before its ending (g.png, g-2.png). --size takes WxH or W\xc3\x97H.\n"
     "      --format txt writes text whatever the ending (--out - takes it).\n"
     "      KIND is a number or name:\n"
     "        0 rms, 1 test-rms, 2 eta, 9 corr, 10 test-corr, 12 tol, 13 test-tol,\n"
     "          14 rms-both (the training and test RMS errors on one graph)\n"
     "          (histories; at least 3 iterations, the test kinds and 14 need a test set)\n"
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
     "      --node and --inputs outside the network are usage errors. --iterations 0 trains\n"
     "      nothing: the graphs of the trained NET as saved, from one forward pass over every\n"
     "      training and test record (history graphs are refused then). --seed as for train.\n"},
    {Command::kReport,
     "  kova-cli report KIND NET [--iterations N] [--save OUT] [--threads N] [--seed N]\n"
     "                           [--out FILE] [VALUES]\n"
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
     "      VALUES are numbers of at most 38 characters; tolerance needs --tolerance and\n"
     "      threshold --upper, --lower or both (else a usage error). A report that the window\n"
     "      would not offer (training before iteration 2, statistics, a check or\n"
     "      classification in recall without targets, weights in recall) is refused with a\n"
     "      message and exit status 1.\n"
     "      --iterations 0 trains nothing: the report describes the trained NET as saved, from\n"
     "      one forward pass over every training and test record with its stored weights (the\n"
     "      weights report, which shows the last changes, is refused then). --out - writes\n"
     "      standard output. --seed as for train.\n"},
    {Command::kHelp,
     "  kova-cli --help\n"
     "  kova-cli COMMAND --help\n"
     "      Shows this text, or the help of one command.\n"
     "  kova-cli --version\n"
     "      Shows Kova's version.\n"},
};

// Closes the full help and the help of a single command alike, which is why a rule that holds for
// some commands names them, as "--quiet (train, report, graph; no value)" does. The exit statuses
// are typed out here and not built from kExitOk, kExitFailed, kExitUsage and kExitInterrupted in
// CliCommands.h, so a change to those constants has to be repeated in this text by hand. The same
// goes for defaults quoted in the sections, such as 640x480: they are plain text that no compiler
// check ties to the code using them. The single line feed at the end is also the end of the whole
// help.
constexpr const char* kNotes =
    "Options take their value as the next argument or after \"=\" (--save=OUT); --out - is\n"
    "standard output.\n"
    "While train, report and graph train, a status line on standard error (when it is a\n"
    "terminal) shows the iteration and limit, percent done, time left and the last\n"
    "training and test RMS errors, rewritten in place at most ten times a second and erased\n"
    "when the run ends. --quiet (train, report, graph; no value) drops it, and train's\n"
    "lines of figures and their column names too.\n"
    "Data file names inside a network file are relative to the network file's directory;\n"
    "paths on the command line are relative to the current directory.\n"
    "Data and network files must be regular files. --save, --out onto a device, FIFO or\n"
    "socket (/dev/stdout, /dev/null) write into it; onto a regular file they replace it safely.\n"
    "A destination that is the network file or a data file of the same run, or a file of a\n"
    "kept AutoSave folder, is refused (through any path or link).\n"
    "Messages the desktop program would show go to standard error as \"caption: text\";\n"
    "the warnings about a data file (a last line without a line feed, records of another\n"
    "field count) as they stand, each naming its file.\n"
    "Every file a command writes is checked before anything is loaded or trained.\n"
    "Exit status: 0 success; 1 a failed load, recall, save, export, import or report, a graph\n"
    "or report command that is not enabled, a destination that cannot be written, a graph\n"
    "file that could not be written, or a write error on standard output (after the network\n"
    "was saved); 2 a usage error (also pictures asked of a kova-cli without them, a --size\n"
    "too small for the graph, or a destination that is an input of the run); 130 interrupted\n"
    "(SIGINT, SIGTERM or SIGHUP, also while a write waits for a FIFO's reader; nothing is\n"
    "saved). A closed standard output\n"
    "(kova-cli train ... | head) does not stop the run.\n";

}  // namespace

// Builds the text in three parts: the introduction, the matching sections and the notes, with an
// empty line between neighbours. For Command::kTrain that is kIntro, "\n", the train section,
// "\n", kNotes; for Command::kHelp, also the default argument, all nine sections stand in the
// middle. It only returns the string and prints nothing, so the caller chooses the stream. It
// changes no shared state, and repeated calls with the same command give the same text.
std::string UsageText(Command command) {
  // Copies the constant into a std::string, which gives the function its own buffer to append to
  // and makes the later + a string concatenation.
  std::string text = kIntro;
  // Goes through the whole table without stopping at a match. That one loop therefore serves both
  // the full help and a single command, and the sections come out in the order of the rows. The
  // reference avoids copying a row, though a row is no more than a key and a pointer.
  for (const Section& s : kSections) {
    // The first test makes kHelp mean "no filter". With kHelp it is false, the row's key is not
    // compared and no row is skipped. With kTrain it is true, so the second test decides: the
    // import row is skipped, the train row is kept and the rows after it are skipped again.
    // Without the first test, kHelp would show just its own short section instead of the full
    // help.
    if (command != Command::kHelp && s.command != command) continue;
    // The separator goes before a section and not after it. What is already in text ends with a
    // line feed, so this second one makes exactly one empty line, after the introduction as well
    // as between two sections. It stands below the filter so that skipped rows leave no empty
    // lines behind.
    text += "\n";
    // Copied as it stands up to its terminating null; nothing is wrapped, indented or replaced
    // here, so the layout has to be right in the table itself.
    text += s.text;
  }
  // The sum is worked out from left to right, starting with a std::string. Grouped as "\n" +
  // kNotes it would add two pointers and not compile. The "\n" gives the notes the same empty line
  // above them that each section gets, and it is added even when no section matched. The result
  // ends with the last line feed of kNotes, so it can be written out without adding another.
  return text + "\n" + kNotes;
}

}  // namespace kova::cli
