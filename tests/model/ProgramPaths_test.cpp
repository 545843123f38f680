// Program paths at entry (command-line network, kova.cfg), kova.cfg at exit, and where file
// dialogs start.
#include "model/ProgramPaths.h"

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

// The application-shell tests' fixture (the configuration directory in a scratch directory; the
// working directory, the environment and the program's paths restored afterwards), with a few
// helpers of its own.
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
  SettleProgramPaths(argv0_, nets + "/a.net");
  EXPECT_EQ(ThisProgram().CmdLineNet, nets + "/a.net");
  EXPECT_EQ(Cwd(), nets);
  EXPECT_EQ(ThisProgram().ConfigDir, ConfigDir());
  EXPECT_EQ(ThisProgram().HelpPath.substr(ThisProgram().HelpPath.size() - 8), "KOVA.HLP");
}

TEST_F(SettlePaths, RelativeNetworkArgumentKeepsNamingTheSameFile) {
  const std::string nets = Dir("nets");
  WriteFile(nets + "/a.net", "KOVAV1.5\n");
  ASSERT_EQ(::chdir(scratch_.Path().c_str()), 0);
  SettleProgramPaths(argv0_, "nets/a.net");
  EXPECT_EQ(Cwd(), nets);
  ASSERT_FALSE(ThisProgram().CmdLineNet.empty());
  EXPECT_TRUE(FileExists(ThisProgram().CmdLineNet));
  EXPECT_EQ(std::filesystem::canonical(ThisProgram().CmdLineNet).string(), nets + "/a.net");
}

TEST_F(SettlePaths, ArgumentThatIsNoNetworkFileIsIgnoredAndTheConfigUsed) {
  const std::string docs = Dir("docs");
  WriteFile(docs + "/notes.txt", "KOV is not enough\n");
  const std::string last = Dir("last");
  WriteCfg(last + "\n");
  for (const std::string& arg : {docs + "/notes.txt", docs + "/missing.net", std::string()}) {
    ASSERT_EQ(::chdir("/"), 0);
    SettleProgramPaths(argv0_, arg);
    EXPECT_TRUE(ThisProgram().CmdLineNet.empty()) << arg;
    EXPECT_EQ(Cwd(), last) << arg;
  }
}

TEST_F(SettlePaths, ConfigLineWithoutNewlineIsUsedWhole) {
  const std::string last = Dir("with space");
  WriteCfg(last);
  SettleProgramPaths(argv0_, "");
  EXPECT_EQ(Cwd(), last);
}

TEST_F(SettlePaths, MissingConfigOrDeletedDirectoryLeavesTheProgramDirectoryCurrent) {
  SettleProgramPaths(argv0_, "");  // no kova.cfg yet
  const std::string programDir = std::filesystem::canonical(ThisProgram().ProgramDir).string();
  EXPECT_EQ(Cwd(), programDir);
  const std::string gone = Dir("gone");
  std::filesystem::remove(gone);
  WriteCfg(gone + "\n");
  SettleProgramPaths(argv0_, "");
  EXPECT_EQ(Cwd(), programDir);
}

TEST_F(SettlePaths, WriteConfigStoresTheCurrentDirectoryForTheNextStart) {
  SettleProgramPaths(argv0_, "");
  const std::string work = Dir("work");
  ASSERT_EQ(::chdir(work.c_str()), 0);
  WriteConfig();
  EXPECT_EQ(ReadFile(ConfigDir() + "/kova.cfg"), work + "\n");
  ASSERT_EQ(::chdir("/"), 0);
  SettleProgramPaths(argv0_, "");
  EXPECT_EQ(Cwd(), work);
  EXPECT_EQ(UntitledNetworkPath(), ConfigDir() + "/untitled.ne_");
}

