// kova-cli's own files under faults, against the real binary: destinations that name a file of
// the run, pictures on full disks and under kill, kept AutoSave folders that are special,
// truncated or mixed, names the reader would refuse, read-only files and interrupts.
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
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
    WriteFile(dir.File("data.dat"), SmallData());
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
  EXPECT_EQ(ReadFile(dir.File("data.dat")), SmallData());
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

// Kept AutoSave folders that Kova did not leave as one run wrote them: special files, files of
// two runs and stores cut short are refused (exit status 1, nothing written) with the file's
// name, at once; an interrupted run leaves the kept folder as it was.
TEST_F(RunFilesFaultsTest, HostileKeptAutoSaveFoldersAreRefused) {
  namespace fs = std::filesystem;
  ASSERT_EQ(Run({"train", "net.net", "--save", "a.net", "--keep-autosave", "pristine"}).status, 0);
  WriteFile(dir.File("b.net"), WithLine(kNet, 6, "30"));
  ASSERT_EQ(Run({"train", "b.net", "--keep-autosave", "other"}).status, 0);
  const std::string store = ReadFile(dir.File("pristine/autosave.store"));
  const struct {
    const char* what;
    std::function<void(const std::string&)> spoil;
    const char* message;
  } cases[] = {
      {"store is /dev/zero",
       [](const std::string& k) {
         fs::remove(k + "/autosave.store");
         fs::create_symlink("/dev/zero", k + "/autosave.store");
       },
       "autosave.store is not a regular file"},
      {"history is a FIFO",
       [](const std::string& k) {
         fs::remove(k + "/history.store");
         mkfifo((k + "/history.store").c_str(), 0600);
       },
       "history.store is not a regular file"},
      {"figures are /dev/zero",
       [](const std::string& k) {
         fs::remove(k + "/autosave.figures");
         fs::create_symlink("/dev/zero", k + "/autosave.figures");
       },
       "autosave.figures is not a regular file"},
      {"stamp is /dev/urandom",
       [](const std::string& k) {
         fs::remove(k + "/autosave.stamp");
         fs::create_symlink("/dev/urandom", k + "/autosave.stamp");
       },
       "autosave.stamp is not a regular file"},
      {"history of another run",
       [this](const std::string& k) {
         fs::copy_file(dir.File("other/history.store"), k + "/history.store",
                       fs::copy_options::overwrite_existing);
       },
       "are not those of one run (history.store differs"},
      {"figures of another run",
       [this](const std::string& k) {
         fs::copy_file(dir.File("other/autosave.figures"), k + "/autosave.figures",
                       fs::copy_options::overwrite_existing);
       },
       "are not those of one run (autosave.figures differs"},
      {"store cut short",
       [&store](const std::string& k) {
         WriteFile(k + "/autosave.store", store.substr(0, store.size() - 9));
       },
       "are not those of one run (autosave.store differs"},
      {"store cut short, no stamp",
       [&store](const std::string& k) {
         WriteFile(k + "/autosave.store", store.substr(0, store.size() - 9));
         fs::remove(k + "/autosave.stamp");
       },
       "AutoSave Error: The AutoSave snapshot of iteration 20 is not complete"},
  };
  for (const auto& c : cases) {
    const std::string kept = dir.File("kept");
    fs::remove_all(kept);
    fs::copy(dir.File("pristine"), kept);
    c.spoil(kept);
    const std::vector<std::vector<std::string>> commands = {
        {"autosave", "restore", "kept", "20", "--out", "r.net"},
        {"autosave", "best", "kept", "--out", "r.net"},
        {"autosave", "list", "kept"}};
    for (const auto& args : commands) {
      int elapsed = 0;
      const CliResult r = RunKovaCliSignalled(args, dir.Path(), Env(), 0, 0, &elapsed);
      // Without a stamp only the snapshot cut short is refused (best may choose another).
      if (args[1] != "restore" && Contains(c.what, "no stamp")) continue;
      EXPECT_EQ(r.status, 1) << c.what << " " << args[1] << r.err;
      EXPECT_TRUE(Contains(r.err, c.message)) << c.what << " " << args[1] << ": " << r.err;
      EXPECT_LT(elapsed, 10000) << c.what;
      EXPECT_FALSE(FileExists(dir.File("r.net"))) << c.what << " " << args[1];
    }
  }
  // The pristine folder is sound; a run ended before its first snapshot leaves it as it was.
  EXPECT_EQ(Run({"autosave", "best", "pristine", "--out", "r.net"}).status, 0);
  WriteFile(dir.File("long.net"), WithLine(WithLine(kNet, 6, "2000000000"), 8, "2000000000 0"));
  const std::string figures = ReadFile(dir.File("pristine/autosave.figures"));
  const CliResult r = RunKovaCliSignalled({"train", "long.net", "--keep-autosave", "pristine"},
                                          dir.Path(), Env(), SIGTERM, 500);
  EXPECT_EQ(r.status, 130) << r.err;
  EXPECT_TRUE(Contains(r.err, "the run made no AutoSave snapshot")) << r.err;
  EXPECT_EQ(ReadFile(dir.File("pristine/autosave.store")), store);
  EXPECT_EQ(ReadFile(dir.File("pristine/autosave.figures")), figures);
  EXPECT_EQ(Run({"autosave", "restore", "pristine", "20", "--out", "r2.net"}).status, 0);
  EXPECT_TRUE(TmpEmpty());
}

