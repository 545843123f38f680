// kova-cli new: a new, untrained network file from options, so that no one edits the
// positional header by hand. The new-network template gives every value no option names; the
// values are checked with the ranges and messages of the setup dialogs; the file is then
// written as Save Network Setup writes it and loaded as train would load it.
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/TrainPanel.h"
#include "cli/CliCommands.h"
#include "cli/CliHosts.h"
#include "engine/TrainingRun.h"
#include "model/CFormat.h"
#include "model/NetFile.h"
#include "model/Paths.h"
#include "model/Scan.h"

namespace kova::cli {

namespace {

// These captions go to ShowOnStream with their message. A refusal that carries one is a refused
// value or file, while an empty caption marks a usage error, so a new caption must not be empty.
constexpr char kDesignError[] = "Network Design Error";
constexpr char kParamError[] = "Training Parameter Error";
constexpr char kDataError[] = "Training Data Error";

// A refused value: the dialog's caption and message, or a usage reason (empty caption).
struct Refusal {
  // The message comes first and the caption second, and the brace initialisers below rely on that
  // order.
  std::string text, caption;
};

// Whole-argument numbers.
std::optional<int32_t> WholeInt(const std::string& text) {
  const char* end = nullptr;
  int32_t v = 0;
  // The end pointer must have reached the terminating null, so "12" is taken while "12x" and an
  // empty argument are refused.
  if (text.empty() || !ParseInt(text.c_str(), &end, &v) || *end != '\0') return std::nullopt;
  return v;
}
std::optional<float> WholeFloat(const std::string& text) {
  const char* end = nullptr;
  float v = 0;
  if (text.empty() || !ParseFloat(text.c_str(), &end, &v) || *end != '\0') return std::nullopt;
  return v;
}

// Empty parts are kept: "4,,2" gives "4", "" and "2", and an empty text gives one empty part. The
// callers then refuse the gap instead of silently shifting later values to an earlier layer.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    // At the last part comma is npos, so the length is larger than what remains and substr stops
    // at the end of the text.
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// Reads and checks every option into net (whose other values are the template's).
class NewNetworkOptions {
 public:
  // Both arguments are kept by reference and must outlive this object.
  NewNetworkOptions(const CliOptions& o, NetRecord& net) : o_(o), net_(net) {}

  std::optional<Refusal> Apply() {
    // The order matters: Layers sets the layer count that Functions needs and the node counts from
    // which Data derives the default target column. The first step that fails ends the chain,
    // leaving net partly changed, so a caller must not write net after a refusal.
    if (!Layers() || !Functions() || !Data() || !Test() || !Rates() || !Counts()) return refusal_;
    if (const std::string* name = o_.Setting("--name")) SetNetName(net_, *name);
    return std::nullopt;
  }
  // Texts the dialogs show when they correct a value themselves.
  const std::vector<Refusal>& Warnings() const { return warnings_; }

 private:
  // Returns false so that a check can record its reason and fail in one statement. The empty
  // caption makes RunNew print the hint about --help.
  bool Usage(const std::string& text) {
    refusal_ = Refusal{text, ""};
    return false;
  }
  bool Refuse(const std::string& text, const char* caption) {
    refusal_ = Refusal{text, caption};
    return false;
  }
  // An empty result means either that the option was not given or that its text is no number; only
  // ok tells them apart. It is set to false and never back to true, so several calls can share one
  // flag.
  std::optional<int32_t> Int(const char* name, bool& ok) {
    const std::string* text = o_.Setting(name);
    if (!text) return std::nullopt;
    const auto v = WholeInt(*text);
    if (!v) ok = Usage(std::string(name) + " needs a whole number, not '" + *text + "'");
    return v;
  }
  std::optional<float> Real(const char* name, bool& ok) {
    const std::string* text = o_.Setting(name);
    if (!text) return std::nullopt;
    const auto v = WholeFloat(*text);
    if (!v) ok = Usage(std::string(name) + " needs a number, not '" + *text + "'");
    return v;
  }

