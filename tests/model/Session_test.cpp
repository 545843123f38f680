// The session steps both front ends call: the start-up check of a network file, the setup reads,
// the saves and the recall setup's checks, each with the message a user sees.
#include "model/Session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/NetFile.h"
#include "model/Paths.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::FileExists;
using test::ReadFile;
using test::WriteFile;

// The beginning of the file that a setup read creates when none exists; its third line is the
// layer count. The save test appends the remaining lines to it to get a complete network.
constexpr char kTemplateStart[] = "KOVAV2.1\nNO NAME\n3\n2 2 1 0 0\n";

// Every step may change the current directory; each test gets the one it started with back.
class SessionTest : public testing::Test {
 protected:
  // Runs before the members are destroyed, so the process has already left the scratch directory
  // when dir_ goes away.
  void TearDown() override { std::filesystem::current_path(start_); }
  std::string Canonical(const std::string& path) {
    // Resolves links so that paths can be compared with current_path() even if the scratch
    // directory is reached through one. The weak form also accepts a path whose last parts do not
    // exist.
    return std::filesystem::weakly_canonical(path).string();
  }

  test::ScratchDir dir_;
  NetRecord net_;

 private:
  // Initialised when the fixture is built, before the test body can change the directory.
  std::filesystem::path start_ = std::filesystem::current_path();
};

// One table for the desktop program and kova-cli: the file, then what the user is told (text
// and caption) or the version and trained flag of an accepted file.
TEST_F(SessionTest, ProbeGivesOneMessagePerInput) {
  // A directory with a network's name exists, so it must be reported as not valid rather than as
  // not found.
  std::filesystem::create_directories(dir_.File("folder.net"));
  struct Case {
    const char* name;
    // An empty string is different from nullopt: it creates an empty file, which gets the other
    // message.
    std::optional<std::string> content;  // nullopt: no such file
    const char* text;                    // the message, "" for none
    bool accepted;
    int32_t version;
    bool trained;
  };
  const char* kNotValid = "Not a valid Kova Network Definition File!";
  // Versions are grouped: "KOVAV1" and "KOVAV1.0" both give kVersion10, and 2.0 and 2.1 both give
  // kVersion2x. The last row is the one case that is refused without a message: Untitled.NE_ holds
  // a valid header, yet it is neither accepted nor reported.
  const Case cases[] = {
      {"missing.net", std::nullopt, "File Not Found!", false, 0, false},
      {"folder.net", std::nullopt, kNotValid, false, 0, false},
      {"empty.net", "", kNotValid, false, 0, false},
      {"text.txt", "hello\nWEIGHTS:READ\n", kNotValid, false, 0, false},
      {"v3.net", "KOVAV3\n", kNotValid, false, 0, false},
      {"lower.net", "kovav2.1\n", kNotValid, false, 0, false},
      {"v10.net", "KOVAV1.0\nx\n", "", true, kVersion10, false},
      {"v1.net", "KOVAV1\n", "", true, kVersion10, false},
      {"v15.net", "KOVAV1.5\n", "", true, kVersion15, false},
      {"v20.net", "KOVAV2.0\nWEIGHTS:RANDOM\n", "", true, kVersion2x, false},
      {"v21.net", "KOVAV2.1\nx\nWEIGHTS:READ\n1 2\n", "", true, kVersion2x, true},
      // "WEIGHTS:READ" on the first line does not make a network trained.
      {"first.net", "KOVAV2.1 WEIGHTS:READ\n", "", true, kVersion2x, false},
      {"Untitled.NE_", "KOVAV2.1\nWEIGHTS:READ\n", "", false, 0, false},
  };
  for (const Case& c : cases) {
    const std::string path = dir_.File(c.name);
    if (c.content) WriteFile(path, *c.content);
    const NetworkProbe probe = ProbeNetworkFile(path);
    EXPECT_EQ(probe.accepted, c.accepted) << c.name;
    if (*c.text) {
      ASSERT_TRUE(probe.message) << c.name;
      // The caption of a probe message is the path that was probed.
      EXPECT_EQ(*probe.message, (SessionMessage{c.text, path})) << c.name;
    } else {
      EXPECT_FALSE(probe.message) << c.name;
    }
    // Version and trained flag are compared only for accepted files.
    if (!c.accepted) continue;
    EXPECT_EQ(probe.version, c.version) << c.name;
    EXPECT_EQ(probe.trained, c.trained) << c.name;
  }
  EXPECT_EQ(RecallRefusal(false),
            (SessionMessage{"Untrained Networks Cannot be used for Recall!", "Selection Error"}));
  EXPECT_FALSE(RecallRefusal(true));
}

