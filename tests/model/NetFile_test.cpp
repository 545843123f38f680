// The network file: header reader (messages, versions, malformed lines), the template, the
// full writer (exact text, failures, safe replacement) and the save-as merger.
#include "model/NetFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/Storage.h"
#include "model/CFormat.h"
#include "model/Normalise.h"
#include "model/Paths.h"
#include "model/Scan.h"
#include "support/TestNet.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::FileExists;
using test::FileSizeLimit;
using test::ReadFile;
using test::WriteFile;

// A valid version 2.1 network file; Lines() replaces lines by number (from 1).
const std::vector<std::string> kBaseLines = {
    "KOVAV2.1",
    "Test Net",
    "3",
    "2 3 1 0 2 ",
    "0.500000 0.100000 0.010000 0.900000 0.700000 0.050000",
    "2000",
    "200 10",
    "100 4",
    "in.dat",
    "2",
    "1 0",
    "targ.dat",
    "3",
    "3 4",
    "WEIGHTS:RANDOM",
    "CONNECTIONS:FULL",
    "TESTPATTERNS:COMPUTE",
    "NORMALIZE:NONE"};

std::string Lines(const std::map<int, std::string>& changes = {}, const char* eol = "\n") {
  std::string text;
  for (size_t i = 0; i < kBaseLines.size(); ++i) {
    auto it = changes.find(int(i) + 1);
    text += (it == changes.end() ? kBaseLines[i] : it->second) + eol;
  }
  return text;
}

// The record and message are passed in rather than reset, so a test that calls this twice with the
// same record also checks that the second read overwrites what the first one left. The stream is
// closed here, so callers that need to read on past the header call ReadHeader themselves.
int ReadText(const std::string& text, NetRecord& net, std::string& msg) {
  std::FILE* f = test::StringStream(text);
  const int ok = ReadHeader(net, f, msg);
  std::fclose(f);
  return ok;
}

// Restores the current directory that a path-form reader changes.
class CwdGuard {
 public:
  // The directory is taken at construction, so the guard must be created before the first
  // path-form read. The tests declare it ahead of the ScratchDir. Locals are destroyed in reverse
  // order, so this directory is restored after the scratch directory's destructor has run.
  CwdGuard() : cwd_(std::filesystem::current_path()) {}
  ~CwdGuard() { std::filesystem::current_path(cwd_); }

 private:
  std::filesystem::path cwd_;
};

TEST(NetFileHeader, EveryMalformedHeaderGivesItsMessage) {
  const std::pair<const char*, const char*> cases[] = {
      {"Empty.net", "ERROR - Unable to access network file!"},
      {"NotNetworkFile.net", "Invalid Input file - Not a KOVA Network File!"},
      {"BinaryGarbage.net", "Invalid Input file - Not a KOVA Network File!"},
      {"MissingLayerCount.net", "Input error reading NET file - nLayers!"},
      {"HugeLayerCount.net", "Input error reading NET file - nLayers!"},
      {"LongNameLine.net", "Input error reading NET file - nLayers!"},
      {"TooManyLayers.net", "Error - Too many layers requested, adjust Layer Count!"},
      {"TooFewLayers.net", "Error - Too few layers requested, adjust Layer Count!"},
      {"NegativeLayerCount.net", "Error - Too few layers requested, adjust Layer Count!"},
      {"ZeroNodeCount.net", "Input error reading NET file - nUnits!"},
      {"NegativeNodeCount.net", "Input error reading NET file - nUnits!"},
      {"HugeNodeCount.net", "Input error reading NET file - nUnits!"},
      {"NulInNodeCounts.net", "Input error reading NET file - nUnits!"},
      {"MissingNodeCounts.net", "Input error reading NET file - nUnits!"},
      {"MissingTransFunc.net", "Input error reading NET file - TransFunc!"},
      {"BadLearningRates.net", "Input error reading NET file - Invalid learning rates!"},
      {"NanLearningRate.net", "Input error reading NET file - Invalid learning rates!"},
      {"MissingMaxIterations.net", "Input error reading NET file - MaxIterations!"},
      {"MissingLRC.net", "Input error reading NET file - LRC!"},
      {"TruncatedHeader.net", "Input error reading NET file - LRC!"},
      {"MissingSaveRate.net", "Input error reading NET file - SaveRate!"},
      {"MissingWeightRate.net", "Input error reading NET file - SaveRate, WeightRate!"},
      {"EmptyPatName.net", "Input error reading NET file - PatName!"},
      {"CarriageReturnPatName.net", "Input error reading NET file - PatName!"},
      {"MissingPatCol.net", "Input error reading NET file - PatCol!"},
      {"ZeroPatCol.net", "Input error reading NET file - PatCol!"},
      {"NegativeTargCol.net", "Input error reading NET file - TargCol!"},
      {"MissingNormFlags.net", "Input error reading NET file - pat_norm, targ_norm!"},
      {"EmptyTargName.net", "Input error reading NET file - TargName!"},
      {"MissingTargCol.net", "Input error reading NET file - TargCol!"},
      {"MissingTestRange.net", "Input error reading NET file - testStart, testEnd!"},
      {"MissingOverMeth.net", "Input error reading NET file - overMeth,testPats!"},
  };
  for (const auto& [name, message] : cases) {
    // A fresh record for each file, so the layer checks below can't pass or fail because of values
    // left by the file before. Headers refused ahead of the layer count are held to the same
    // range, so the default count has to lie within it too.
    NetRecord net;
    std::string msg;
    std::FILE* f = std::fopen(test::DataPath(std::string("net/") + name).c_str(), "r");
    // Without the file the read below would get a null stream, so the test stops here instead of
    // going on to the next name.
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(ReadHeader(net, f, msg), 0) << name;
    std::fclose(f);
    EXPECT_EQ(msg, message) << name;
    // A refused layer count is never stored, so nothing can be sized or indexed from it.
    EXPECT_TRUE(net.nLayers >= kMinLayers && net.nLayers <= kMaxLayers) << name;
    // A header refused on a late line may already have filled in its node counts, while one
    // refused early has not. Zero is therefore allowed here, but a negative count from the file
    // must not reach the record.
    for (int i = 0; i < net.nLayers; ++i) EXPECT_GE(net.Layers[i].nUnits, 0) << name;
  }
}

