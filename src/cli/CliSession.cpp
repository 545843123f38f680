// Steps kova-cli's commands share: the start-up check of a network file, messages, panel output.
#include "cli/CliCommands.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "cli/CliHosts.h"
#include "engine/TrainingRun.h"
#include "model/KovaRandom.h"
#include "model/Paths.h"

namespace kova::cli {

// The probe's message is shown whether or not the file is accepted, so an accepted file can still
// produce one. On refusal net and trained keep their old values, because both are set only after
// the accepted test.
bool OpenNetworkFile(const std::string& path, NetRecord& net, bool& trained, std::FILE* err) {
  const NetworkProbe probe = ProbeNetworkFile(path);
  if (probe.message) ShowOnStream(err, probe.message->text, probe.message->caption);
  if (!probe.accepted) return false;
  TakeProbe(probe, net);
  trained = probe.trained;
  return true;
}

bool ReadNetworkForTraining(const std::string& path, NetRecord& net, std::FILE* err) {
  bool trained = false;
  if (!OpenNetworkFile(path, net, trained, err)) return false;
  net.RunMode = kTrainingMode;
  net.RecTargets = 1;
  if (const auto failed = ReadNetworkForSetup(net)) {
    ShowOnStream(err, failed->text, failed->caption);
    return false;
  }
  return true;
}

namespace {

std::optional<uint32_t> g_seed;
std::FILE* g_seedStream = nullptr;

// Settles the seed on the first call and returns that same value afterwards. With no seed given,
// the time is read and the line printed once, so the printed number repeats the run.
uint32_t SeedClock() {
  if (!g_seed) {
    g_seed = uint32_t(std::time(nullptr));
    std::fprintf(g_seedStream, "kova-cli: random seed %u (repeat with --seed %u)\n", *g_seed,
                 *g_seed);
  }
  return *g_seed;
}

}  // namespace

// Both globals are set before the clock is installed, since SeedClock prints to g_seedStream when
// it has to pick a seed. The stream must therefore stay open as long as random numbers may be
// drawn.
void UseRandomSeed(std::optional<uint32_t> seed, std::FILE* err) {
  g_seed = seed;
  g_seedStream = err;
  SetRandomClock(SeedClock);
}

// Callers declare the session after net and run, so it is destroyed first and closes them on every
// early return.
TrainingSession::~TrainingSession() { CloseNetwork(net_, run_); }

// Call this before anything else can change errno. An errno of 0 is reported as EIO, so the text
// never gives success as the reason.
std::string CannotWrite(const std::string& shown) {
  return "Cannot write " + shown + " (" + std::strerror(errno != 0 ? errno : EIO) + ")";
}

// True means there was nothing to show; a single message makes it false.
bool ShowAll(const std::vector<SessionMessage>& messages, std::FILE* err) {
  for (const SessionMessage& m : messages) ShowOnStream(err, m.text, m.caption);
  return messages.empty();
}

std::string KeptAutoSaveFolderOf(const std::string& path) {
  if (path.empty()) return "";
  std::error_code ec;
  // Links are followed (the file itself when it exists, else its folder).
  const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
  if (ec) return "";
  const std::string name = real.filename().string();
  if (name != kKeptStoreName && name != kKeptFiguresName && name != kKeptHistoryName &&
      name != kKeptStampName)
    return "";
  const std::filesystem::path dir = real.parent_path();
  // A matching name is not enough: the folder must also hold the store or the stamp as a regular
  // file. A history file alone in a folder gives "".
  const bool kept = std::filesystem::is_regular_file(dir / kKeptStoreName, ec) ||
                    std::filesystem::is_regular_file(dir / kKeptStampName, ec);
  return kept ? dir.string() : "";
}

bool RefusedDestination(const std::string& destination, const char* option,
                        const std::vector<std::pair<std::string, std::string>>& inputs,
                        std::FILE* err) {
  if (const std::string dir = KeptAutoSaveFolderOf(destination); !dir.empty()) {
    std::fprintf(err,
                 "kova-cli: %s names a file of the kept AutoSave folder %s; choose another file\n",
                 option, dir.c_str());
    return true;
  }
  for (const auto& [what, path] : inputs) {
    if (!SameFile(destination, path)) continue;
    std::fprintf(err, "kova-cli: %s names the %s %s; choose another file\n", option, what.c_str(),
                 path.c_str());
    return true;
  }
  return false;
}

// These names can be relative to the network's directory, so compare them only after the header
// reader has made it current.
std::vector<std::pair<std::string, std::string>> TrainingDataFiles(const NetRecord& net) {
  return {{"data file", net.TrainFiles.PatName}, {"data file", net.TrainFiles.TargName}};
}

void PrintFields(std::FILE* out, const std::vector<PanelField>& fields) {
  for (const PanelField& field : fields) {
    const std::string& label = field.label;
    // The empty case comes first because back() on an empty string is undefined. Labels "Error"
    // and "Error:" both print as "Error: text".
    if (label.empty())
      std::fprintf(out, "%s\n", field.text.c_str());
    else if (label.back() == ':')
      std::fprintf(out, "%s %s\n", label.c_str(), field.text.c_str());
    else
      std::fprintf(out, "%s: %s\n", label.c_str(), field.text.c_str());
  }
}

}  // namespace kova::cli
