// Program paths at entry (command-line network, kova.cfg), kova.cfg at exit, and the caption
// rule for long network paths.
#include "dialogs/AppPaths.h"
#include "dialogs/Caption.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/AppFixture.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::FileExists;
using test::ReadFile;
using test::WriteFile;

// One pixel per character: a caption of n characters is n pixels wide.
int CharCount(const std::string& text, const void*) { return int(text.size()); }

struct CaptionCase {
  const char* path;
  int windowWidth;
  const char* expected;
};

TEST(MakeCaption, ShortensLongPathsByTheirLastSeparator) {
  const CaptionCase cases[] = {
      // Wide enough: the path as given, case kept.
      {"/home/Ann/Nets/XOR.net", 1000, "Kova - /home/Ann/Nets/XOR.net"},
      // Too narrow: first character, "...", the name from its last "/".
      {"/srv/x/n.net", 10, "Kova - /.../n.net"},
      {"nets/deep/b.net", 10, "Kova - n.../b.net"},
      // Names with a drive letter keep it and split at backslashes.
      {"C:\\A\\B\\net1.net", 10, "Kova - C:\\...\\net1.net"},
      // No separator at all: the whole name follows "...".
      {"plain.net", 10, "Kova - p...plain.net"},
      // The untitled network, whatever its case, in any directory.
      {"/home/ann/.config/kova/untitled.ne_", 1000, "Kova - UNTITLED"},
      {"/X/UNTITLED.NE_", 1000, "Kova - UNTITLED"},
  };
  for (const CaptionCase& c : cases) {
    EXPECT_EQ(MakeCaption(c.windowWidth, CharCount, nullptr, "Kova - ", c.path), c.expected)
        << c.path;
  }
}

TEST(MakeCaption, ShortensOnlyWhenWiderThanEightTenthsOfTheWindow) {
  const std::string path = "/a/b/c.net";  // "Kova - /a/b/c.net" is 17 characters
  // 22 * 8 / 10 = 17 (integer): fits exactly; 21 * 8 / 10 = 16: too wide.
  EXPECT_EQ(MakeCaption(22, CharCount, nullptr, "Kova - ", path), "Kova - /a/b/c.net");
  EXPECT_EQ(MakeCaption(21, CharCount, nullptr, "Kova - ", path), "Kova - /.../c.net");
}

class SettlePaths : public test::AppFixture {
 protected:
  std::string Cwd() { return std::filesystem::current_path().string(); }
  std::string Dir(const std::string& name) {
    const std::string d = scratch_.File(name);
    std::filesystem::create_directories(d);
    return std::filesystem::canonical(d).string();
  }
  void WriteCfg(const std::string& text) {
    std::filesystem::create_directories(ConfigDir());
    WriteFile(ConfigDir() + "/kova.cfg", text);
  }
};

TEST_F(SettlePaths, NetworkArgumentChosenAndItsDirectoryCurrentWithoutReadingTheConfig) {
  const std::string nets = Dir("nets");
  WriteFile(nets + "/a.net", "KOVAV2.1\n");
  WriteCfg(Dir("elsewhere") + "\n");
  SettleAppPaths(argv0_, nets + "/a.net");
  EXPECT_EQ(Paths().CmdLineNet, nets + "/a.net");
  EXPECT_EQ(Cwd(), nets);
  EXPECT_EQ(Paths().ConfigDir, ConfigDir());
  EXPECT_EQ(Paths().HelpPath.substr(Paths().HelpPath.size() - 8), "KOVA.HLP");
}

TEST_F(SettlePaths, RelativeNetworkArgumentKeepsNamingTheSameFile) {
  const std::string nets = Dir("nets");
  WriteFile(nets + "/a.net", "KOVAV1.5\n");
  ASSERT_EQ(::chdir(scratch_.Path().c_str()), 0);
  SettleAppPaths(argv0_, "nets/a.net");
  EXPECT_EQ(Cwd(), nets);
  ASSERT_FALSE(Paths().CmdLineNet.empty());
  EXPECT_TRUE(FileExists(Paths().CmdLineNet));
  EXPECT_EQ(std::filesystem::canonical(Paths().CmdLineNet).string(), nets + "/a.net");
}

TEST_F(SettlePaths, ArgumentThatIsNoNetworkFileIsIgnoredAndTheConfigUsed) {
  const std::string docs = Dir("docs");
  WriteFile(docs + "/notes.txt", "KOV is not enough\n");
  const std::string last = Dir("last");
  WriteCfg(last + "\n");
  for (const std::string& arg : {docs + "/notes.txt", docs + "/missing.net", std::string()}) {
    ASSERT_EQ(::chdir("/"), 0);
    SettleAppPaths(argv0_, arg);
    EXPECT_TRUE(Paths().CmdLineNet.empty()) << arg;
    EXPECT_EQ(Cwd(), last) << arg;
  }
}

TEST_F(SettlePaths, ConfigLineWithoutNewlineIsUsedWhole) {
  const std::string last = Dir("with space");
  WriteCfg(last);
  SettleAppPaths(argv0_, "");
  EXPECT_EQ(Cwd(), last);
}

TEST_F(SettlePaths, MissingConfigOrDeletedDirectoryLeavesTheProgramDirectoryCurrent) {
  SettleAppPaths(argv0_, "");  // no kova.cfg yet
  const std::string programDir = std::filesystem::canonical(Paths().ProgramDir).string();
  EXPECT_EQ(Cwd(), programDir);
  const std::string gone = Dir("gone");
  std::filesystem::remove(gone);
  WriteCfg(gone + "\n");
  SettleAppPaths(argv0_, "");
  EXPECT_EQ(Cwd(), programDir);
}

TEST_F(SettlePaths, WriteConfigStoresTheCurrentDirectoryForTheNextStart) {
  SettleAppPaths(argv0_, "");
  const std::string work = Dir("work");
  ASSERT_EQ(::chdir(work.c_str()), 0);
  WriteConfig();
  EXPECT_EQ(ReadFile(ConfigDir() + "/kova.cfg"), work + "\n");
  ASSERT_EQ(::chdir("/"), 0);
  SettleAppPaths(argv0_, "");
  EXPECT_EQ(Cwd(), work);
  EXPECT_EQ(UntitledNetworkPath(), ConfigDir() + "/untitled.ne_");
}

// File dialogs start in the current network's directory, else the last working directory,
// else the home directory; never in the program's or the configuration directory.
TEST_F(SettlePaths, FileDialogsStartWhereTheUsersFilesAre) {
  const std::string nets = Dir("nets"), work = Dir("work"), home = Dir("home");
  const std::string program = Dir("program");
  Paths().ProgramDir = program;
  Paths().ConfigDir = Dir("config/kova");
  const char* savedHome = std::getenv("HOME");
  const std::string oldHome = savedHome ? savedHome : "";
  setenv("HOME", home.c_str(), 1);
  struct Case {
    const char* name;
    std::string net, cwd, expected;
  } cases[] = {
      {"the network's directory", nets + "/a.net", work, nets},
      {"a network whose directory is gone", scratch_.File("gone/a.net"), work, work},
      {"the untitled network", Paths().ConfigDir + "/untitled.ne_", work, work},
      {"no network", "", work, work},
      {"the program directory is current", "", program, home},
      {"the configuration directory is current", "", Paths().ConfigDir, home},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(::chdir(c.cwd.c_str()), 0);
    EXPECT_EQ(FileDialogStartDir(c.net), c.expected) << c.name;
  }
  setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace kova