// kova.cfg keeps its first line as an older reader takes it; the recent networks and the
// folders of each kind follow it, and come back at the next start, with or without a
// network argument.
TEST_F(SettlePaths, RecentNetworksAndKindFoldersFollowTheFirstLine) {
  SettleProgramPaths(argv0_, "");
  const std::string work = Dir("work"), data = Dir("data"), pics = Dir("pics");
  ASSERT_EQ(::chdir(work.c_str()), 0);
  for (int i = 1; i <= 10; ++i) NoteRecentNetwork(work + "/n" + std::to_string(i) + ".net");
  NoteRecentNetwork("n4.net");  // relative: made absolute, moved to the front
  NoteRecentNetwork(UntitledNetworkPath());
  NoteKindFolder(FileKind::Data, data + "/iris.dat");
  NoteKindFolder(FileKind::Picture, pics + "/g.png");
  WriteConfig();
  std::string expected = work + "\nrecent " + work + "/n4.net\n";
  for (int i : {10, 9, 8, 7, 6, 5, 3})
    expected += "recent " + work + "/n" + std::to_string(i) + ".net\n";
  expected += "folder data " + data + "\nfolder pictures " + pics + "\n";
  EXPECT_EQ(ReadFile(ConfigDir() + "/kova.cfg"), expected);

  ThisProgram().RecentNetworks.clear();
  ASSERT_EQ(::chdir("/"), 0);
  SettleProgramPaths(argv0_, "");
  EXPECT_EQ(Cwd(), work);
  ASSERT_EQ(ThisProgram().RecentNetworks.size(), 8u);
  EXPECT_EQ(ThisProgram().RecentNetworks.front(), work + "/n4.net");
  EXPECT_EQ(KindFolder(FileKind::Data), data);
  EXPECT_EQ(KindFolder(FileKind::Picture), pics);
  EXPECT_EQ(KindFolder(FileKind::Network), "");
  std::filesystem::remove(pics);
  EXPECT_EQ(KindFolder(FileKind::Picture), "") << "a folder that is gone is not offered";

  // With a network argument the first line is not applied; the lists are still read.
  WriteFile(data + "/a.net", "KOVAV2.1\n");
  SettleProgramPaths(argv0_, data + "/a.net");
  EXPECT_EQ(Cwd(), data);
  EXPECT_EQ(ThisProgram().RecentNetworks.size(), 8u);
}

TEST_F(SettlePaths, ConfigListLinesOfOtherFormsAreSkipped) {
  const std::string last = Dir("last");
  WriteCfg(last + "\nrecent \nfolder music /x\nsomething else\nfolder reports " + last + "\n");
  SettleProgramPaths(argv0_, "");
  EXPECT_EQ(Cwd(), last);
  EXPECT_TRUE(ThisProgram().RecentNetworks.empty());
  EXPECT_EQ(KindFolder(FileKind::Report), last);
}

// File dialogs start in the current network's directory, else the last working directory,
// else the home directory; never in the program's or the configuration directory.
TEST_F(SettlePaths, FileDialogsStartWhereTheUsersFilesAre) {
  const std::string nets = Dir("nets"), work = Dir("work"), home = Dir("home");
  const std::string program = Dir("program");
  ThisProgram().ProgramDir = program;
  ThisProgram().ConfigDir = Dir("config/kova");
  const char* savedHome = std::getenv("HOME");
  const std::string oldHome = savedHome ? savedHome : "";
  setenv("HOME", home.c_str(), 1);
  struct Case {
    const char* name;
    std::string net, cwd, expected;
  } cases[] = {
      {"the network's directory", nets + "/a.net", work, nets},
      {"a network whose directory is gone", scratch_.File("gone/a.net"), work, work},
      {"the untitled network", ThisProgram().ConfigDir + "/untitled.ne_", work, work},
      {"no network", "", work, work},
      {"the program directory is current", "", program, home},
      {"the configuration directory is current", "", ThisProgram().ConfigDir, home},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(::chdir(c.cwd.c_str()), 0);
    EXPECT_EQ(FileDialogStartDir(c.net), c.expected) << c.name;
  }
  setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace kova