TEST(NetFileHeader, ReadsEveryFieldOfACurrentFile) {
  NetRecord net;
  // Stale values are planted in layer 1, which the file uses, and in layer 5, beyond its three
  // layers. The read has to clear both, or settings of a larger network read earlier would show
  // through.
  net.Layers[1].CnxFile = 1;
  net.Layers[5].TransFunc = 3;
  net.Layers[5].CnxFile = 1;
  std::string msg;
  ASSERT_EQ(ReadText(Lines(), net, msg), 1) << msg;
  // Version is an index and not the number in the text: 1.0 gives 0, 1.5 gives 1, 2.0 gives 2 and
  // 2.1 gives 3.
  EXPECT_EQ(net.Version, 3);
  EXPECT_EQ(net.NetName, "Test Net");
  ASSERT_EQ(net.nLayers, 3);
  const int32_t units[] = {2, 3, 1}, types[] = {0, 1, 2}, funcs[] = {0, 0, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(net.Layers[i].nUnits, units[i]);
    EXPECT_EQ(net.Layers[i].LayerType, types[i]);
    EXPECT_EQ(net.Layers[i].TransFunc, funcs[i]);
    EXPECT_EQ(net.Layers[i].CnxFile, 0);
  }
  EXPECT_EQ(net.Layers[5].TransFunc, 0);
  EXPECT_EQ(net.Layers[5].CnxFile, 0);
  EXPECT_EQ(net.FastProp, 0.5f);
  EXPECT_EQ(net.Eta, 0.1f);
  EXPECT_EQ(net.EtaMin, 0.01f);
  EXPECT_EQ(net.EtaMax, 0.9f);
  EXPECT_EQ(net.Alpha, 0.7f);
  EXPECT_EQ(net.Tolerance, 0.05f);
  EXPECT_EQ(net.MaxIterations, 2000);
  EXPECT_EQ(net.LRC, 200);
  EXPECT_EQ(net.ScreenRate, 10);
  EXPECT_EQ(net.SaveRate, 100);
  EXPECT_EQ(net.WeightRate, 4);
  EXPECT_EQ(net.TrainFiles.PatName, "in.dat");
  EXPECT_EQ(net.TrainFiles.PatCol, 2);
  EXPECT_EQ(net.pat_norm, 1);
  EXPECT_EQ(net.targ_norm, 0);
  EXPECT_EQ(net.TrainFiles.TargName, "targ.dat");
  EXPECT_EQ(net.TrainFiles.TargCol, 3);
  EXPECT_EQ(net.overMeth, 3);
  EXPECT_EQ(net.testPats, 4);
  EXPECT_EQ(net.RandomWeights, 1);
}