TEST_F(SessionTest, AcceptedFileIsTakenWithAnAbsolutePathAndItsDirectory) {
  std::filesystem::create_directories(dir_.File("sub"));
  WriteFile(dir_.File("sub/a.net"), "KOVAV1.5\n");
  std::filesystem::current_path(dir_.Path());
  // The probe makes the path absolute and also enters the file's directory. Were the path kept
  // relative, "sub/a.net" would mean sub/sub/a.net after that change.
  const NetworkProbe probe = ProbeNetworkFile("sub/a.net");
  ASSERT_TRUE(probe.accepted);
  EXPECT_EQ(Canonical(probe.path), Canonical(dir_.File("sub/a.net")));
  EXPECT_EQ(probe.path.front(), '/');
  EXPECT_EQ(std::filesystem::current_path(), Canonical(dir_.File("sub")));

  net_.FileName = "before";
  // A default probe is not accepted, so taking it must leave the record alone.
  TakeProbe(NetworkProbe{}, net_);  // a refused file changes nothing
  EXPECT_EQ(net_.FileName, "before");
  TakeProbe(probe, net_);
  EXPECT_EQ(net_.FileName, probe.path);
  EXPECT_EQ(net_.Version, kVersion15);
}

TEST_F(SessionTest, SetupReadsCreateTheTemplateDropPendingEditsAndReportUnderNetworkError) {
  net_.FileName = dir_.File("new.net");
  WriteFile(PendingConnectionPath(1), "pending");
  // The result is an optional message, so false means that the read succeeded. The file did not
  // exist before this call; the read writes the template and then loads it.
  EXPECT_FALSE(ReadNetworkForSetup(net_));
  EXPECT_EQ(ReadFile(net_.FileName).rfind(kTemplateStart, 0), 0u);
  EXPECT_EQ(net_.nLayers, 3);
  EXPECT_FALSE(FileExists(PendingConnectionPath(1)));

  // The setup read removed the pending file, so it is put back to show that a recall read leaves
  // it in place.
  WriteFile(PendingConnectionPath(1), "pending");
  EXPECT_FALSE(ReadNetworkForRecall(net_));
  EXPECT_TRUE(FileExists(PendingConnectionPath(1))) << "recall keeps the editor's files";
  // Recall kept this file, so the test has to delete it itself.
  std::remove(PendingConnectionPath(1).c_str());

  // The third line asks for 11 layers, which is over the limit; both reads must return the same
  // message.
  WriteFile(net_.FileName, "KOVAV2.1\nx\n11\n");
  const SessionMessage tooMany{"Error - Too many layers requested, adjust Layer Count!",
                               "Network Error"};
  EXPECT_EQ(ReadNetworkForSetup(net_), tooMany);
  EXPECT_EQ(ReadNetworkForRecall(net_), tooMany);
}

