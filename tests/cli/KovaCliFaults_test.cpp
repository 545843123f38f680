// kova-cli under faults, against the real binary: damaged stored weights, special files as
// inputs and destinations, signals, closed and full standard output, full disks, runs whose
// weights stop being numbers, and the AutoSave store kept after a run.
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliRun.h"
#include "support/TestSupport.h"

namespace kova::test {
namespace {

// A 2-3-1 network over 12 records, 2 held out as the test set, 20 iterations, a screen update
// every 5 and an AutoSave snapshot every 10.
constexpr const char* kNet =
    "KOVAV2.1\nfaults fixture\n3\n2 3 1 0 0 \n"
    "0.000000 0.300000 0.001000 0.500000 0.800000 0.000000\n"
    "20\n100 5\n10 0\ndata.dat\n1\n1 1\ndata.dat\n3\n2 2\n"
    "WEIGHTS:RANDOM\nCONNECTIONS:FULL\nTESTPATTERNS:COMPUTE\nNORMALIZE:NONE\n";

// The network text with line n (1-based) replaced.
std::string WithLine(std::string text, int n, const std::string& line) {
  size_t start = 0;
  for (int i = 1; i < n; ++i) start = text.find('\n', start) + 1;
  return text.replace(start, text.find('\n', start) - start, line);
}

class KovaCliFaultsTest : public CliTest {
 protected:
  void SetUp() override { WriteFixture(kNet, SmallData()); }
  // The trained fixture's text (WEIGHTS:READ).
  std::string Trained() {
    EXPECT_EQ(Run({"train", "net.net"}).status, 0);
    return ReadFile(dir.File("net.net"));
  }
};

// Stored weights that cannot be read are never silently replaced: train does not write the
// network file (another file named by --save is fine), recall writes no outputs.
TEST_F(KovaCliFaultsTest, DamagedStoredWeightsAreNeverReplacedOrRecalledFrom) {
  const std::string trained = Trained();
  const size_t weights = trained.find("WEIGHTS:READ\n") + 13;
  const size_t stop = trained.find("WEIGHTS:STOP");
  const size_t second = trained.find(' ', weights) + 1;  // the second weight of node 0
  const std::string overLong = "0." + std::string(4095, '1') + "2";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"stray character", std::string(trained).insert(second, "x")},
      {"nan", std::string(trained).replace(second, trained.find(' ', second) - second, "nan")},
      {"missing STOP", std::string(trained).replace(stop, 12, "WEIGHTS:STAP")},
      {"truncated", trained.substr(0, stop - 5)},
      {"over-long number",
       std::string(trained).replace(second, trained.find(' ', second) - second, overLong)},
  };
  for (const auto& c : cases) {
    WriteFile(dir.File("net.net"), c.text);
    CliResult r = Run({"train", "net.net"});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_TRUE(Contains(r.err, "Kova Weights: Error reading weights - Random initialization\n"))
        << c.what << r.err;
    EXPECT_TRUE(Contains(r.err, "stored weights could not be read")) << c.what;
    EXPECT_EQ(ReadFile(dir.File("net.net")), c.text) << c.what;
    r = Run({"recall", "net.net", "--input", "data.dat", "--out", "out.txt"});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_FALSE(FileExists(dir.File("out.txt"))) << c.what;
    r = Run({"train", "net.net", "--save", "fresh.net"});
    EXPECT_EQ(r.status, 0) << c.what << r.err;
    EXPECT_TRUE(Contains(ReadFile(dir.File("fresh.net")), "WEIGHTS:READ")) << c.what;
    EXPECT_TRUE(TmpEmpty()) << c.what;
  }
}