TEST(NetFileHeader, VersionDecidesWhichValuesAreRead) {
  struct Case {
    const char* line1;
    int32_t version;  // -1: refused
    float tolerance;
    int32_t weightRate, transFunc2, overMeth, testPats, randomWeights;
  };
  const Case cases[] = {
      {"KOVAV2.1", 3, 0.05f, 4, 2, 3, 4, 1}, {"KOVAV2.1beta", 3, 0.05f, 4, 2, 3, 4, 1},
      {"KOVAV2.0", 2, 0.0f, 4, 2, 3, 4, 1},  {"KOVAV2.", 2, 0.0f, 4, 2, 3, 4, 1},
      {"KOVAV1.5", 1, 0.0f, 0, 2, 3, 4, 1},  {"KOVAV1.0", 0, 0.0f, 0, 0, 2, 2, 0},
      {"KOVAV1.2", -1, 0, 0, 0, 0, 0, 0},    {"kovav2.1", -1, 0, 0, 0, 0, 0, 0},
      {"KOVA", -1, 0, 0, 0, 0, 0, 0},        {"", -1, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    NetRecord net;
    std::string msg;
    const int ok = ReadText(Lines({{1, c.line1}}), net, msg);
    if (c.version < 0) {
      EXPECT_EQ(ok, 0) << c.line1;
      EXPECT_EQ(msg, "Invalid Input file - Not a KOVA Network File!") << c.line1;
      continue;
    }
    ASSERT_EQ(ok, 1) << c.line1 << ": " << msg;
    EXPECT_EQ(net.Version, c.version) << c.line1;
    EXPECT_EQ(net.Tolerance, c.tolerance) << c.line1;
    EXPECT_EQ(net.WeightRate, c.weightRate) << c.line1;
    EXPECT_EQ(net.Layers[2].TransFunc, c.transFunc2) << c.line1;
    EXPECT_EQ(net.overMeth, c.overMeth) << c.line1;
    EXPECT_EQ(net.testPats, c.testPats) << c.line1;
    EXPECT_EQ(net.RandomWeights, c.randomWeights) << c.line1;
  }
}

TEST(NetFileHeader, OldestVersionConvertsItsTestRange) {
  struct Case {
    const char* line14;
    int32_t overMeth, testPats;
  };
  // The two numbers are the first and last test record, counted from 1 with both ends included. "5
  // 9" is 9 - 5 + 1 = 5 records, and "1 4" starts at the first record, which makes it method 1. A
  // start below 1 or an end before the start means no test records. The last case spans 2^32
  // records, more than an int32_t can count, and must also end as none.
  const Case cases[] = {
      {"5 9", 2, 5},
      {"1 4", 1, 4},
      {"0 0", 0, 0},
      {"0 3", 0, 0},
      {"1 0", 0, 0},
      {"6 5", 0, 0},
      {"-2147483648 2147483647", 0, 0},
  };
  for (const Case& c : cases) {
    NetRecord net;
    std::string msg;
    ASSERT_EQ(ReadText(Lines({{1, "KOVAV1.0"}, {14, c.line14}}), net, msg), 1) << msg;
    EXPECT_EQ(net.overMeth, c.overMeth) << c.line14;
    EXPECT_EQ(net.testPats, c.testPats) << c.line14;
  }
}

TEST(NetFileHeader, OptionalAndOddlyPlacedValues) {
  // One record serves every read in this test, so each expectation also shows that the value from
  // the read before was replaced.
  NetRecord net;
  std::string msg;
  // One value on line 7 is the learn-rate control start; the screen rate becomes 1.
  ASSERT_EQ(ReadText(Lines({{7, "200"}}), net, msg), 1) << msg;
  EXPECT_EQ(net.LRC, 200);
  EXPECT_EQ(net.ScreenRate, 1);
  // Node counts and codes form one stream that may run on into line 5; line 5 is still the
  // fifth line of the file.
  ASSERT_EQ(ReadText(Lines({{4, "2 3 1"}, {5, "0 2 0.01 0.001 0.3 0.8"}}), net, msg), 1) << msg;
  EXPECT_EQ(net.Layers[1].TransFunc, 0);
  EXPECT_EQ(net.Layers[2].TransFunc, 2);
  EXPECT_EQ(net.FastProp, 0.0f);
  EXPECT_EQ(net.Eta, 2.0f);
  // A scaling switch other than 0 is on.
  struct Flags {
    const char* line11;
    int32_t pat, targ;
  };
  for (const Flags& c : {Flags{"2 -1", 1, 1}, Flags{"-7 0", 1, 0}, Flags{"0 3", 0, 1}}) {
    ASSERT_EQ(ReadText(Lines({{11, c.line11}}), net, msg), 1) << msg;
    EXPECT_EQ(net.pat_norm, c.pat) << c.line11;
    EXPECT_EQ(net.targ_norm, c.targ) << c.line11;
  }
  // A header without its weight line still reads; the weights are then not random.
  ASSERT_EQ(ReadText(Lines().substr(0, Lines().find("WEIGHTS:")), net, msg), 1) << msg;
  // The reads before this one left the value at 1, so the reader has to set 0 itself when the line
  // is absent.
  EXPECT_EQ(net.RandomWeights, 0);
}

TEST(NetFileHeader, LinesAreReadAsFgetsReadsThemIntoTheLineBuffer) {
  NetRecord net;
  std::string msg;
  // CRLF line ends read like LF ones, names included.
  ASSERT_EQ(ReadText(Lines({}, "\r\n"), net, msg), 1) << msg;
  EXPECT_EQ(net.NetName, "Test Net");
  EXPECT_EQ(net.TrainFiles.PatName, "in.dat");
  EXPECT_EQ(net.TrainFiles.TargName, "targ.dat");
  EXPECT_EQ(net.RandomWeights, 1);
  // 253 characters and the line feed fill the 255-byte buffer; with one more character the
  // line feed is left over and read as line 3.
  const std::string name253(253, 'n');
  ASSERT_EQ(ReadText(Lines({{2, name253}}), net, msg), 1) << msg;
  EXPECT_EQ(net.NetName, name253);
  EXPECT_EQ(ReadText(Lines({{2, name253 + "n"}}), net, msg), 0);
  EXPECT_EQ(msg, "Input error reading NET file - nLayers!");
  // A NUL byte ends a line's text.
  const std::string withNul =
      Lines({{1, std::string("KOVAV2.1\0x", 10)}, {2, std::string("ab\0cd", 5)}});
  // The lengths 10 and 5 passed to the strings above are needed: built from the bare literals,
  // they would stop at the NUL and the test would check nothing.
  ASSERT_EQ(ReadText(withNul, net, msg), 1) << msg;
  EXPECT_EQ(net.Version, 3);
  EXPECT_EQ(net.NetName, "ab");
}

TEST(NetFileHeader, MissingFileIsCreatedFromTheTemplate) {
  CwdGuard cwd;
  test::ScratchDir dir;
  NetRecord net;
  net.FileName = dir.File("new.net");
  std::string msg;
  // The two-argument form opens net.FileName itself. When the file is missing it writes the
  // template there and reads it back, so the values checked below have been through the parser.
  ASSERT_EQ(ReadHeader(net, msg), 1) << msg;
  EXPECT_EQ(ReadFile(net.FileName),
            "KOVAV2.1\nNO NAME\n3\n2 2 1 0 0\n0.0  0.01  0.001  0.3  0.8\n10000\n100 5\n500 0\n"
            "none\n1\n1 1\nnone\n1\n0 0\nWEIGHTS:RANDOM\nCONNECTIONS:FULL\n"
            "TESTPATTERNS:COMPUTE\nNORMALIZE:NONE\n");
  // The path form leaves the process in the network file's own directory. The expected side is
  // made canonical because the current directory is reported with symbolic links resolved, and the
  // scratch path may contain one.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.Path()));
  EXPECT_EQ(net.NetName, "NO NAME");
  ASSERT_EQ(net.nLayers, 3);
  EXPECT_EQ(net.Layers[0].nUnits, 2);
  EXPECT_EQ(net.Layers[1].nUnits, 2);
  EXPECT_EQ(net.Layers[2].nUnits, 1);
  EXPECT_EQ(net.Eta, 0.01f);
  EXPECT_EQ(net.Alpha, 0.8f);
  EXPECT_EQ(net.SaveRate, 500);
  EXPECT_EQ(net.TrainFiles.PatName, "none");
  EXPECT_EQ(net.RandomWeights, 1);

  // No template where the file cannot be made: a missing directory, or a file in the way.
  WriteFile(dir.File("plain"), "x");
  // The first path lacks its directory, and the second uses a regular file as one. Both must give
  // the not-found message, with no template created elsewhere in its place.
  for (const std::string& bad : {dir.File("nodir/new.net"), dir.File("plain/new.net")}) {
    net.FileName = bad;
    EXPECT_EQ(ReadHeader(net, msg), 0) << bad;
    EXPECT_EQ(msg, "Kova Network File Not Found");
  }
  EXPECT_EQ(ReadFile(dir.File("plain")), "x");
}

TEST(NetFileHeader, PendingConnectionFilesOfTheNetworkAreDeleted) {
  NetRecord net;
  net.nLayers = 3;
  // Four files for a three-layer network. Files 0 to 2 belong to it, and file 3 shows that the
  // deletion stops at nLayers.
  for (int i = 0; i <= 3; ++i) WriteFile(TempFilePath(CFormat("~kova%d.cnx", i)), "x");
  DeletePendingConnectionFiles(net);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(FileExists(TempFilePath(CFormat("~kova%d.cnx", i))));
  EXPECT_TRUE(FileExists(TempFilePath("~kova3.cnx")));
  // The call under test must leave this file alone, so the test removes it by hand to keep it from
  // later tests.
  std::remove(TempFilePath("~kova3.cnx").c_str());
}

// A network with storage for the records and test records already set, every connection
// present.
void MakeNet(NetRecord& net, std::initializer_list<int32_t> units) {
  // The record counts are taken from the network itself, so a caller that wants storage for
  // records must set nPats and testPats before calling MakeNet.
  test::SizeNet(net, units, net.nPats, net.testPats);
  test::ConnectAll(net);
  // Each weight tells its own place: layer 2, node 0, source 1 gets 0.01 * 201 = 2.01. The source
  // index runs up to and including the size of the layer below, because the last weight of a node
  // is its bias.
  for (int l = 1; l < net.nLayers; ++l)
    for (int32_t j = 0; j < net.Layers[l].nUnits; ++j)
      for (int32_t k = 0; k <= net.Layers[l - 1].nUnits; ++k)
        net.Layers[l].W[j][k] = 0.01f * float(l * 100 + j * 10 + k);
}

// The network of tests/data/net/WriterSmall.net.
void MakeSmallNet(NetRecord& net) {
  // The counts come first because MakeNet sizes the storage from them. Twelve training and two
  // test records make up the 14, and TrainIdx and TestIdx below must keep the same split.
  net.nPats = 14;
  net.trainPats = 12;
  net.testPats = 2;
  MakeNet(net, {8, 2, 1});
  net.NetName = "Small";
  net.Layers[1].TransFunc = kTanh;
  net.Layers[2].TransFunc = kSech;
  net.FastProp = 0.5f;
  net.Eta = 0.25f;
  net.Tolerance = 0.05f;
  net.Iteration = 150;
  net.TrainFiles = {"in.dat", "out.dat", 1, 9};
  net.overMeth = kTestRandom;
  // Nine weights per node: eight inputs and the bias. Node 1 starts with values at both extremes,
  // so that "%g" has to use its exponent form, 1e-07 and 1.23457e+08, as well as the plain one.
  const float w1[2][9] = {{0.5f, -0.25f, 1, -1.5f, 0.125f, 2, -3, 4.75f, 0.1f},
                          {1e-07f, 123456789.0f, 0, 0, 0, 0, 0, 0, 0}};
  for (int j = 0; j < 2; ++j)
    for (int k = 0; k < 9; ++k) net.Layers[1].W[j][k] = w1[j][k];
  const float w2[3] = {0.75f, -0.5f, 0.3f};
  for (int k = 0; k < 3; ++k) net.Layers[2].W[0][k] = w2[k];
  // A zero in Mask[node][source] marks a removed connection. With eight units below, source 8 is
  // the bias of a layer 1 node, so of the four zeros set here only three belong in the file's
  // list.
  net.Layers[1].Mask[1][3] = 0;
  net.Layers[1].Mask[0][7] = 0;
  net.Layers[1].Mask[0][8] = 0;  // a bias: never listed
  net.Layers[2].Mask[0][1] = 0;
  // Together the two lists hold each record number from 0 to 13 once, with 4 and 9 kept for
  // testing.
  net.TrainIdx = {13, 0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12};
  net.TestIdx = {4, 9};
  const float inMin[8] = {-1, 0, 0.5f, 1, 2, 3, 4, 100.25f};
  for (int k = 0; k < 8; ++k) {
    net.InMin[k] = inMin[k];
    // The maxima run 1, 2, 3 and so on to 7, and the last is 8 + 100 = 108 so that it stays above
    // its minimum of 100.25. Each range must be non-empty, since the range readers refuse a
    // maximum that is not above its minimum.
    net.InMax[k] = float(k + 1) + (k == 7 ? 100 : 0);
  }
  net.OutMin[0] = -0.5f;
  net.OutMax[0] = 0.75f;
}

std::string WrittenText(const NetRecord& net) {
  std::string text;
  std::FILE* f = test::FailingStream(SIZE_MAX, &text);
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this function
  // returns a string. The stream is closed before the text is used, as stdio may hold back output
  // until then.
  EXPECT_TRUE(WriteNetwork(f, net));
  std::fclose(f);
  return text;
}

TEST(NetFileWriter, WritesHeaderAndSectionsAsReference) {
  NetRecord net;
  MakeSmallNet(net);
  EXPECT_EQ(WrittenText(net), ReadFile(test::DataPath("net/WriterSmall.net")));
}

TEST(NetFileWriter, LineSevenAndListBreaks) {
  struct Case {
    int32_t iteration, lrc;
    const char* line7;
  };
  for (const Case& c :
       {Case{150, 100, "\n1 5\n"}, Case{100, 100, "\n100 5\n"}, Case{0, 100, "\n100 5\n"}}) {
    NetRecord net;
    MakeNet(net, {7, 2, 1});
    net.Iteration = c.iteration;
    net.LRC = c.lrc;
    // InMin stays at 0, so a maximum of 1 gives each input a valid range and the two lists can be
    // told apart in the text.
    for (int k = 0; k < 7; ++k) net.InMax[k] = 1;
    const std::string text = WrittenText(net);
    EXPECT_NE(text.find(std::string("\n10000") + c.line7), std::string::npos) << c.iteration;
    // Seven inputs: each list on one line, its seventh value followed by a blank.
    const std::string mins = "0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 \n";
    const std::string maxs = "1.000000 1.000000 1.000000 1.000000 1.000000 1.000000 1.000000 \n";
    EXPECT_NE(text.find("INPUTS\n" + mins + maxs + "OUTPUTS\n"), std::string::npos);
    EXPECT_NE(text.find("CONNECTIONS:FULL\nTESTPATTERNS:COMPUTE\n"), std::string::npos);
  }
  NetRecord none;
  MakeNet(none, {2, 2, 1});
  // With both switches off no range list is needed, so the section shrinks to its NONE line. With
  // only one of them on, the ranges are still written.
  none.pat_norm = none.targ_norm = 0;
  EXPECT_NE(WrittenText(none).find("TESTPATTERNS:COMPUTE\nNORMALIZE:NONE\n"), std::string::npos);
}

// A node whose six-decimal range would read back empty or reversed is written with nine
// significant digits; the other nodes keep six decimals, and every range reads back exactly.
TEST(NetFileWriter, RangesTooSmallForSixDecimalsKeepNineDigits) {
  NetRecord net;
  MakeNet(net, {3, 2, 1});
  // With six decimals node 0 would be written as 0.000000 to 0.000000 and node 2 as 1.000000 to
  // 1.000000, both of which the reader refuses as empty. Nine significant digits are enough to
  // bring a float back exactly. Node 1 shows that the choice is made for each node.
  const float inMin[3] = {1e-7f, 0.5f, 1.0000001f}, inMax[3] = {3e-7f, 2, 1.0000002f};
  for (int k = 0; k < 3; ++k) {
    net.InMin[k] = inMin[k];
    net.InMax[k] = inMax[k];
  }
  net.OutMin[0] = -2e-7f;
  net.OutMax[0] = 4e-7f;
  const std::string text = WrittenText(net);
  const size_t at = text.find("NORMALIZE:READ\n");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(text.substr(at),
            "NORMALIZE:READ\nINPUTS\n"
            "1.00000001e-07 0.500000 1.00000012 \n"
            "3.00000011e-07 2.000000 1.00000024 \n"
            "OUTPUTS\n-2.00000002e-07 \n4.00000005e-07 \nNORMALIZE:STOP\n");
  std::FILE* f = test::StringStream(text);
  NetRecord back;
  // The range readers fill arrays sized by the layers, so the second record needs the same shape
  // and its storage before they are called.
  MakeNet(back, {3, 2, 1});
  ASSERT_EQ(ReadInputRanges(back, f), 1);
  ASSERT_EQ(ReadOutputRanges(back, f), 1);
  std::fclose(f);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(back.InMin[k], inMin[k]);
    EXPECT_EQ(back.InMax[k], k == 1 ? 2.0f : inMax[k]);
  }
  EXPECT_EQ(back.OutMin[0], -2e-7f);
  EXPECT_EQ(back.OutMax[0], 4e-7f);
}