// A data-file name longer than a header line holds is refused where the network is read, and a
// read-only network file is not replaced: the save fails with the reason, the file stays.
TEST_F(RunFilesFaultsTest, UnreadableNamesAndReadOnlyFilesAreRefused) {
  // 254 characters run into the column's line: the reader takes them and nothing is written.
  const std::string name254 = std::string(246, 'd') + "data.dat";
  WriteFile(dir.File("long.net"),
            WithLine(WithLine(kNet, 9, name254 + "1"), 10, "1 1\ndata.dat\n3\n2 2\nX"));
  CliResult r = Run({"train", "long.net", "--save", "out.net"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Network Error: Input error reading NET file - PatName!\n");
  EXPECT_FALSE(FileExists(dir.File("out.net")));

  // new refuses a data-file name the network file could not hold, with the field's message.
  const std::string longName = std::string(250, 'n') + ".dat";
  WriteFile(dir.File(longName), SmallData());
  r = Run({"new", "new.net", "--layers", "2,3,1", "--data", longName});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "Input node data file not found: " + longName)) << r.err;
  EXPECT_FALSE(FileExists(dir.File("new.net")));
  EXPECT_EQ(Run({"new", "new.net", "--layers", "2,3,1", "--data", "data.dat"}).status, 0);

  // Refused before the run for a user the mode stops; root, whom it does not stop, is refused
  // by the save itself (the trained network then goes to a recovery file).
  ::chmod(dir.File("net.net").c_str(), 0444);
  r = Run({"train", "net.net", "--seed", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "(Permission denied)")) << r.err;
  if (::geteuid() == 0) {
    EXPECT_TRUE(Contains(r.err,
                         "File Save Error - FILE NOT SAVED!: Cannot Write to Network File "
                         "(Permission denied)\n"))
        << r.err;
  }
  EXPECT_EQ(ReadFile(dir.File("net.net")), kNet);
  r = Run({"train", "net.net", "--seed", "1", "--save", "copy.net"});
  EXPECT_EQ(r.status, 0) << r.err;
}