// Inputs that are not regular files are refused at once with their open message.
TEST_F(KovaCliFaultsTest, SpecialFilesAsInputsAreRefusedAtOnce) {
  const std::string trained = Trained();
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  WriteFile(dir.File("urandom.net"),
            WithLine(WithLine(trained, 9, "/dev/urandom"), 12, "/dev/urandom"));
  WriteFile(dir.File("fifo.net"), WithLine(WithLine(trained, 9, "fifo"), 12, "fifo"));
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"train", "urandom.net"}, "Kova Error: Invalid Input Node Training File - /dev/urandom\n"},
      {{"train", "fifo.net"}, "Kova Error: Invalid Input Node Training File - fifo\n"},
      {{"train", "fifo"}, dir.File("fifo") + ": File Not Found!\n"},
      {{"train", "/dev/urandom"}, "/dev/urandom: File Not Found!\n"},
      {{"recall", "net.net", "--input", "/dev/urandom", "--out", "o"},
       "Recall Data Error: Input node data file not found: /dev/urandom\n"},
      {{"recall", "net.net", "--input", "fifo", "--out", "o"},
       "Recall Data Error: Input node data file not found: " + dir.File("fifo") + "\n"},
      {{"recall", "net.net", "--input", "data.dat", "--targets", "fifo", "--target-col", "3",
        "--out", "o"},
       "Recall Data Error: Target node data file not found: " + dir.File("fifo") + "\n"},
  };
  for (const auto& c : cases) {
    int elapsed = 0;
    CliResult r = RunKovaCliSignalled(c.args, dir.Path(), Env(), 0, 0, &elapsed);
    EXPECT_EQ(r.status, 1) << c.args[1] << r.err;
    EXPECT_EQ(r.err, c.message) << c.args[1];
    EXPECT_LT(elapsed, 5000) << c.args[1];
  }
  EXPECT_EQ(ReadFile(dir.File("net.net")), trained);
  EXPECT_TRUE(TmpEmpty());
}