TEST(NetFileWriter, RoundTripsThroughTheReader) {
  NetRecord net;
  MakeSmallNet(net);
  net.Iteration = 0;
  net.LRC = 77;
  net.MaxIterations = 123456;
  net.SaveRate = 25;
  net.WeightRate = 3;
  net.ScreenRate = 9;
  // The input switch goes off while the target switch stays on, so the check below would notice
  // the two being swapped or merged.
  net.pat_norm = 0;
  std::FILE* f = test::StringStream(WrittenText(net));
  NetRecord back;
  std::string msg;
  ASSERT_EQ(ReadHeader(back, f, msg), 1) << msg;
  EXPECT_EQ(back.NetName, net.NetName);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back.Layers[i].nUnits, net.Layers[i].nUnits);
    // The file holds no transfer code for the input layer, so there is nothing to compare for
    // layer 0.
    if (i > 0) {
      EXPECT_EQ(back.Layers[i].TransFunc, net.Layers[i].TransFunc);
    }
  }
  EXPECT_EQ(back.FastProp, net.FastProp);
  EXPECT_EQ(back.Eta, net.Eta);
  EXPECT_EQ(back.Tolerance, net.Tolerance);
  EXPECT_EQ(back.MaxIterations, 123456);
  EXPECT_EQ(back.LRC, 77);
  EXPECT_EQ(back.ScreenRate, 9);
  EXPECT_EQ(back.SaveRate, 25);
  EXPECT_EQ(back.WeightRate, 3);
  EXPECT_EQ(back.TrainFiles.PatName, "in.dat");
  EXPECT_EQ(back.TrainFiles.TargCol, 9);
  EXPECT_EQ(back.pat_norm, 0);
  EXPECT_EQ(back.targ_norm, 1);
  EXPECT_EQ(back.overMeth, 3);
  EXPECT_EQ(back.testPats, 2);
  EXPECT_EQ(back.RandomWeights, 0);
  // The weights come back to the six significant digits of "%g".
  ASSERT_EQ(FindSection(f, "WEIGHTS:"), "READ");
  // The weights follow the section line in layer, node, source order with the bias last, so this
  // nesting must match the writer's. One value too few or too many would shift every later
  // comparison.
  for (int l = 1; l < 3; ++l)
    for (int32_t j = 0; j < net.Layers[l].nUnits; ++j)
      for (int32_t k = 0; k <= net.Layers[l - 1].nUnits; ++k) {
        float w = 0;
        ASSERT_TRUE(ScanFloat(f, &w));
        // The tolerance is relative, since six digits are off by at most 5 parts in a million
        // whatever the size. 123456789 comes back about 200 away and passes, while a weight of 0
        // has a tolerance of 0 and must return exactly.
        EXPECT_NEAR(w, net.Layers[l].W[j][k], 1e-5 * std::fabs(net.Layers[l].W[j][k]));
      }
  EXPECT_EQ(FindSection(f, "NORMALIZE:"), "READ");
  std::fclose(f);
}