  bool Layers() {
    const std::vector<std::string> parts = Split(*o_.Setting("--layers"));
    // The count is checked before the loop, which writes one entry of net_.Layers for each part.
    if (parts.size() < size_t(kMinLayers) || parts.size() > size_t(kMaxLayers))
      return Refuse("Set number of network layers between 3 and 10", kDesignError);
    net_.nLayers = int32_t(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      const auto n = WholeInt(parts[i]);
      if (!n) return Usage("--layers needs whole node counts, not '" + parts[i] + "'");
      // A count below 1 falls through to a message chosen by position. With "4,0,2" the bad part
      // has index 1, which is also its number among the hidden layers, since index 0 is the input
      // layer.
      if (*n >= 1) {
        net_.Layers[i].nUnits = *n;
        continue;
      }
      if (i == 0) return Refuse("Invalid value for input node count", kDesignError);
      if (i + 1 == parts.size()) return Refuse("Invalid value for output node count", kDesignError);
      return Refuse(CFormat("Hidden layer %d has an invalid node count", int(i)), kDesignError);
    }
    return true;
  }

  bool Functions() {
    // Every layer after the input layer is reset to sigmoid, so without --functions the template's
    // own choice does not count.
    for (int i = 1; i < net_.nLayers; ++i) net_.Layers[i].TransFunc = kSigmoid;
    const std::string* text = o_.Setting("--functions");
    if (!text) return true;
    const std::vector<std::string> parts = Split(*text);
    // The input layer takes no function: "4,6,2" needs exactly two names.
    if (int(parts.size()) != net_.nLayers - 1)
      return Usage("--functions needs one function for each of the " +
                   std::to_string(net_.nLayers - 1) + " layers after the input layer");
    // A name's position here is the code stored in the network, from 0 for sigmoid to 3 for sech,
    // so reordering the table would change the meaning of the stored values.
    static const char* const kNames[] = {"sigmoid", "gaussian", "tanh", "sech"};
    for (size_t i = 0; i < parts.size(); ++i) {
      int code = -1;
      for (int k = 0; k < 4; ++k)
        if (parts[i] == kNames[k]) code = k;
      if (code < 0)
        return Usage("--functions takes sigmoid, gaussian, tanh or sech, not '" + parts[i] + "'");
      // The first name belongs to layer 1, hence the shift by one.
      net_.Layers[i + 1].TransFunc = code;
    }
    return true;
  }

  // A data file as the network stores it: relative to the network's folder where it can be.
  std::string Stored(const std::string& path) {
    namespace fs = std::filesystem;
    // The paths are compared as text only, so the network file need not exist yet. With the
    // network at /w/nets/a.net, the data file /w/data/d.txt is stored as ../data/d.txt.
    const fs::path netDir = fs::path(AbsolutePath(o_.net)).lexically_normal().parent_path();
    const fs::path relative =
        fs::path(AbsolutePath(path)).lexically_normal().lexically_relative(netDir);
    // An empty relative path means that none could be formed, and the absolute path is stored
    // instead.
    return relative.empty() ? AbsolutePath(path) : relative.string();
  }