TEST_F(SessionTest, SavesFollowTheNewNameAndReportFailures) {
  net_.FileName = dir_.File("old.net");
  WriteFile(net_.FileName, std::string(kTemplateStart) +
                               "0.0 0.01 0.001 0.3 0.8\n10000\n100 5\n500 0\nin.dat\n1\n1 1\n"
                               "in.dat\n3\n0 0\nWEIGHTS:RANDOM\nCONNECTIONS:FULL\n"
                               "TESTPATTERNS:COMPUTE\nNORMALIZE:NONE\n");
  ASSERT_FALSE(ReadNetworkForSetup(net_));
  std::filesystem::create_directories(dir_.File("to"));
  SessionMessage message;
  // A successful save moves the record to the new name and makes the new file's directory current.
  ASSERT_EQ(SaveNetworkSetup(net_, dir_.File("to/new.net"), &message), SetupSave::kSaved);
  EXPECT_EQ(net_.FileName, dir_.File("to/new.net"));
  EXPECT_EQ(std::filesystem::current_path(), Canonical(dir_.File("to")));
  // The data file name stays as it was read, although the network now lives in another directory.
  EXPECT_EQ(net_.TrainFiles.PatName, "in.dat");

  // The old file is gone: nothing is written and the record keeps its name.
  std::remove(net_.FileName.c_str());
  // The save needs the network file under its old name as a source, so it stops before creating
  // other.net.
  EXPECT_EQ(SaveNetworkSetup(net_, dir_.File("other.net"), &message), SetupSave::kNotWritten);
  EXPECT_EQ(message,
            (SessionMessage{"Error opening old network file - save aborted", "Network Error"}));
  EXPECT_EQ(net_.FileName, dir_.File("to/new.net"));
  EXPECT_FALSE(FileExists(dir_.File("other.net")));

  // A record without run-time storage cannot be written: the record keeps its name and the
  // current directory stays.
  const auto before = std::filesystem::current_path();
  // The text in parentheses is the system's wording for EINVAL.
  EXPECT_EQ(SaveNetworkFileAs(net_, dir_.File("trained.net")),
            (SessionMessage{"Cannot Write to Network File (Invalid argument)",
                            "File Save Error - FILE NOT SAVED!"}));
  EXPECT_EQ(net_.FileName, dir_.File("to/new.net"));
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_FALSE(FileExists(dir_.File("trained.net")));
}

// The recall setup's checks: every failing one, in order, under "Recall Data Error".
TEST_F(SessionTest, RecallChecksReportEveryProblemInOrder) {
  // Only data.dat is created; gone.dat stays missing so that the file checks fail on it.
  const std::string data = dir_.File("data.dat"), gone = dir_.File("gone.dat");
  WriteFile(data, "1 2 3\n");
  const std::string kInCol = "Invalid start column specified for inputs";
  const std::string kInFile = "Input node data file not found: " + gone;
  const std::string kTargFile = "Target node data file not found: " + gone;
  const std::string kTargCol = "Invalid start column specified for targets";
  struct Case {
    const char* label;
    std::string input, targets;
    // The columns as entered, input first and then target. The stored target column below is the
    // fallback when 0 is entered: with 4 stored the result is 4, and with 0 stored the check
    // fails.
    RecallEntry entry;
    int32_t storedTargCol;
    std::vector<std::string> texts;
    // The record's fields after the check. A valid entered column is stored even if other checks
    // fail: in "everything wrong" the target column becomes 5, while the refused input column 0
    // leaves the old 7.
    int32_t recTargets, patCol, targCol;
  };
  const Case cases[] = {
      {"inputs only", data, "", {2, 0}, 0, {}, 0, 2, 0},
      {"targets taken", data, data, {1, 3}, 0, {}, 1, 1, 3},
      {"stored target column kept", data, data, {1, 0}, 4, {}, 1, 1, 4},
      {"no target column at all", data, data, {1, 0}, 0, {kTargCol}, 0, 1, 0},
      {"no target file ignores its column", data, "", {1, 0}, 0, {}, 0, 1, 0},
      {"everything wrong", gone, gone, {0, 5}, 0, {kInCol, kInFile, kTargFile}, 0, 7, 5},
      {"bad column and no targets column", data, data, {-1, 0}, 0, {kInCol, kTargCol}, 0, 7, 0},
  };
  for (const Case& c : cases) {
    NetRecord net;
    // Targets start switched on and the input column starts at 7, a value no row enters, so the
    // rows can tell a field that was changed from one that was left alone.
    net.RecTargets = 1;
    net.RecallFiles.PatName = c.input;
    net.RecallFiles.TargName = c.targets;
    net.RecallFiles.PatCol = 7;
    net.RecallFiles.TargCol = c.storedTargCol;
    // Comparing whole vectors also checks the order and that there are no extra messages.
    std::vector<SessionMessage> expected;
    for (const std::string& text : c.texts) expected.push_back({text, "Recall Data Error"});
    // This call updates the record, so it has to come before the field checks below.
    EXPECT_EQ(CheckRecallFiles(net, c.entry), expected) << c.label;
    EXPECT_EQ(net.RecTargets, c.recTargets) << c.label;
    EXPECT_EQ(net.RecallFiles.PatCol, c.patCol) << c.label;
    EXPECT_EQ(net.RecallFiles.TargCol, c.targCol) << c.label;
  }
}

}  // namespace
}  // namespace kova
