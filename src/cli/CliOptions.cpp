// Parsing of kova-cli's command line: a command word, one network file, then options that each
// take one value ("--save OUT" or "--save=OUT").
#include "cli/CliOptions.h"

#include "analysis/CodeExport.h"
#include "analysis/Reports.h"
#include "engine/SnapshotChoice.h"
#include "graph/GraphModel.h"
#include "model/Scan.h"

namespace kova::cli {

namespace {

// A whole argument as an integer (no blanks, nothing after the digits).
bool ParseWholeInt(const std::string& text, int32_t& value) {
  // end is where the number scan stops; the text counts as whole only if that is its terminator,
  // so "12x" is refused at the x.
  const char* end = nullptr;
  int32_t v = 0;
  if (text.empty() || !ParseInt(text.c_str(), &end, &v) || *end != '\0') return false;
  // Stored last, so a refused text leaves the caller's field at its old value.
  value = v;
  return true;
}

// A good value returns at once through the comma expression (assign, then true); a bad --lang or
// --name falls through to the chain that words the error.
bool SetExportOption(const std::string& name, const std::string& value, CliOptions& o,
                     std::string& error) {
  if (name == "--out") return o.out = value, true;
  if (name == "--lang" && (value == "c" || value == "python" || value == "onnx"))
    return o.lang = value, true;
  // The value becomes a prefix of names in the generated code, hence the identifier test before it
  // is stored.
  if (name == "--name" && IsCodeIdentifier(value)) return o.exportName = value, true;
  if (name == "--name")
    error =
        "--name needs a C and Python identifier (letters, digits and _, not beginning with a "
        "digit), not '" +
        value + "'";
  else if (name == "--lang")
    error = "--lang needs c, python or onnx, not '" + value + "'";
  else
    error = "unknown option " + name;
  return false;
}

// "WxH", "WXH" or W and H around the multiplication sign U+00D7 (two bytes in UTF-8), with
// whole numbers of 1 to kMaxPictureSide.
bool ParsePictureSize(const std::string& text, int32_t& width, int32_t& height) {
  // The multiplication sign is looked for first; length is the number of bytes to skip after the
  // left number, 2 for the sign and 1 for a letter. "800x600" gives at = 3 and length = 1, so the
  // halves are "800" and "600".
  size_t at = text.find("\xc3\x97"), length = 2;
  if (at == std::string::npos) at = text.find_first_of("xX"), length = 1;
  if (at == std::string::npos) return false;
  int32_t w = 0, h = 0;
  // The whole-number test also catches a missing or surplus side: "x600" has an empty left half,
  // and "800x600x2" leaves "600x2" on the right.
  if (!ParseWholeInt(text.substr(0, at), w) || !ParseWholeInt(text.substr(at + length), h))
    return false;
  if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) return false;
  // Both sides are written together after every test has passed, so a bad size never leaves one
  // new side beside one old one.
  width = w, height = h;
  return true;
}

// The options for which ParseArguments refuses an empty value, because an empty string in their
// fields means that the option was not given. The test goes by name alone and runs before the
// command is asked whether it takes the option.
bool TakesFileName(const std::string& name) {
  return name == "--input" || name == "--targets" || name == "--out" || name == "--save" ||
         name == "--keep-autosave";
}

// Which commands take an option.
bool TrainOption(const std::string& name) {
  // Shared by train and report; an option that report must refuse belongs in TrainOnlyOption
  // instead.
  return name == "--iterations" || name == "--save" || name == "--threads" || name == "--seed";
}
bool TrainOnlyOption(const std::string& name) { return name == "--keep-autosave"; }
bool RecallOption(const std::string& name) {
  return name == "--input" || name == "--input-col" || name == "--targets" ||
         name == "--target-col" || name == "--out";
}
// Asked only for train, recall and report, since SetOption sends the other commands to their own
// setters first. A check value goes with its own report kind: report tolerance takes --tolerance,
// report weights refuses it. This relies on o.report being set before the first option is read.
bool Takes(const CliOptions& o, const std::string& name) {
  switch (o.command) {
    case Command::kTrain:
      return TrainOption(name) || TrainOnlyOption(name);
    case Command::kRecall:
      return RecallOption(name);
    case Command::kReport:
      return TrainOption(name) || RecallOption(name) ||
             (o.report == "tolerance" && name == "--tolerance") ||
             (o.report == "threshold" && (name == "--upper" || name == "--lower")) ||
             (o.report == "classification" && name == "--threshold");
    default:
      return false;
  }
}

// --iterations N (a whole number of at least 0), shared by the commands that train.
bool SetIterations(const std::string& value, CliOptions& o, std::string& error) {
  // The flag tells an explicit 0 from no option at all, which CheckComplete needs: train refuses
  // --iterations 0 but accepts a missing --iterations.
  o.hasIterations = true;
  if (ParseWholeInt(value, o.iterations) && o.iterations >= 0) return true;
  error = "--iterations needs a whole number of at least 0, not '" + value + "'";
  return false;
}

// --seed N: a whole number from 0 to 4294967295 (the generator's 32-bit state).
bool SetSeed(const std::string& value, CliOptions& o, std::string& error) {
  uint64_t v = 0;
  // Ten digits at most keep v no higher than 9999999999, so the 64-bit sum cannot overflow before
  // the range test. 4294967296 also has ten digits and is refused by that test, not by the length.
  bool ok = !value.empty() && value.size() <= 10;
  // The first character that is not a digit turns ok false, and the short circuit then stops the
  // summing; a sign such as in "+5" or "-1" is refused this way.
  for (char c : value) ok = ok && c >= '0' && c <= '9' && ((v = v * 10 + uint64_t(c - '0')), true);
  if (ok && v <= 0xFFFFFFFFull) return o.seed = uint32_t(v), true;
  error = "--seed needs a whole number from 0 to 4294967295, not '" + value + "'";
  return false;
}

// --input-col N or --target-col N, shared by the commands that recall.
bool SetColumn(const std::string& name, const std::string& value, CliOptions& o,
               std::string& error) {
  // One reference serves both options, so the parse below writes straight into the right field.
  // Only the form of the number is tested here, not its range.
  int32_t& col = name == "--input-col" ? o.inputCol : o.targetCol;
  // targetCol has a flag because CheckComplete must know whether it was given; inputCol has none
  // and is compared with its default of 1 instead.
  if (name == "--target-col") o.hasTargetCol = true;
  if (ParseWholeInt(value, col)) return true;
  error = name + " needs a whole number, not '" + value + "'";
  return false;
}

// Each known name returns from its own branch, with success or with its own message, so the last
// two lines are reached by unknown names only. A new branch must return as well, or its message
// would be overwritten there.
bool SetGraphOption(const std::string& name, const std::string& value, CliOptions& o,
                    std::string& error) {
  if (name == "--out") return o.out = value, true;
  if (name == "--input") return o.input = value, true;
  if (name == "--targets") return o.targets = value, true;
  if (name == "--input-col" || name == "--target-col") return SetColumn(name, value, o, error);
  if (name == "--iterations") return SetIterations(value, o, error);
  if (name == "--seed") return SetSeed(value, o, error);
  if (name == "--node") {
    // Node 0 is also the default, so a separate flag records that the option was given.
    o.hasNode = true;
    if (ParseWholeInt(value, o.node)) return true;
    error = "--node needs a whole number, not '" + value + "'";
    return false;
  }
  if (name == "--format") {
    // Pictures take their format from the file's ending; text can go anywhere.
    if (value == "txt") return o.graphFormat = value, true;
    error = "--format takes txt (pictures follow --out's ending), not '" + value + "'";
    return false;
  }
  if (name == "--size") {
    // On failure the width and height keep their earlier values, as ParsePictureSize writes them
    // only on success.
    if (ParsePictureSize(value, o.width, o.height)) return true;
    error = "--size needs WIDTHxHEIGHT, whole numbers of 1 to " + std::to_string(kMaxPictureSide) +
            " (--size 800x600), not '" + value + "'";
    return false;
  }
  if (name == "--dpi") {
    if (ParseWholeInt(value, o.dpi) && o.dpi >= kMinPictureDpi && o.dpi <= kMaxPictureDpi)
      return true;
    error = "--dpi needs a whole number of " + std::to_string(kMinPictureDpi) + " to " +
            std::to_string(kMaxPictureDpi) + ", not '" + value + "'";
    return false;
  }
  error = "unknown option " + name;
  return false;
}

// autosave list DIR | autosave restore DIR ITERATION: the words after the command.
bool SetAutoSaveWord(const std::string& word, CliOptions& o, std::string& error) {
  // The meaning of a word depends on which fields are still unset, so the words must come in
  // order. "restore runs 500" sets the action, then the folder "runs", then iteration 500; options
  // may stand between them.
  if (o.autosaveAction.empty()) {
    if (word == "list" || word == "restore" || word == "best" || word == "history")
      return o.autosaveAction = word, true;
    error = "autosave needs 'list', 'restore', 'best' or 'history', not '" + word + "'";
    return false;
  }
  // An empty word is not taken as the folder, because an empty autosaveDir means that none was
  // given yet.
  if (o.autosaveDir.empty() && !word.empty()) return o.autosaveDir = word, true;
  // Iteration 0 stands for "not given", which is why a typed 0 is refused. With list, best and
  // history a third word falls through to the error below.
  if (o.autosaveAction == "restore" && o.autosaveIteration == 0) {
    if (ParseWholeInt(word, o.autosaveIteration) && o.autosaveIteration > 0) return true;
    error = "autosave restore needs an iteration above 0, not '" + word + "'";
    return false;
  }
  error = "unexpected argument '" + word + "'";
  return false;
}

// The chain stops at the first problem, in the order the words are typed. restore and best must
// have --out, history may have it and list must not.
bool CheckAutoSave(const CliOptions& o, std::string& error) {
  if (o.autosaveAction.empty())
    error = "autosave needs 'list', 'restore', 'best' or 'history'";
  else if (o.autosaveDir.empty())
    error = "autosave " + o.autosaveAction + " needs the folder DIR";
  else if (o.autosaveAction == "restore" && o.autosaveIteration == 0)
    error = "autosave restore needs the ITERATION";
  else if (o.autosaveAction != "list" && o.autosaveAction != "history" && o.out.empty())
    error = "autosave " + o.autosaveAction + " needs --out FILE";
  else if (!o.autosaveBy.empty() && o.autosaveAction != "best")
    error = "--by is for autosave best";
  else if (o.autosaveAction == "list" && !o.out.empty())
    error = "autosave list takes no --out";
  return error.empty();
}

// The options of import and new; their values are checked by the commands.
bool ImportOption(const std::string& name) {
  return name == "--out" || name == "--class-col" || name == "--targets";
}
bool NewOption(const std::string& name) {
  // Options of new that carry a value. --force is absent because it has none and is handled in
  // ParseArguments before values are read.
  static const char* const kNames[] = {"--layers",  "--data",       "--functions",  "--input-col",
                                       "--targets", "--target-col", "--test",       "--eta",
                                       "--eta-min", "--eta-max",    "--lrc",        "--momentum",
                                       "--dora",    "--batch",      "--iterations", "--tolerance",
                                       "--screen",  "--autosave",   "--name"};
  for (const char* n : kNames)
    if (name == n) return true;
  return false;
}

bool SetImportOrNewOption(const std::string& name, const std::string& value, CliOptions& o,
                          std::string& error) {
  const bool import = o.command == Command::kImport;
  if (!(import ? ImportOption(name) : NewOption(name))) {
    error = "unknown option " + name;
    return false;
  }
  // Repeated options are all kept, and Setting searches from the back, so "--eta 0.1 --eta 0.2"
  // yields 0.2. The --out of import lands here too and not in o.out.
  o.settings.emplace_back(name, value);
  return true;
}

// Sets one option of the command from its name and value; false with a reason otherwise.
bool SetOption(const std::string& name, const std::string& value, CliOptions& o,
               std::string& error) {
  // Commands with an option set of their own are sent off first; what remains below is train,
  // recall and report, the three that Takes knows.
  if (o.command == Command::kImport || o.command == Command::kNew)
    return SetImportOrNewOption(name, value, o, error);
  if (o.command == Command::kExport) return SetExportOption(name, value, o, error);
  if (o.command == Command::kAutoSave) {
    if (name == "--out") return o.out = value, true;
    if (name == "--by") {
      // Serves the test alone; the options keep the text, not the parsed criterion.
      SnapshotCriterion by;
      if (CriterionFromText(value, by)) return o.autosaveBy = value, true;
      error = "--by needs test-rms, train-rms or test-correlation, not '" + value + "'";
      return false;
    }
    error = "unknown option " + name;
    return false;
  }
  if (o.command == Command::kGraph) return SetGraphOption(name, value, o, error);
  // Everything below relies on this gate: a name that gets past it is known to belong to the
  // command.
  if (!Takes(o, name)) {
    error = "unknown option " + name;
    return false;
  }
  if (name == "--iterations") return SetIterations(value, o, error);
  if (name == "--input-col" || name == "--target-col") return SetColumn(name, value, o, error);
  if (name == "--seed") return SetSeed(value, o, error);
  if (name == "--threads") {
    // 0 is refused because in the options it means that no thread count was given.
    if (ParseWholeInt(value, o.threads) && o.threads >= 1 && o.threads <= 256) return true;
    error = "--threads needs a whole number from 1 to 256, not '" + value + "'";
    return false;
  }
  if (name == "--keep-autosave") return o.keepAutoSave = value, true;
  if (name == "--tolerance") return o.tolerance = value, true;
  if (name == "--upper") return o.upper = value, true;
  if (name == "--lower") return o.lower = value, true;
  if (name == "--threshold") return o.threshold = value, true;
  // By now only --save, --input, --targets and --out are left, so the last case can take --out
  // without naming it. A name added to Takes without a branch of its own above would end up in
  // o.out.
  std::string& text = name == "--save"      ? o.save
                      : name == "--input"   ? o.input
                      : name == "--targets" ? o.targets
                                            : o.out;
  text = value;
  return true;
}

// A check value of report tolerance, threshold or classification: a number the prompt would
// take, the whole text (at most 38 characters).
bool CheckValue(const char* name, const std::optional<std::string>& value, std::string& error) {
  // An absent value passes, so CheckReportValues can run this over all four values whatever the
  // report kind.
  if (!value) return true;
  const char* end = nullptr;
  // The parsed number is dropped after the test; the options carry the text on.
  float v = 0;
  if (!value->empty() && value->size() <= 38 && ParseFloat(value->c_str(), &end, &v) &&
      *end == '\0')
    return true;
  error = std::string(name) + " needs a number of at most 38 characters, not '" + *value + "'";
  return false;
}

// Missing values are looked for first, then the form of those given. For threshold one of the two
// limits is enough, and classification can do without --threshold.
bool CheckReportValues(const CliOptions& o, std::string& error) {
  if (o.report == "tolerance" && !o.tolerance)
    return error = "report tolerance needs --tolerance VALUE", false;
  if (o.report == "threshold" && !o.upper && !o.lower)
    return error = "report threshold needs --upper U, --lower L or both", false;
  return CheckValue("--tolerance", o.tolerance, error) && CheckValue("--upper", o.upper, error) &&
         CheckValue("--lower", o.lower, error) && CheckValue("--threshold", o.threshold, error);
}

// Required parts of each command.
bool CheckComplete(const CliOptions& o, std::string& error) {
  // A report that passes goes on to the shared chain below, while autosave, import and new return
  // from their own checks.
  if (o.command == Command::kReport && !CheckReportValues(o, error)) return false;
  if (o.command == Command::kAutoSave) return CheckAutoSave(o, error);
  // import must return before the shared chain, which would ask for a network file; its input is
  // the CSV file.
  if (o.command == Command::kImport) {
    if (o.csv.empty())
      error = "import needs a CSV file";
    else if (!o.Setting("--out"))
      error = "import needs --out DATA";
    return error.empty();
  }
  if (o.command == Command::kNew) {
    if (o.net.empty())
      error = "missing the network file";
    else if (!o.Setting("--layers"))
      error = "new needs --layers N,N,N (the node count of each layer)";
    else if (!o.Setting("--data"))
      error = "new needs --data FILE";
    return error.empty();
  }
  // The first condition that holds gives the message, so order matters: "report weights NET
  // --target-col 3" is told that it needs --input before the later rule about --targets can speak.
  // A graph without --input is in training mode, hence --iterations and --input exclude each other
  // there.
  if (o.command == Command::kGraph && o.graphKind < 0)
    error = "missing the graph kind";
  else if (o.net.empty())
    error = "missing the network file";
  else if (o.command == Command::kRecall && o.input.empty())
    error = "recall needs --input FILE";
  else if (o.command == Command::kRecall && o.out.empty())
    error = "recall needs --out OUT";
  else if (o.command == Command::kTrain && o.hasIterations && o.iterations == 0)
    error =
        "train needs --iterations of at least 1 (--iterations 0, the network as saved, is "
        "for report and graph)";
  else if (o.command == Command::kExport && o.lang.empty())
    error = "export needs --lang c, --lang python or --lang onnx";
  else if (o.command == Command::kExport && o.out.empty())
    error = "export needs --out FILE";
  else if (o.command == Command::kReport && o.RecallReport() &&
           (o.hasIterations || !o.save.empty()))
    error = "--iterations and --save are for training mode (a report without --input)";
  else if (o.command == Command::kReport && !o.RecallReport() &&
           (!o.targets.empty() || o.hasTargetCol || o.inputCol != 1))
    error = "--input-col, --targets and --target-col need --input FILE";
  else if ((o.command == Command::kRecall || o.command == Command::kGraph ||
            o.command == Command::kReport) &&
           o.hasTargetCol && o.targets.empty())
    error = "--target-col needs --targets FILE";
  else if (o.command == Command::kGraph && o.out.empty())
    error = "graph needs --out FILE";
  else if (o.command == Command::kGraph && !o.input.empty() && o.hasIterations)
    error = "graph takes --iterations (training) or --input (recall), not both";
  else if (o.command == Command::kGraph && o.input.empty() && !o.targets.empty())
    error = "graph --targets needs --input FILE";
  return error.empty();
}

bool ParseCommand(const std::string& word, CliOptions& o, std::string& error) {
  if (word == "train")
    o.command = Command::kTrain;
  else if (word == "recall")
    o.command = Command::kRecall;
  else if (word == "export")
    o.command = Command::kExport;
  else if (word == "report")
    o.command = Command::kReport;
  else if (word == "graph")
    o.command = Command::kGraph;
  else if (word == "autosave")
    o.command = Command::kAutoSave;
  else if (word == "import")
    o.command = Command::kImport;
  else if (word == "new")
    o.command = Command::kNew;
  else if (word == "--help" || word == "-h" || word == "help")
    o.command = Command::kHelp;
  else
    error = "unknown command '" + word + "'";
  // Success is read from error still being empty, as in CheckComplete, so the caller of
  // ParseArguments must pass in an empty string; it is not cleared on the way.
  return error.empty();
}

}  // namespace