// The name line holds 253 characters and its line feed: a longer name (or one with a line end) is cut where the
// reader would cut it, so the file reads back whole.
TEST(NetFileWriter, ALongNameIsCutSoTheFileReadsBack) {
  for (const std::string& name : {std::string(300, 'n'), std::string("two\nlines"),
                                  std::string(254, 'x'), std::string(253, 'y')}) {
    NetRecord net;
    MakeSmallNet(net);
    net.NetName = name;
    std::FILE* f = test::StringStream(WrittenText(net));
    NetRecord back;
    std::string msg;
    ASSERT_EQ(ReadHeader(back, f, msg), 1) << msg;
    std::fclose(f);
    // The writer gets the uncut name and has to shorten it itself. "two\nlines" comes back as
    // "two", the 300 and 254 character names as 253 characters, and the one of 253 unchanged.
    EXPECT_EQ(back.NetName, CutNetName(name));
    EXPECT_EQ(back.nLayers, net.nLayers);
    SetNetName(net, name);
    // Without a line feed find gives npos, so the minimum is 253. With one it is the position of
    // the line feed, 3 for "two\nlines". SetNetName thus makes the same cut as the writer, and a
    // name in memory matches what is saved.
    EXPECT_EQ(net.NetName, name.substr(0, std::min(name.find('\n'), size_t(253))));
  }
}

