// Parsing of kova-cli's command line: a command word, one network file, then options that each
// take one value ("--save OUT" or "--save=OUT").
#include "cli/CliOptions.h"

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

// Sets one option of the command from its name and value; false with a reason otherwise.
bool SetOption(const std::string& name, const std::string& value, CliOptions& o,
               std::string& error) {
  bool train = o.command == Command::kTrain;
  if (o.command == Command::kExport) return SetExportOption(name, value, o, error);
  if (train && name == "--iterations") {
    o.hasIterations = true;
    if (ParseWholeInt(value, o.iterations) && o.iterations >= 0) return true;
    error = "--iterations needs a whole number of at least 0, not '" + value + "'";
    return false;
  }
  if (train && name == "--save") return o.save = value, true;
  if (train && name == "--keep-autosave") return o.keepAutoSave = value, true;
  if (o.command == Command::kAutoSave) {
    if (name == "--out") return o.out = value, true;
    error = "unknown option '" + name + "' for autosave";
    return false;
  }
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

// autosave list DIR | autosave restore DIR ITERATION: the words after the command.
bool SetAutoSaveWord(const std::string& word, CliOptions& o, std::string& error) {
  if (o.autosaveAction.empty()) {
    if (word == "list" || word == "restore") return o.autosaveAction = word, true;
    error = "autosave needs 'list' or 'restore', not '" + word + "'";
    return false;
  }
  if (o.autosaveDir.empty() && !word.empty()) return o.autosaveDir = word, true;
  if (o.autosaveAction == "restore" && o.autosaveIteration == 0) {
    if (ParseWholeInt(word, o.autosaveIteration) && o.autosaveIteration > 0) return true;
    error = "autosave restore needs an iteration above 0, not '" + word + "'";
    return false;
  }
  error = "unexpected argument '" + word + "'";
  return false;
}

bool CheckAutoSave(const CliOptions& o, std::string& error) {
  if (o.autosaveAction.empty())
    error = "autosave needs 'list' or 'restore'";
  else if (o.autosaveDir.empty())
    error = "autosave " + o.autosaveAction + " needs the folder DIR";
  else if (o.autosaveAction == "restore" && o.autosaveIteration == 0)
    error = "autosave restore needs the ITERATION";
  else if (o.autosaveAction == "restore" && o.out.empty())
    error = "autosave restore needs --out FILE";
  else if (o.autosaveAction == "list" && !o.out.empty())
    error = "autosave list takes no --out";
  return error.empty();
}

// Required parts of each command.
bool CheckComplete(const CliOptions& o, std::string& error) {
  if (o.command == Command::kAutoSave) return CheckAutoSave(o, error);
  if (o.net.empty())
    error = "missing the network file";
  else if (o.command == Command::kRecall && o.input.empty())
    error = "recall needs --input FILE";
  else if (o.command == Command::kRecall && o.out.empty())
    error = "recall needs --out OUT";
  else if (o.command == Command::kExport && o.lang.empty())
    error = "export needs --lang c or --lang python";
  else if (o.command == Command::kExport && o.out.empty())
    error = "export needs --out FILE";
  return error.empty();
}

bool ParseCommand(const std::string& word, CliOptions& o, std::string& error) {
  if (word == "train")
    o.command = Command::kTrain;
  else if (word == "recall")
    o.command = Command::kRecall;
  else if (word == "export")
    o.command = Command::kExport;
  else if (word == "autosave")
    o.command = Command::kAutoSave;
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
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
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
    } else if (o.command == Command::kAutoSave) {
      if (!SetAutoSaveWord(a, o, error)) return false;
    } else if (o.net.empty() && !a.empty()) {
      o.net = a;
    } else {
      return error = "unexpected argument '" + a + "'", false;
    }
  }
  return CheckComplete(o, error);
}

}  // namespace kova::cli
