// kova-cli's own files under faults, against the real binary: destinations that name a file of
// the run, pictures on full disks and under kill, kept AutoSave folders that are special,
// truncated or mixed, names the reader would refuse, read-only files and interrupts.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "support/TestSupport.h"

namespace kova::test {
namespace {

// A 2-3-1 network over 12 records, 2 held out as the test set, 20 iterations, a screen update
// every 5 and an AutoSave snapshot every 10.
constexpr const char* kNet =
    "KOVAV2.1\nrun files fixture\n3\n2 3 1 0 0 \n"
    "0.000000 0.300000 0.001000 0.500000 0.800000 0.000000\n"
    "20\n100 5\n10 0\ndata.dat\n1\n1 1\ndata.dat\n3\n2 2\n"
    "WEIGHTS:RANDOM\nCONNECTIONS:FULL\nTESTPATTERNS:COMPUTE\nNORMALIZE:NONE\n";

std::string Data() {
  std::string text;
  for (int i = 0; i < 12; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "%.4f %.4f %.4f\n", i / 11.0, (i * 5 % 12) / 11.0,
                  (i % 3) / 2.0);
    text += line;
  }
  return text;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The network text with line n (1-based) replaced.
std::string WithLine(std::string text, int n, const std::string& line) {
  size_t start = 0;
  for (int i = 1; i < n; ++i) start = text.find('\n', start) + 1;
  return text.replace(start, text.find('\n', start) - start, line);
}

class RunFilesFaultsTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir.File("net.net"), kNet);
    WriteFile(dir.File("data.dat"), Data());
    std::filesystem::create_directories(tmp());
  }
  std::string tmp() const { return dir.File("tmp"); }
  std::vector<std::string> Env() const { return {"TMPDIR=" + tmp()}; }
  CliResult Run(const std::vector<std::string>& args) {
    return RunKovaCli(args, dir.Path(), Env());
  }
  bool TmpEmpty() const { return std::filesystem::is_empty(tmp()); }

  ScratchDir dir;
};

// report and graph refuse, as train, recall and export do, a destination that is the network
// file, a data file of the run or a file of a kept AutoSave folder, through any path or link;
// nothing is trained and every file stays as it was.
TEST_F(RunFilesFaultsTest, ReportAndGraphRefuseTheRunsOwnFiles) {
  ASSERT_EQ(Run({"train", "net.net", "--save", "ok.net", "--keep-autosave", "kept"}).status, 0);
  namespace fs = std::filesystem;
  fs::create_symlink("ok.net", dir.File("g.png"));
  fs::create_symlink("ok.net", dir.File("g.txt"));
  fs::create_symlink("data.dat", dir.File("d.txt"));
  fs::create_symlink("kept/autosave.store", dir.File("s.txt"));
  fs::create_directories(dir.File("sub"));
  const std::string recall[] = {"--input", "data.dat"};
  const struct {
    std::vector<std::string> args;
    const char* names;
  } refused[] = {
      {{"report", "statistics", "ok.net", "--out", "ok.net"}, "--out names the network file"},
      {{"report", "statistics", "ok.net", "--out", "sub/../ok.net"},
       "--out names the network file"},
      {{"report", "statistics", "ok.net", "--out", "d.txt"}, "--out names the data file"},
      {{"report", "statistics", "ok.net", "--save", "data.dat"}, "--save names the data file"},
      {{"report", "statistics", "ok.net", "--save", "kept/history.store"},
       "--save names a file of the kept AutoSave folder"},
      {{"report", "statistics", "ok.net", "--save", "x.net", "--out", "x.net"},
       "--out and --save name the same file"},
      {{"report", "outputs", "ok.net", recall[0], recall[1], "--out", "ok.net"},
       "--out names the network file"},
      {{"report", "outputs", "ok.net", recall[0], recall[1], "--out", "d.txt"},
       "--out names the data file"},
      {{"report", "weights", "ok.net", "--out", "s.txt"},
       "--out names a file of the kept AutoSave folder"},
      {{"graph", "rms", "ok.net", "--out", "g.txt"}, "--out names the network file"},
      {{"graph", "rms", "ok.net", "--out", "d.txt"}, "--out names the data file"},
      {{"graph", "outputs", "ok.net", recall[0], recall[1], "--out", "g.txt"},
       "--out names the network file"},
      {{"graph", "rms", "ok.net", "--out", "s.txt"},
       "--out names a file of the kept AutoSave folder"},
      {{"train", "ok.net", "--save", "kept/autosave.figures"},
       "--save names a file of the kept AutoSave folder"},
      {{"autosave", "restore", "kept", "10", "--out", "kept/history.store"},
       "--out names a file of the kept AutoSave folder"},
      {{"autosave", "best", "kept", "--out", "s.txt"},
       "--out names a file of the kept AutoSave folder"},
#ifdef KOVA_CLI_PICTURES
      {{"graph", "rms", "ok.net", "--out", "g.png"}, "--out names the network file"},
#endif
  };
  const std::string net = ReadFile(dir.File("ok.net"));
  const std::string store = ReadFile(dir.File("kept/autosave.store"));
  const std::string history = ReadFile(dir.File("kept/history.store"));
  const std::string figures = ReadFile(dir.File("kept/autosave.figures"));
  for (const auto& c : refused) {
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.names << " " << c.args[2] << r.err;
    EXPECT_TRUE(Contains(r.err, c.names)) << r.err;
    EXPECT_EQ(r.out, "") << c.names;
  }
  EXPECT_EQ(ReadFile(dir.File("ok.net")), net);
  EXPECT_EQ(ReadFile(dir.File("data.dat")), Data());
  EXPECT_EQ(ReadFile(dir.File("kept/autosave.store")), store);
  EXPECT_EQ(ReadFile(dir.File("kept/history.store")), history);
  EXPECT_EQ(ReadFile(dir.File("kept/autosave.figures")), figures);
  EXPECT_FALSE(FileExists(dir.File("x.net")));
  EXPECT_TRUE(fs::is_symlink(dir.File("g.png")));
  EXPECT_TRUE(TmpEmpty());
  // Another file is fine, and so is --save onto the network file itself.
  CliResult r = Run({"report", "statistics", "ok.net", "--save", "ok.net", "--out", "r.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Run({"graph", "rms", "ok.net", "--out", "fine.txt"}).status, 0);
}

}  // namespace
}  // namespace kova::test