// A data-file name the reader cannot take back is refused by the writer, and the reader
// refuses one too long for its line buffer (254 characters and more) with the field's message:
// no save can produce a file that does not load.
TEST(NetFileWriter, DataFileNamesTheReaderWouldRefuseAreNotWritten) {
  const std::string name253(253, 'd'), name254(254, 'd');
  const struct {
    std::string pat, targ;
    bool written;
  } cases[] = {
      {name253, name253, true},       {name254, "t.dat", false},
      {"p.dat", name254, false},      {std::string(1000, 'd'), "t.dat", false},
      {"two\nlines", "t.dat", false}, {"cr\r", "t.dat", false},
      {"", "t.dat", false},
  };
  for (const auto& c : cases) {
    NetRecord net;
    MakeSmallNet(net);
    net.TrainFiles.PatName = c.pat;
    net.TrainFiles.TargName = c.targ;
    std::string sink;
    std::FILE* f = test::FailingStream(SIZE_MAX, &sink);
    // Cleared first, so that the value checked below can only come from this write.
    errno = 0;
    EXPECT_EQ(WriteNetwork(f, net), c.written) << c.pat.size();
    std::fclose(f);
    if (!c.written) {
      // The names come after several other header lines, so they must be checked before the first
      // byte goes out. Otherwise a refusal would leave half a header behind.
      EXPECT_EQ(sink, "") << c.pat.size();
      // A name that is too long and a name that is empty or holds a line end are reported by
      // different codes, so a caller can tell the user which it is.
      EXPECT_EQ(errno, c.pat.size() > 253 || c.targ.size() > 253 ? ENAMETOOLONG : EINVAL);
      continue;
    }
    NetRecord back;
    std::string msg;
    f = test::StringStream(sink);
    EXPECT_EQ(ReadHeader(back, f, msg), 1) << msg;
    std::fclose(f);
    EXPECT_EQ(back.TrainFiles.PatName, c.pat);
    EXPECT_EQ(back.TrainFiles.TargName, c.targ);
  }
  // 254 characters read by the reader (the line feed left for the next line): refused.
  NetRecord net;
  MakeSmallNet(net);
  net.TrainFiles.PatName = name253;
  net.TrainFiles.TargName = name253;
  const std::string text = WrittenText(net);
  for (const char* field : {"PatName", "TargName"}) {
    std::string spoilt = text;
    // Both names are the same 253 characters, so only their order tells them apart: the first
    // match is the pattern name, the last one the target name. The byte replaced after it is the
    // name's line feed, which joins the following column line to the name.
    const size_t at = field[0] == 'P' ? spoilt.find(name253) : spoilt.rfind(name253);
    spoilt[at + 253] = 'd';  // 254 characters and the column's line: "ddd...dd1\n"
    std::FILE* in = test::StringStream(spoilt);
    NetRecord back;
    std::string msg;
    EXPECT_EQ(ReadHeader(back, in, msg), 0);
    std::fclose(in);
    EXPECT_EQ(msg, std::string("Input error reading NET file - ") + field + "!");
  }
}