// An interrupt during a load, or while a destination FIFO waits for a reader, ends every command
// promptly with exit status 130 and writes nothing.
TEST_F(RunFilesFaultsTest, InterruptsEndWithStatus130) {
  ASSERT_EQ(Run({"train", "net.net", "--save", "ok.net"}).status, 0);
  {
    // A data file that takes seconds to read.
    std::FILE* big = std::fopen(dir.File("big.dat").c_str(), "w");
    for (int i = 0; i < 3000000; ++i) std::fputs("0.1 0.2 0.3\n", big);
    std::fclose(big);
  }
  WriteFile(dir.File("big.net"), WithLine(WithLine(kNet, 9, "big.dat"), 12, "big.dat"));
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(dir.File("fifo.txt").c_str(), 0600), 0);
  const struct {
    std::vector<std::string> args;
    int afterMs;
  } cases[] = {
      {{"graph", "rms", "big.net", "--out", "g.txt"}, 300},
      {{"report", "statistics", "big.net", "--out", "r.txt"}, 300},
      {{"report", "outputs", "ok.net", "--input", "big.dat", "--out", "r.txt"}, 300},
      {{"graph", "outputs", "ok.net", "--input", "big.dat", "--out", "g.txt"}, 300},
      {{"report", "statistics", "ok.net", "--out", "fifo"}, 1000},
      {{"graph", "rms", "ok.net", "--out", "fifo.txt"}, 1000},
      {{"export", "ok.net", "--lang", "c", "--out", "fifo"}, 1000},
      {{"recall", "ok.net", "--input", "data.dat", "--out", "fifo"}, 1000},
  };
  for (int sig : {SIGTERM, SIGINT}) {
    for (const auto& c : cases) {
      int elapsed = 0;
      const CliResult r = RunKovaCliSignalled(c.args, dir.Path(), Env(), sig, c.afterMs, &elapsed);
      EXPECT_EQ(r.status, 130) << c.args[0] << " " << c.args[1] << " " << c.args.back() << "\n"
                               << r.err;
      EXPECT_LT(elapsed, c.afterMs + 3000) << c.args[1];
    }
  }
  EXPECT_FALSE(FileExists(dir.File("g.txt")));
  EXPECT_FALSE(FileExists(dir.File("r.txt")));
  EXPECT_TRUE(TmpEmpty());
}