// The command word comes first, for report followed at once by the kind; after that, options and
// plain words may mix. Parsing stops at the first error, and o may then be partly filled.
bool ParseArguments(const std::vector<std::string>& args, CliOptions& o, std::string& error) {
  o = CliOptions();
  if (args.empty()) return error = "missing a command", false;
  if (!ParseCommand(args[0], o, error)) return false;
  // Words after help are ignored, and helpFor keeps kHelp, which asks for the help of all
  // commands.
  if (o.command == Command::kHelp) return true;
  size_t first = 1;
  if (o.command == Command::kReport) {
    // Help is tested before the kind, or "report --help" would be called an unknown report.
    // helpFor must be set before command is overwritten.
    if (args.size() < 2 || args[1] == "--help" || args[1] == "-h")
      return args.size() < 2 ? (error = "report needs a KIND", false)
                             : (o.helpFor = Command::kReport, o.command = Command::kHelp, true);
    o.report = args[1];
    if (!FindReport(o.report))
      return error = "unknown report '" + o.report +
                     "' (statistics, tolerance, threshold, information, weights, outputs, "
                     "classification)",
             false;
    first = 2;
  }
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Ends the parse without CheckComplete, so "train --help" needs no network file. An error in
    // an earlier argument is still reported first.
    if (a == "--help" || a == "-h") return o.helpFor = o.command, o.command = Command::kHelp, true;
    if (a == "--quiet") {
      // a flag, without a value
      if (o.command != Command::kTrain && o.command != Command::kReport &&
          o.command != Command::kGraph)
        return error = "--quiet is for train, report and graph", false;
      o.quiet = true;
      continue;
    }
    // For other commands --force goes on to the general branch and is treated as an option with a
    // value.
    if (o.command == Command::kNew && a == "--force") {
      o.force = true;
      continue;
    }
    if (o.command == Command::kGraph && a == "--inputs") {
      // two values: --inputs A B
      o.hasInputs = true;
      // The bounds test comes first and guards both reads. The values are taken as they stand, so
      // negative numbers pass here.
      if (i + 2 >= args.size() || !ParseWholeInt(args[i + 1], o.inputs[0]) ||
          !ParseWholeInt(args[i + 2], o.inputs[1]))
        return error = "--inputs needs two whole numbers (--inputs A B)", false;
      // Steps onto the second value, and the loop's own increment then moves past it: with
      // --inputs at index 3, i becomes 5 and the next argument read is 6.
      i += 2;
    } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      // The split is at the first equals sign, so "--out=a=b" gives the value "a=b". Without one
      // the next argument is the value whatever it looks like: "--save --quiet" names a file
      // "--quiet". "--lang=" gives an empty value and does not reach for the next argument.
      size_t eq = a.find('=');
      std::string name = a.substr(0, eq);
      std::string value;
      if (eq != std::string::npos)
        value = a.substr(eq + 1);
      else if (i + 1 < args.size())
        value = args[++i];
      else
        return error = "option " + name + " needs a value", false;
      // An empty name would silently mean "not given" (graph --input '' would train).
      if (value.empty() && TakesFileName(name)) return error = name + " needs a file name", false;
      if (!SetOption(name, value, o, error)) return false;
    } else if (o.command == Command::kAutoSave) {
      if (!SetAutoSaveWord(a, o, error)) return false;
    } else if (o.command == Command::kImport && o.csv.empty() && !a.empty()) {
      o.csv = a;
    } else if (o.command == Command::kGraph && o.graphKind < 0) {
      // The first plain word of graph is the kind and the next one the network file; graphKind
      // stays -1 until a kind is recognised.
      GraphKind kind;
      if (!GraphKindFromText(a, kind)) return error = "unknown graph kind '" + a + "'", false;
      o.graphKind = int32_t(kind);
    } else if (o.net.empty() && !a.empty()) {
      o.net = a;
    } else {
      // Reached by a second plain word once the network file is set, and by an empty word, which
      // is never taken as a file.
      return error = "unexpected argument '" + a + "'", false;
    }
  }
  // Rules between options wait until all arguments are read, so --target-col may come before
  // --targets.
  return CheckComplete(o, error);
}

}  // namespace kova::cli