bool IsCharDevice(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// Devices and FIFOs are written in place; regular files are replaced safely and keep their
// owner, group and mode; the run's own files are never a destination.
TEST_F(KovaCliFaultsTest, SpecialDestinationsAreWrittenInPlaceAndOwnFilesRefused) {
  Trained();
  const std::vector<std::string> recall = {"recall", "net.net", "--input", "data.dat", "--out"};
  auto with = [](std::vector<std::string> args, const std::string& last) {
    args.push_back(last);
    return args;
  };
  CliResult r = Run(with(recall, "/dev/null"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(IsCharDevice("/dev/null"));
  // The outputs alone on standard output, the panel on standard error, so they can be piped.
  for (const char* out : {"/dev/stdout", "-"}) {
    r = Run(with(recall, out));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("1\t", 0), 0u) << r.out;
    EXPECT_EQ(Lines(r.out).size(), 12u) << out;
    EXPECT_TRUE(Contains(r.err, "Recall Patterns: 12\n")) << r.err;
  }
  r = Run({"train", "net.net", "--save", "/dev/null"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(IsCharDevice("/dev/null"));
  r = Run({"export", "net.net", "--lang", "c", "--out", "/dev/null"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(IsCharDevice("/dev/null"));
  // A FIFO with a reader receives the outputs and stays a FIFO.
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = ReadFile(dir.File("fifo")); });
  r = Run(with(recall, "fifo"));
  reader.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::count(received.begin(), received.end(), '\n'), 12);
  struct stat st;
  ASSERT_EQ(stat(dir.File("fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // A regular file is replaced, keeping its mode and (as far as this user may) its group.
  WriteFile(dir.File("old.out"), "old\n");
  chmod(dir.File("old.out").c_str(), 0640);
  r = Run(with(recall, "old.out"));
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(stat(dir.File("old.out").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  const std::string replaced = ReadFile(dir.File("old.out"));
  EXPECT_EQ(std::count(replaced.begin(), replaced.end(), '\n'), 12);
  // The network file or a data file of the same run, through any path or link.
  std::filesystem::create_symlink("data.dat", dir.File("link.dat"));
  const std::string netText = ReadFile(dir.File("net.net"));
  const struct {
    std::vector<std::string> args;
    const char* names;
  } refused[] = {
      {with(recall, "net.net"), "--out names the network file"},
      {with(recall, "./sub/../net.net"), "--out names the network file"},
      {with(recall, "link.dat"), "--out names the data file"},
      {{"recall", "net.net", "--input", "link.dat", "--out", "data.dat"},
       "--out names the data file"},
      {{"train", "net.net", "--save", "link.dat"}, "--save names the data file"},
      {{"export", "net.net", "--lang", "python", "--out", "net.net"},
       "--out names the network file"},
      {{"report", "statistics", "net.net", "--iterations", "0", "--out", "net.net"},
       "--out names the network file"},
      {{"report", "statistics", "net.net", "--out", "link.dat"}, "--out names the data file"},
      {{"report", "statistics", "net.net", "--save", "data.dat"}, "--save names the data file"},
      {{"report", "statistics", "net.net", "--save", "t.net", "--out", "t.net"},
       "--out and --save name the same file"},
      {{"report", "outputs", "net.net", "--input", "data.dat", "--out", "data.dat"},
       "--out names the data file"},
      {{"graph", "outputs", "txt.net", "--iterations", "0", "--out", "data.txt"},
       "--out names the data file"},
      {{"graph", "outputs", "net.net", "--input", "data.txt", "--out", "data.txt"},
       "--out names the data file"},
      {{"export", "net.net", "--lang", "c", "--out", "data.dat"}, "--out names the data file"},
  };
  // A graph's text file may share its ending with a data file.
  WriteFile(dir.File("data.txt"), SmallData());
  std::string txtNet = netText;
  for (size_t at; (at = txtNet.find("data.dat")) != std::string::npos;)
    txtNet.replace(at, 8, "data.txt");
  WriteFile(dir.File("txt.net"), txtNet);
  std::filesystem::create_directories(dir.File("sub"));
  for (const auto& c : refused) {
    r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.names;
    EXPECT_TRUE(Contains(r.err, c.names)) << r.err;
  }
  EXPECT_EQ(ReadFile(dir.File("net.net")), netText);
  EXPECT_EQ(ReadFile(dir.File("data.dat")), SmallData());
  EXPECT_EQ(ReadFile(dir.File("data.txt")), SmallData());
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.dat")));
}

// report --save, like every path on the command line, is relative to the current folder, not to
// the network's.
TEST_F(KovaCliFaultsTest, ReportSavesWhereTheCommandLineSays) {
  Trained();
  std::filesystem::create_directories(dir.File("sub"));
  for (const char* f : {"net.net", "data.dat"})
    std::filesystem::copy_file(dir.File(f), dir.File(std::string("sub/") + f));
  const CliResult r = Run({"report", "statistics", "sub/net.net", "--iterations", "2", "--save",
                           "saved.net", "--out", "report.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(FileExists(dir.File("saved.net")));
  EXPECT_FALSE(FileExists(dir.File("sub/saved.net")));
  EXPECT_TRUE(FileExists(dir.File("report.txt")));
}

// SIGINT, SIGTERM and SIGHUP end a load or a run promptly: status 130, nothing saved, the
// temporary directory gone.
TEST_F(KovaCliFaultsTest, SignalsEndLoadsAndRunsPromptly) {
  const std::string longRun = WithLine(kNet, 6, "2000000000");
  WriteFile(dir.File("long.net"), longRun);
  // A data file that takes seconds to read.
  {
    std::ofstream big(dir.File("big.dat"));
    for (int i = 0; i < 3000000; ++i) big << "0.1 0.2 0.3\n";
  }
  const std::string bigLoad = WithLine(WithLine(kNet, 9, "big.dat"), 12, "big.dat");
  WriteFile(dir.File("big.net"), bigLoad);
  const struct {
    const char* net;
    int sig;
  } cases[] = {{"long.net", SIGINT},
               {"long.net", SIGTERM},
               {"long.net", SIGHUP},
               {"big.net", SIGTERM},
               {"big.net", SIGINT}};
  for (const auto& c : cases) {
    int elapsed = 0;
    CliResult r = RunKovaCliSignalled({"train", c.net}, dir.Path(), Env(), c.sig, 300, &elapsed);
    EXPECT_EQ(r.status, 130) << c.net << " " << c.sig << r.err;
    EXPECT_LT(elapsed, 2000) << c.net << " " << c.sig;
    EXPECT_TRUE(TmpEmpty()) << c.net << " " << c.sig;
  }
  EXPECT_EQ(ReadFile(dir.File("long.net")), longRun);
  EXPECT_EQ(ReadFile(dir.File("big.net")), bigLoad);
}

// A closed standard output does not end the run; a full one is reported after the save.
TEST_F(KovaCliFaultsTest, ClosedOrFullStandardOutputStillSaves) {
  WriteFile(dir.File("net.net"), WithLine(WithLine(kNet, 6, "3000"), 7, "100 1"));
  EXPECT_EQ(Shell("\"$K\" train net.net --seed 1 2>err.txt | head -2 >/dev/null; "
                  "exit ${PIPESTATUS[0]}"),
            0);
  EXPECT_EQ(ReadFile(dir.File("err.txt")), "");
  EXPECT_TRUE(Contains(ReadFile(dir.File("net.net")), "WEIGHTS:READ"));
  WriteFile(dir.File("net.net"), kNet);
  EXPECT_EQ(Shell("\"$K\" train net.net --seed 1 >/dev/full 2>err.txt"), 1);
  EXPECT_EQ(ReadFile(dir.File("err.txt")),
            "kova-cli: error writing standard output: No space left on device\n");
  EXPECT_TRUE(Contains(ReadFile(dir.File("net.net")), "WEIGHTS:READ"));
  EXPECT_TRUE(TmpEmpty());
}

// Rates far out of range are warned about at load; when they make the weights non-finite the
// run halts and nothing is saved.
TEST_F(KovaCliFaultsTest, NonFiniteTrainingIsNotSaved) {
  const std::string wild =
      WithLine(WithLine(kNet, 5, "0.000000 1e30 0.001000 0.500000 3.000000 0.000000"), 6, "500");
  WriteFile(dir.File("net.net"), wild);
  CliResult r = Run({"train", "net.net"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "Learn Rate Eta Invalid: Eta (between 0. and 1.): "));
  EXPECT_TRUE(Contains(r.err,
                       "Momentum Factor Invalid: Alpha (between 0. and 1.): 3.000000 is "
                       "out of range\n"));
  EXPECT_TRUE(Contains(
      r.err, "Kova Error: Network weights are no longer finite numbers - Training Halted\n"));
  EXPECT_TRUE(Contains(r.err, "the weights are not finite numbers; the network was not saved"));
  EXPECT_EQ(ReadFile(dir.File("net.net")), wild);
  EXPECT_TRUE(TmpEmpty());
}

// Header columns below 1 are refused with the message of their line.
TEST_F(KovaCliFaultsTest, HeaderColumnsBelowOneAreRefused) {
  for (const auto& [line, text] : {std::pair{10, "0"}, std::pair{13, "-1"}}) {
    WriteFile(dir.File("net.net"), WithLine(kNet, line, text));
    CliResult r = Run({"train", "net.net"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("Network Error: Input error reading NET file - ") +
                         (line == 10 ? "PatCol!\n" : "TargCol!\n"));
  }
}

// The AutoSave store outlives the run with --keep-autosave; its snapshots are listed with
// their errors and written out as network files.
TEST_F(KovaCliFaultsTest, KeptAutoSaveStoreListsAndRestoresSnapshots) {
  CliResult r = Run({"train", "net.net", "--keep-autosave", "kept"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Run({"autosave", "list", "kept"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0], "iteration rms_train rms_test");
  EXPECT_EQ(Fields(lines[1], ' ').size(), 3u);
  EXPECT_EQ(Fields(lines[1], ' ')[0], "10");
  EXPECT_EQ(Fields(lines[2], ' ')[0], "20");
  r = Run({"autosave", "restore", "kept", "10", "--out", "at10.net"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string at10 = ReadFile(dir.File("at10.net"));
  EXPECT_EQ(at10.rfind("KOVAV2.1\nfaults fixture\n", 0), 0u);
  EXPECT_TRUE(Contains(at10, "WEIGHTS:READ"));
  EXPECT_FALSE(Contains(at10, "ITERATION"));
  r = Run({"recall", "at10.net", "--input", "data.dat", "--out", "o.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  r = Run({"autosave", "restore", "kept", "15", "--out", "at15.net"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Network AutoSave Aborted: File Not Saved\n"
            "kova-cli: kept holds no snapshot of iteration 15; its 2 snapshots are iterations 10 "
            "to 20, every 10\n");
  EXPECT_FALSE(FileExists(dir.File("at15.net")));
  r = Run({"autosave", "list", "nowhere"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "AutoSave Error: AutoSave File Not Found\n");
  EXPECT_EQ(Run({"autosave", "restore", "kept", "--out", "x"}).status, 2);
  EXPECT_TRUE(TmpEmpty());
}

// On a small disk shared by the network file and the temporary stores, AutoSave every
// iteration fills it: the stores stop growing, the final save makes room by deleting them, and
// the trained network is saved. Needs a tmpfs of its own (root); skipped otherwise.
TEST_F(KovaCliFaultsTest, AFullDiskNeverCostsTheRun) {
  const std::string disk = dir.File("disk");
  std::filesystem::create_directories(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "no tmpfs of its own (needs root)";
  std::filesystem::create_directories(disk + "/tmp");
  WriteFile(disk + "/net.net", WithLine(WithLine(kNet, 6, "2000"), 8, "1 0"));
  WriteFile(disk + "/data.dat", SmallData());
  CliResult r = RunKovaCli({"train", "net.net"}, disk, {"TMPDIR=" + disk + "/tmp"});
  const std::string saved = ReadFile(disk + "/net.net");
  const bool tmpEmpty = std::filesystem::is_empty(disk + "/tmp");
  umount(disk.c_str());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.err, "AutoSave Error: Disk full - AutoSave stopped at iteration "));
  EXPECT_TRUE(Contains(r.err, "the AutoSave and history stores were removed to make room"));
  EXPECT_TRUE(Contains(r.out, "\nIteration: 2000\n"));
  EXPECT_TRUE(Contains(saved, "WEIGHTS:READ"));
  EXPECT_TRUE(tmpEmpty);
}

}  // namespace
}  // namespace kova::test