  bool Data() {
    bool ok = true;
    const auto inputCol = Int("--input-col", ok);
    const auto targetCol = Int("--target-col", ok);
    if (!ok) return false;
    const std::string& data = *o_.Setting("--data");
    const std::string* targets = o_.Setting("--targets");
    DataFiles& files = net_.TrainFiles;
    files.PatCol = inputCol.value_or(1);
    if (files.PatCol < 1) return Refuse("Invalid start column specified for inputs", kDataError);
    // Targets in their own file start at column 1 by default; in the shared file they follow the
    // inputs. With inputs from column 1 and 4 input nodes, that is column 5.
    files.TargCol = targetCol.value_or(targets ? 1 : files.PatCol + net_.nInputs());
    if (files.TargCol < 1) return Refuse("Invalid start column specified for targets", kDataError);
    // RunNew looks for " not found: " in the text to choose the exit code, so the wording of these
    // messages is part of the logic.
    if (!CanOpen(data)) return Refuse("Input node data file not found: " + data, kDataError);
    if (targets && !CanOpen(*targets))
      return Refuse("Target node data file not found: " + *targets, kDataError);
    files.PatName = Stored(data);
    files.TargName = Stored(targets ? *targets : data);
    // A stored name longer than a network file's header line holds could not be read back.
    if (!ReadableDataName(files.PatName))
      return Refuse("Input node data file not found: " + data, kDataError);
    // Without --targets both stored names are the same and the check above has already passed, so
    // targets is not null when this message is built.
    if (!ReadableDataName(files.TargName))
      return Refuse("Target node data file not found: " + *targets, kDataError);
    return true;
  }
  // Tells only whether the file can be opened for reading; its contents are first read when RunNew
  // loads the finished network.
  static bool CanOpen(const std::string& path) {
    std::FILE* f = OpenUnlessSpecial(AbsolutePath(path), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
  }

  bool Test() {
    const std::string* text = o_.Setting("--test");
    // Set first, so that a missing --test or the word none clears whatever the template holds.
    net_.overMeth = kTestNone;
    net_.testPats = 0;
    if (!text || *text == "none") return true;
    static const struct {
      const char* word;
      int32_t code;
    } kMethods[] = {{"begin", kTestBeginning}, {"end", kTestEnd}, {"random", kTestRandom}};
    const size_t colon = text->find(':');
    const std::string word = text->substr(0, colon);
    // Without a colon or a whole number after it, n stays empty, no method matches and the usage
    // message follows. "random:20" stores the random method with 20 cases; "random" alone is
    // refused.
    const auto n = colon == std::string::npos ? std::nullopt : WholeInt(text->substr(colon + 1));
    for (const auto& m : kMethods) {
      if (word != m.word || !n) continue;
      if (*n < 0) return Refuse("Invalid number of test cases - set to ZERO", kDataError);
      net_.overMeth = m.code;
      net_.testPats = *n;
      return true;
    }
    return Usage("--test needs none, begin:N, end:N or random:N, not '" + *text + "'");
  }

  bool Rates() {
    bool ok = true;
    struct Row {
      const char* name;
      // A pointer to the member lets one loop check and store all five rates.
      float NetRecord::*field;
      float hi;
      // True where the lower bound itself is excluded: --eta 0 is refused, but --momentum 0 is
      // accepted.
      bool openLow;
      const char* message;
    };
    const Row rows[] = {
        {"--dora", &NetRecord::FastProp, 3.0f, false, "Dora-Zodu coefficient range is 0. to 3."},
        {"--momentum", &NetRecord::Alpha, 1.0f, false, "Momentum factor range is 0. to 1."},
        {"--eta-max", &NetRecord::EtaMax, 1.0f, true, "Learn rate maximum range is >0. to 1."},
        {"--eta-min", &NetRecord::EtaMin, 1.0f, true, "Learn rate minimum range is >0. to 1."},
        {"--eta", &NetRecord::Eta, 1.0f, true, "Learn rate range is >0. to 1."},
    };
    for (const Row& r : rows) {
      const auto x = Real(r.name, ok);
      if (!ok) return false;
      // An option not given leaves the template's value in place.
      if (!x) continue;
      // Written as a negated range test so that a NaN, which fails every comparison, would be
      // refused too.
      if (!((r.openLow ? *x > 0.0f : *x >= 0.0f) && *x <= r.hi))
        return Refuse(r.message, kParamError);
      net_.*r.field = *x;
    }
    // Zero or a negative tolerance switches tolerance monitoring off.
    if (const auto x = Real("--tolerance", ok)) net_.Tolerance = *x > 0 ? *x : 0.0f;
    return ok;
  }

  bool Counts() {
    bool ok = true;
    if (const std::string* batch = o_.Setting("--batch")) {
      // The word all is stored as 0, exactly as if 0 had been typed.
      const auto n = *batch == "all" ? std::optional<int32_t>(0) : WholeInt(*batch);
      if (!n || *n < 0) return Usage("--batch needs a whole number of at least 0 or all");
      net_.WeightRate = *n;
    }
    // A malformed number here only clears ok; the later options are still read and the final
    // return reports the failure.
    if (const auto n = Int("--lrc", ok)) {
      if (*n < 1) return Refuse("Learn rate control out of range (>0)", kParamError);
      net_.LRC = *n;
    }
    if (const auto n = Int("--iterations", ok)) {
      if (*n < 1) return Refuse("Maximum iterations out of range (>0)", kParamError);
      net_.MaxIterations = *n;
    }
    if (const auto n = Int("--screen", ok)) {
      // Unlike the counts above, a bad value here is corrected to 1 and the command goes on, with
      // a warning kept for RunNew to show.
      if (*n < 1) warnings_.push_back({"Screen update rate out of range; set to 1", kParamError});
      net_.ScreenRate = *n < 1 ? 1 : *n;
    }
    if (const auto n = Int("--autosave", ok)) {
      if (*n < 0)
        warnings_.push_back({"AutoSave rate out of range; feature disabled", kParamError});
      // A negative rate is stored as 0, which turns the feature off.
      net_.SaveRate = *n < 0 ? 0 : *n;
    }
    return ok;
  }

  const CliOptions& o_;
  NetRecord& net_;
  std::optional<Refusal> refusal_;
  std::vector<Refusal> warnings_;
};

// The template's values in net, read from a template written in the temporary directory;
// net.FileName names it, for the merger.
bool ReadTemplate(NetRecord& net, std::FILE* err) {
  const std::string path = TempFilePath("~kova-new.net");
  std::string msg;
  net.FileName = path;
  bool ok = WriteNewNetworkTemplate(path);
  // The file pointer is null both when the template could not be written and when it could not be
  // opened, so either case ends in the else branch.
  if (std::FILE* f = ok ? OpenUnlessSpecial(path, "r") : nullptr) {
    ok = ReadHeader(net, f, msg) == 1;  // the current directory stays where it is
    std::fclose(f);
  } else {
    ok = false;
  }
  if (!ok) std::fprintf(err, "kova-cli: the new-network template could not be written\n");
  return ok;
}

}  // namespace

int RunNew(const CliOptions& options, const CliStreams& io) {
  const std::string netPath = AbsolutePath(options.net);
  // NET never replaces the data it is made for, not even with --force.
  std::vector<std::pair<std::string, std::string>> inputs = {
      {"data file", AbsolutePath(*options.Setting("--data"))}};
  if (const std::string* targets = options.Setting("--targets"))
    inputs.push_back({"target file", AbsolutePath(*targets)});
  if (RefusedDestination(netPath, "NET", inputs, io.err)) return kExitUsage;
  std::error_code ec;
  // With an error code, exists does not throw; if the check itself fails it returns false and the
  // command continues.
  if (std::filesystem::exists(netPath, ec) && !options.force) {
    std::fprintf(io.err, "kova-cli: %s exists; nothing was written (--force replaces it)\n",
                 options.net.c_str());
    return kExitFailed;
  }
  NetRecord net;
  if (!ReadTemplate(net, io.err)) return kExitFailed;
  NewNetworkOptions values(options, net);
  if (const auto refused = values.Apply()) {
    if (refused->caption.empty()) {
      std::fprintf(io.err, "kova-cli: %s\nTry 'kova-cli new --help'.\n", refused->text.c_str());
      return kExitUsage;
    }
    ShowOnStream(io.err, refused->text, refused->caption);
    // A data file that cannot be used counts as a failed run, while any other refused value counts
    // as wrong usage.
    return refused->text.find(" not found: ") != std::string::npos ? kExitFailed : kExitUsage;
  }
  // Reached only when all values were accepted, so a refusal is shown without earlier warnings.
  for (const Refusal& w : values.Warnings()) ShowOnStream(io.err, w.text, w.caption);
  std::string msg;
  if (!MergeNetworkAs(net, netPath, msg)) {
    ShowOnStream(io.err, msg, "Network Error");
    return kExitFailed;
  }
  // Loaded as train loads it (weights drawn from a fixed seed: nothing of them is kept).
  UseRandomSeed(1u, io.err);
  // Only the network path is set, so the load takes its settings from the file just written and
  // not from this command's options.
  CliOptions load;
  load.net = netPath;
  NetRecord loaded;
  int32_t fileMaxIterations = 0;
  // When this load fails, the network file stays on disk, and the message says so.
  if (!LoadForTraining(load, loaded, fileMaxIterations, io.err)) {
    std::fprintf(io.err, "kova-cli: %s was written but does not load with its data\n",
                 options.net.c_str());
    return InterruptGuard::Interrupted() ? kExitInterrupted : kExitFailed;
  }
  RunState run;
  // Declared after loaded and run, so it is destroyed before the two objects it was given.
  TrainingSession session(loaded, run);
  OutputWatch watch(io.out);
  std::fprintf(io.out, "Wrote %s\n", options.net.c_str());
  PrintFields(io.out, DefinitionFields(loaded));
  return watch.Finish(kExitOk, io.err);
}

}  // namespace kova::cli