TEST(NetFileWriter, FailedWritesAreReported) {
  NetRecord net;
  MakeSmallNet(net);
  const size_t size = WrittenText(net).size();
  // The limits run from no output at all to a single byte short. With the last one the failure may
  // appear only when buffered text is flushed, so the writer has to check that step too and not
  // just its individual prints.
  for (size_t limit : {size_t(0), size_t(1), size_t(60), size_t(300), size / 2, size - 1}) {
    std::FILE* f = test::FailingStream(limit);
    EXPECT_FALSE(WriteNetwork(f, net)) << limit;
    std::fclose(f);
  }
  // Without storage nothing is written at all.
  NetRecord bare;
  std::string sink;
  std::FILE* f = test::FailingStream(SIZE_MAX, &sink);
  EXPECT_FALSE(WriteNetwork(f, bare));
  std::fclose(f);
  EXPECT_EQ(sink, "");
  test::ScratchDir dir;
  // The path form must refuse before creating anything, or a network without storage would leave
  // an empty file at the target.
  EXPECT_EQ(WriteNetwork(dir.File("x.net"), bare), 0);
  EXPECT_FALSE(FileExists(dir.File("x.net")));
}

TEST(NetFileWriter, SavingReplacesSafelyWhateverTheFileName) {
  test::ScratchDir dir;
  NetRecord net;
  MakeSmallNet(net);
  const std::string text = WrittenText(net);
  net.FileName = dir.File("net.net");
  WriteFile(net.FileName, "old network\n");
  {
    // A write that fails part-way (the file-size limit binds root too) keeps the old file.
    FileSizeLimit limit(text.size() / 2);
    EXPECT_EQ(WriteNetwork(net.FileName, net), 0);
  }
  EXPECT_EQ(ReadFile(net.FileName), "old network\n");
  // One directory entry means that the failed save also removed whatever partial file it had made
  // next to the old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
  ASSERT_EQ(WriteNetwork(net.FileName, net), 1);
  EXPECT_EQ(ReadFile(net.FileName), text);
  ASSERT_EQ(WriteNetwork(net.FileName, net), 1);
  EXPECT_EQ(ReadFile(net.FileName), text);

  // A path other than FileName is replaced too: the writer never appends a second network.
  const std::string other = dir.File("other.net");
  WriteFile(other, "another network\n");
  ASSERT_EQ(WriteNetwork(other, net), 1);
  ASSERT_EQ(WriteNetwork(other, net), 1);
  EXPECT_EQ(ReadFile(other), text);
  // Writing to another path is a copy: the network keeps its own file name, and a later save still
  // goes to net.net.
  EXPECT_EQ(net.FileName, dir.File("net.net"));
  EXPECT_EQ(WriteNetwork(dir.File("nodir/x.net"), net), 0);
  net.FileName = dir.File("nodir/x.net");
  EXPECT_EQ(WriteNetwork(net.FileName, net), 0);
}

// An old 2-3-2 network whose sections come in a free order, the last without a line feed.
const char kOldNetwork[] =
    "KOVAV2.1\nOld\n3\n2 3 2 0 0 \n0.000000 0.100000 0.001000 0.300000 0.800000 0.000000\n"
    "10000\n100 5\n500 0\nin.dat\n1\n1 1\ntarg.dat\n3\n3 1\n"
    "NORMALIZE:READ\nINPUTS\n0.000000 1.000000 \n2.000000 3.000000 \nOUTPUTS\n"
    "4.000000 5.000000 \n6.000000 7.000000 \nNORMALIZE:STOP\n"
    "WEIGHTS:READ\n0.1 0.2 0.3\n0.4 0.5 0.6\n0.7 0.8 0.9\n1 2 3 4\n5 6 7 8\nWEIGHTS:STOP\n"
    "CONNECTIONS:READ\n5\n2 0 1\n1 2 0\n1 2 0\n1 0 9\n1 1 1\nCONNECTIONS:STOP\n"
    "TESTPATTERNS:READ\n4 3 1\n0 1 2\n3\nTESTPATTERNS:STOP";