// graph's destinations: an empty --input is a usage error, text goes to standard output with
// --format txt and --out - (what graph says of it then to standard error).
TEST_F(RunFilesFaultsTest, GraphTextToStandardOutput) {
  CliResult r = Run({"graph", "rms", "net.net", "--input", "", "--out", "g.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Contains(r.err, "--input needs a file name")) << r.err;
  EXPECT_FALSE(FileExists(dir.File("g.txt")));
  // Seeded, so that standard error holds the one line.
  r = Run({"graph", "rms", "net.net", "--seed", "1", "--format", "txt", "--out", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("graph: 1 of 1\nkind: 0\n", 0), 0u) << r.out;
  EXPECT_EQ(r.err, "Wrote /dev/stdout: 1 graph of kind 0 (rms) of net.net\n");
  ASSERT_EQ(Run({"graph", "rms", "net.net", "--seed", "1", "--out", "g.txt"}).status, 0);
  EXPECT_EQ(r.out, ReadFile(dir.File("g.txt")));
  r = Run({"graph", "rms", "net.net", "--seed", "1", "--format", "txt", "--out", "/dev/stdout"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, ReadFile(dir.File("g.txt")));
  // A text graph in a file of another ending.
  r = Run({"graph", "rms", "net.net", "--seed", "1", "--format", "txt", "--out", "g.dat"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(dir.File("g.dat")), ReadFile(dir.File("g.txt")));
  EXPECT_EQ(Run({"graph", "rms", "net.net", "--format", "png", "--out", "g.txt"}).status, 2);
}

#ifdef KOVA_CLI_PICTURES
// A picture file as a whole: a PNG ends with its IEND chunk, a BMP is as long as its header
// says, a PDF ends with its end-of-file marker, an SVG with its closing tag.
bool WholePicture(const std::string& ext, const std::string& bytes) {
  if (ext == ".png") return bytes.size() > 12 && bytes.compare(bytes.size() - 8, 4, "IEND") == 0;
  if (ext == ".bmp") {
    if (bytes.size() < 6 || bytes.compare(0, 2, "BM") != 0) return false;
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i) size |= uint32_t(uint8_t(bytes[size_t(2 + i)])) << (8 * i);
    return size == bytes.size();
  }
  if (ext == ".svg") {
    const size_t end = bytes.rfind("</svg>");
    return end != std::string::npos && bytes.size() - end <= 8;
  }
  const size_t end = bytes.rfind("%%EOF");
  return end != std::string::npos && bytes.size() - end <= 7;
}

// On a full disk a picture (and a text graph) fails with the system's reason and leaves the old
// file whole, no half-written file beside it. Needs a tmpfs of its own (root); skipped otherwise.
TEST_F(RunFilesFaultsTest, PicturesOnAFullDiskLeaveTheOldFile) {
  const std::string disk = dir.File("disk");
  std::filesystem::create_directories(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=512k") != 0)
    GTEST_SKIP() << "no tmpfs of its own (needs root)";
  for (const char* ext : {".png", ".bmp", ".pdf", ".svg", ".txt"})
    WriteFile(disk + "/g" + ext, "old\n");
  {
    // Fills the disk to its last byte.
    std::FILE* filler = std::fopen((disk + "/filler").c_str(), "wb");
    const std::string block(4096, 'x');
    while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    while (filler && std::fputc('x', filler) != EOF && std::fflush(filler) == 0) {
    }
    if (filler) std::fclose(filler);
  }
  std::vector<CliResult> results;
  for (const char* ext : {".png", ".bmp", ".pdf", ".svg", ".txt"})
    results.push_back(Run({"graph", "rms", "net.net", "--out", disk + "/g" + ext}));
  std::vector<std::string> kept;
  for (const char* ext : {".png", ".bmp", ".pdf", ".svg", ".txt"})
    kept.push_back(ReadFile(disk + "/g" + ext));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(disk)) files += entry.exists();
  umount(disk.c_str());
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].status, 1) << i << results[i].err;
    EXPECT_TRUE(Contains(results[i].err, "(No space left on device)")) << results[i].err;
    EXPECT_EQ(kept[i], "old\n") << i;
  }
  EXPECT_EQ(files, 6);  // the five pictures and the filler
  EXPECT_TRUE(TmpEmpty());
}

// kill -9 at any moment of a picture's write leaves the old picture or the new one, each whole.
TEST_F(RunFilesFaultsTest, AKilledPictureWriteLeavesAWholePicture) {
  for (const std::string ext : {".png", ".bmp", ".pdf", ".svg"}) {
    const std::string path = dir.File("k" + ext);
    const std::vector<std::string> args = {"graph",     "rms",   "net.net", "--size",
                                           "2400x1800", "--out", path};
    int full = 0;
    ASSERT_EQ(RunKovaCliSignalled(args, dir.Path(), Env(), 0, 0, &full).status, 0);
    ASSERT_TRUE(WholePicture(ext, ReadFile(path))) << ext;
    for (int i = 0; i < 16; ++i) {
      const CliResult r = RunKovaCliSignalled(args, dir.Path(), Env(), SIGKILL, full * i / 12);
      EXPECT_TRUE(WholePicture(ext, ReadFile(path)))
          << ext << " killed after " << full * i / 12 << " ms of " << full << ", status "
          << r.status;
    }
  }
}

// A picture onto a FIFO without a reader ends promptly on SIGTERM and SIGINT, exit status 130.
TEST_F(RunFilesFaultsTest, APictureOntoAFifoWithoutReaderEndsOnAnInterrupt) {
  ASSERT_EQ(mkfifo(dir.File("fifo.png").c_str(), 0600), 0);
  for (int sig : {SIGTERM, SIGINT}) {
    int elapsed = 0;
    const CliResult r = RunKovaCliSignalled({"graph", "rms", "net.net", "--out", "fifo.png"},
                                            dir.Path(), Env(), sig, 1500, &elapsed);
    EXPECT_EQ(r.status, 130) << r.err;
    EXPECT_LT(elapsed, 5000);
  }
  EXPECT_TRUE(TmpEmpty());
}
#endif

}  // namespace
}  // namespace kova::test
