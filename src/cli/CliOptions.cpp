// Parsing of kova-cli's command line: a command word, one network file, then options that each
// take one value ("--save OUT" or "--save=OUT").
#include "cli/CliOptions.h"

#include "graph/GraphModel.h"
#include "model/Scan.h"

namespace kova::cli {

namespace {

// A whole argument as an integer (no blanks, nothing after the digits).
bool ParseWholeInt(const std::string& text, int32_t& value) {
  const char* end = nullptr;
  int32_t v = 0;
  if (text.empty() || !ParseInt(text.c_str(), &end, &v) || *end != '\0') return false;
  value = v;
  return true;
}

bool SetExportOption(const std::string& name, const std::string& value, CliOptions& o,
                     std::string& error) {
  if (name == "--out") return o.out = value, true;
  if (name == "--lang" && (value == "c" || value == "python")) return o.lang = value, true;
  if (name == "--lang")
    error = "--lang needs c or python, not '" + value + "'";
  else
    error = "unknown option '" + name + "' for export";
  return false;
}

// "WxH", "WXH" or W and H around the multiplication sign U+00D7 (two bytes in UTF-8), with
// whole numbers of 1 to kMaxPictureSide.
bool ParsePictureSize(const std::string& text, int32_t& width, int32_t& height) {
  size_t at = text.find("\xc3\x97"), length = 2;
  if (at == std::string::npos) at = text.find_first_of("xX"), length = 1;
  if (at == std::string::npos) return false;
  int32_t w = 0, h = 0;
  if (!ParseWholeInt(text.substr(0, at), w) || !ParseWholeInt(text.substr(at + length), h))
    return false;
  if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) return false;
  width = w, height = h;
  return true;
}

bool SetGraphOption(const std::string& name, const std::string& value, CliOptions& o,
                    std::string& error) {
  if (name == "--out") return o.out = value, true;
  if (name == "--input") return o.input = value, true;
  if (name == "--targets") return o.targets = value, true;
  if (name == "--input-col" || name == "--target-col") {
    int32_t& col = name == "--input-col" ? o.inputCol : o.targetCol;
    if (name == "--target-col") o.hasTargetCol = true;
    if (ParseWholeInt(value, col)) return true;
    error = name + " needs a whole number, not '" + value + "'";
    return false;
  }
  if (name == "--iterations") {
    o.hasIterations = true;
    if (ParseWholeInt(value, o.iterations) && o.iterations >= 0) return true;
    error = "--iterations needs a whole number of at least 0, not '" + value + "'";
    return false;
  }
  if (name == "--node") {
    o.hasNode = true;
    if (ParseWholeInt(value, o.node)) return true;
    error = "--node needs a whole number, not '" + value + "'";
    return false;
  }
  if (name == "--size") {
    if (ParsePictureSize(value, o.width, o.height)) return true;
    error = "--size needs WIDTHxHEIGHT, whole numbers of 1 to " + std::to_string(kMaxPictureSide) +
            " (--size 800x600), not '" + value + "'";
    return false;
  }
  error = "unknown option '" + name + "' for graph";
  return false;
}

// Sets one option of the command from its name and value; false with a reason otherwise.
bool SetOption(const std::string& name, const std::string& value, CliOptions& o,
               std::string& error) {
  bool train = o.command == Command::kTrain;
  if (o.command == Command::kExport) return SetExportOption(name, value, o, error);
  if (o.command == Command::kGraph) return SetGraphOption(name, value, o, error);
  if (train && name == "--iterations") {
    o.hasIterations = true;
    if (ParseWholeInt(value, o.iterations) && o.iterations >= 0) return true;
    error = "--iterations needs a whole number of at least 0, not '" + value + "'";
    return false;
  }
  if (train && name == "--save") return o.save = value, true;
  if (!train && name == "--input") return o.input = value, true;
  if (!train && name == "--targets") return o.targets = value, true;
  if (!train && name == "--out") return o.out = value, true;
  if (!train && (name == "--input-col" || name == "--target-col")) {
    int32_t& col = name == "--input-col" ? o.inputCol : o.targetCol;
    if (name == "--target-col") o.hasTargetCol = true;
    if (ParseWholeInt(value, col)) return true;
    error = name + " needs a whole number, not '" + value + "'";
    return false;
  }
  error = "unknown option '" + name + "' for " + (train ? "train" : "recall");
  return false;
}

// Required parts of each command.
bool CheckComplete(const CliOptions& o, std::string& error) {
  if (o.command == Command::kGraph && o.graphKind < 0)
    error = "missing the graph kind";
  else if (o.net.empty())
    error = "missing the network file";
  else if (o.command == Command::kRecall && o.input.empty())
    error = "recall needs --input FILE";
  else if (o.command == Command::kRecall && o.out.empty())
    error = "recall needs --out OUT";
  else if (o.command == Command::kExport && o.lang.empty())
    error = "export needs --lang c or --lang python";
  else if (o.command == Command::kExport && o.out.empty())
    error = "export needs --out FILE";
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
  else if (word == "graph")
    o.command = Command::kGraph;
  else if (word == "--help" || word == "-h" || word == "help")
    o.command = Command::kHelp;
  else
    error = "unknown command '" + word + "'";
  return error.empty();
}

}  // namespace

bool ParseArguments(const std::vector<std::string>& args, CliOptions& o, std::string& error) {
  o = CliOptions();
  if (args.empty()) return error = "missing a command", false;
  if (!ParseCommand(args[0], o, error)) return false;
  if (o.command == Command::kHelp) return true;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") return o.command = Command::kHelp, true;
    if (o.command == Command::kGraph && a == "--inputs") {
      // two values: --inputs A B
      o.hasInputs = true;
      if (i + 2 >= args.size() || !ParseWholeInt(args[i + 1], o.inputs[0]) ||
          !ParseWholeInt(args[i + 2], o.inputs[1]))
        return error = "--inputs needs two whole numbers (--inputs A B)", false;
      i += 2;
    } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      size_t eq = a.find('=');
      std::string name = a.substr(0, eq);
      std::string value;
      if (eq != std::string::npos)
        value = a.substr(eq + 1);
      else if (i + 1 < args.size())
        value = args[++i];
      else
        return error = "option " + name + " needs a value", false;
      if (!SetOption(name, value, o, error)) return false;
    } else if (o.command == Command::kGraph && o.graphKind < 0) {
      GraphKind kind;
      if (!GraphKindFromText(a, kind)) return error = "unknown graph kind '" + a + "'", false;
      o.graphKind = int32_t(kind);
    } else if (o.net.empty() && !a.empty()) {
      o.net = a;
    } else {
      return error = "unexpected argument '" + a + "'", false;
    }
  }
  return CheckComplete(o, error);
}

}  // namespace kova::cli