// The merger writes the sections in this fixed order, whatever order the old file had, and adds
// the line feed missing at its end. Of the old connection list, layer 1 keeps 1 1 1 and one of the
// two 1 2 0 lines. 1 0 9 is dropped, as the input layer has no source 9. With two entries for
// layer 2 the count becomes 4, sorted by layer, node and source.
const char kMergedTail[] =
    "WEIGHTS:READ\n0.1 0.2 0.3\n0.4 0.5 0.6\n0.7 0.8 0.9\n1 2 3 4\n5 6 7 8\nWEIGHTS:STOP\n"
    "CONNECTIONS:READ\n4\n1 1 1\n1 2 0\n2 0 1\n2 1 0\nCONNECTIONS:STOP\n"
    "TESTPATTERNS:READ\n4 3 1\n0 1 2\n3\nTESTPATTERNS:STOP\n"
    "NORMALIZE:READ\nINPUTS\n0.000000 1.000000 \n2.000000 3.000000 \nOUTPUTS\n"
    "4.000000 5.000000 \n6.000000 7.000000 \nNORMALIZE:STOP\n";

// A pending connection grid: little-endian int32, node then source.
void WriteGrid(int layer, const std::vector<int32_t>& values) {
  // The bytes are built by shifting, so the grid is the same on a host of either byte order: 1
  // becomes 01 00 00 00. The cast to unsigned keeps the shift well defined for negative values.
  std::string bytes;
  for (int32_t v : values)
    for (int b = 0; b < 4; ++b) bytes.push_back(char(uint32_t(v) >> (8 * b) & 0xFF));
  WriteFile(TempFilePath(CFormat("~kova%d.cnx", layer)), bytes);
}

TEST(NetFileMerger, CopiesSectionsAndMergesPendingConnections) {
  CwdGuard cwd;
  test::ScratchDir dir;
  NetRecord net;
  net.FileName = dir.File("old.net");
  WriteFile(net.FileName, kOldNetwork);
  std::string msg;
  ASSERT_EQ(ReadHeader(net, msg), 1) << msg;
  net.NetName = "Renamed";
  net.Iteration = 500;  // the merger keeps LRC as it is
  net.Layers[2].CnxFile = 1;
  // Two nodes of three sources each, without a bias column: node 0 is 1 0 1 and node 1 is 0 1 1.
  // The zeros stand at node 0 source 1 and node 1 source 0.
  WriteGrid(2, {1, 0, 1, 0, 1, 1});  // removes 2 0 1 and 2 1 0; the old list's 2 0 1 is moot
  const std::string newPath = dir.File("new.net");
  ASSERT_EQ(MergeNetworkAs(net, newPath, msg), 1) << msg;
  const std::string header =
      "KOVAV2.1\nRenamed\n3\n2 3 2 0 0 \n0.000000 0.100000 0.001000 0.300000 0.800000 0.000000\n"
      "10000\n100 5\n500 0\nin.dat\n1\n1 1\ntarg.dat\n3\n3 1\n";
  EXPECT_EQ(ReadFile(newPath), header + kMergedTail);
  // A successful merge takes the pending edits into the file, so the marks are cleared. The second
  // merge below then works from the file's own list and must give the same text.
  for (const LayerRec& layer : net.Layers) EXPECT_EQ(layer.CnxFile, 0);
  for (const char* name : {"~kova.wts", "~kova.pat", "~kova.nrm", "~kova.cnx"})
    EXPECT_FALSE(FileExists(TempFilePath(name))) << name;

  // Saving onto itself reads the old file while the new one is written.
  net.FileName = newPath;
  ASSERT_EQ(MergeNetworkAs(net, newPath, msg), 1) << msg;
  EXPECT_EQ(ReadFile(newPath), header + kMergedTail);
  std::remove(TempFilePath("~kova2.cnx").c_str());
}

TEST(NetFileMerger, FailuresKeepEveryFileAndThePendingEdits) {
  test::ScratchDir dir;
  NetRecord net;
  net.FileName = dir.File("missing.net");
  net.Layers[1].CnxFile = 1;
  std::string msg;
  EXPECT_EQ(MergeNetworkAs(net, dir.File("new.net"), msg), 0);
  EXPECT_EQ(msg, "Error opening old network file - save aborted");
  EXPECT_FALSE(FileExists(dir.File("new.net")));

  net.FileName = dir.File("old.net");
  WriteFile(net.FileName, kOldNetwork);
  {
    // WriteFile has already put the old network in place, so the limit affects only the merge.
    // Source and target are the same file here, which makes this the case where a failed save
    // could lose the network.
    FileSizeLimit limit(200);
    EXPECT_EQ(MergeNetworkAs(net, net.FileName, msg), 0);
  }
  EXPECT_EQ(msg, "Error writing network file - save aborted");
  EXPECT_EQ(ReadFile(net.FileName), kOldNetwork);
  // The mark survives the failure, so a later save can still pick up the layer's pending edits.
  EXPECT_EQ(net.Layers[1].CnxFile, 1);
  EXPECT_EQ(MergeNetworkAs(net, dir.File("nodir/new.net"), msg), 0);
  EXPECT_EQ(msg, "Error writing network file - save aborted");
}

}  // namespace
}  // namespace kova
