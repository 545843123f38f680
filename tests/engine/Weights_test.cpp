// Weights and connections: random initialisation, the weight readers, the connection reader
// with pending editor files, and the layer mask loader.
#include "engine/Weights.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/BackProp.h"
#include "engine/ForwardPass.h"
#include "engine/Storage.h"
#include "model/CFormat.h"
#include "model/KovaRandom.h"
#include "model/Paths.h"
#include "support/TestNet.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::ScratchDir;
using test::WriteFile;

// The random fallback takes its seed from a clock hook. With the hook pinned to this value, each
// randomised network has one exact set of weights, which ExpectedDraws recomputes, so tests can
// compare floats for equality instead of only checking a range.
constexpr uint32_t kClockSeed = 12345;
uint32_t FixedClock() { return kClockSeed; }

// Fourteen header lines; the section readers skip them unread.
std::string Header(const std::string& units) {
  return "KOVAV2.1\nname\n3\n" + units +
         "\n0.0 0.01 0.001 0.3 0.8\n10000\n100 5\n500 0\nnone\n1\n1 1\nnone\n1\n0 0\n";
}

// A record of the given node counts with its storage allocated (nPats records).
void MakeNet(NetRecord& net, std::vector<int32_t> units, int32_t nPats = 1) {
  net.RunMode = kTrainingMode;
  test::SizeNet(net, units, nPats);
}

// The weights the generator gives after seeding with seed, layer by layer, node by node, bias
// last.
std::vector<float> ExpectedDraws(const NetRecord& net, uint32_t seed) {
  // A generator of its own, so that working out the expected values does not advance the shared
  // one behind TheRandom().
  KovaRandom r;
  r.Seed(seed);
  std::vector<float> w;
  // Layer 0 has no incoming weights, so the walk starts at 1, and k runs up to and including
  // nUnits to take in the bias. Units 3, 4, 2 give 4 * 4 + 2 * 5 = 26 draws.
  for (int i = 1; i < net.nLayers; ++i)
    for (int j = 0; j < net.Layers[i].nUnits; ++j)
      for (int k = 0; k <= net.Layers[i - 1].nUnits; ++k)
        w.push_back(float((1.0 - 2.0 * r.Draw() / 32767.0) * 0.3));
  return w;
}

// Flattens in the same order as ExpectedDraws, so the two vectors match element by element. For
// units 2, 2, 1, indices 0 to 5 are the two nodes of layer 1 and 6 to 8 the output node, each with
// its bias last.
std::vector<float> AllWeights(const NetRecord& net) {
  std::vector<float> w;
  for (int i = 1; i < net.nLayers; ++i)
    for (int j = 0; j < net.Layers[i].nUnits; ++j)
      for (int k = 0; k <= net.Layers[i - 1].nUnits; ++k) w.push_back(net.Layers[i].W[j][k]);
  return w;
}

// Sets the weights and their last changes alike. Callers pass a value the code under test would
// not produce, such as 9.0 against a range of 0.3, so that an entry left untouched shows up.
void FillWeights(NetRecord& net, float v) {
  for (int i = 1; i < net.nLayers; ++i)
    for (int j = 0; j < net.Layers[i].nUnits; ++j)
      for (int k = 0; k <= net.Layers[i - 1].nUnits; ++k) {
        net.Layers[i].W[j][k] = v;
        net.Layers[i].dW[j][k] = v;
      }
}

bool AllDwZero(const NetRecord& net) {
  for (int i = 1; i < net.nLayers; ++i)
    for (int j = 0; j < net.Layers[i].nUnits; ++j)
      for (int k = 0; k <= net.Layers[i - 1].nUnits; ++k)
        if (net.Layers[i].dW[j][k] != 0.0f) return false;
  return true;
}

// The seed whose first draw is the given value: the state after one step is value << 16.
uint32_t SeedForFirstDraw(int32_t value) {
  // An odd number is its own inverse modulo 8, so the start value already has 3 correct bits. Each
  // step doubles them (6, 12, 24, 48), which passes 32 within the five rounds; unsigned
  // wrap-around does the reduction modulo 2^32.
  uint32_t inverse = 22695477u;  // Newton's iteration for the inverse modulo 2^32
  for (int i = 0; i < 5; ++i) inverse *= 2u - 22695477u * inverse;
  // Undoes one generator step, state * 22695477 + 1. For value 0 the subtraction wraps to 2^32 -
  // 1, and stepping the resulting seed gives -1 + 1 = 0 again.
  return ((uint32_t(value) << 16) - 1u) * inverse;
}

// Fixture for tests that go through a network file: each writes its text with WriteNet, points
// net.FileName at it and calls a reader, with the random clock fixed for the whole test.
class WeightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakePrivateTempDir();
    SetRandomClock(FixedClock);
  }
  // The clock hook is shared by the whole process, so the fixed clock is taken out again before
  // another test runs.
  void TearDown() override { SetRandomClock(nullptr); }
  // Each call writes the same net.net, so a second call in one test replaces the first file. The
  // units text is independent of the record: the readers work from the sizes MakeNet set.
  std::string WriteNet(const std::string& sections, const std::string& units = "2 2 1 0 0") {
    const std::string path = dir_.File("net.net");
    WriteFile(path, Header(units) + sections);
    return path;
  }
  ScratchDir dir_;
};

TEST_F(WeightsTest, RandomWeightsFollowTheGeneratorLayerByLayerBiasLast) {
  NetRecord net;
  MakeNet(net, {3, 4, 2});
  // 9.0 lies outside the range of the draws and also goes into dW, so the checks below catch both
  // a weight that was never drawn and a change that was never cleared.
  FillWeights(net, 9.0f);
  RandomiseWeights(net);
  EXPECT_EQ(AllWeights(net), ExpectedDraws(net, kClockSeed));
  EXPECT_TRUE(AllDwZero(net));
  for (float w : AllWeights(net)) {
    EXPECT_GE(w, -0.3f);
    EXPECT_LE(w, 0.3f);
  }
}

TEST_F(WeightsTest, ResetHoldsRemovedConnectionsAtZero) {
  NetRecord net;
  MakeNet(net, {3, 4, 2});
  FillWeights(net, 9.0f);
  // Starts from a complete mask, so that the two entries cleared next are the only gaps.
  ConnectFully(net);
  net.Layers[1].Mask[2][1] = 0.0f;
  net.Layers[2].Mask[0][3] = 0.0f;
  net.Layers[2].dW[0][3] = 1.0f;
  net.FullConnect = 0;
  ResetToUntrained(net);
  // Removed connections still use up their draw: the full sequence is expected with just two
  // places zeroed. Skipping a draw for a removed connection would shift every weight after it.
  std::vector<float> expected = ExpectedDraws(net, kClockSeed);
  // Layer 1, node 2, source 1 is index 2 * 4 + 1 = 9. Below, the 16 values of layer 1 come first,
  // so layer 2, node 0, source 3 is index 19.
  expected[2 * 4 + 1] = 0.0f;          // layer 1: 4 values per node
  expected[4 * 4 + 0 * 5 + 3] = 0.0f;  // layer 2: 5 values per node
  EXPECT_EQ(AllWeights(net), expected);
  EXPECT_TRUE(AllDwZero(net));
}

TEST_F(WeightsTest, DrawsZeroAndMaximumGiveTheEndsOfTheRange) {
  // The weight is (1 - 2 * draw / 32767) * 0.3, so draw 0 gives 0.3 and draw 32767 gives (1 - 2) *
  // 0.3 = -0.3.
  for (auto [draw, weight] : {std::pair{0, 0.3f}, std::pair{32767, -0.3f}}) {
    NetRecord net;
    MakeNet(net, {1, 1, 1});
    // DrawRandomWeights continues from the current state of the shared generator, so the seed set
    // here decides the first draw, which goes to layer 1, node 0, source 0.
    TheRandom().Seed(SeedForFirstDraw(draw));
    DrawRandomWeights(net);
    EXPECT_EQ(net.Layers[1].W[0][0], weight) << draw;
  }
}

TEST_F(WeightsTest, StoredWeightsAreReadRowByRowBiasLast) {
  NetRecord net;
  MakeNet(net, {2, 2, 1});
  FillWeights(net, 9.0f);
  // The marker lines end in CR LF and the number lines in LF alone; the reader has to take both,
  // as well as integers and exponents among the values.
  net.FileName = WriteNet(
      "WEIGHTS:READ\r\n0.1 0.2 0.3\n-0.4 0.5 6e-1\n1.5 -2 2.5\nWEIGHTS:STOP\r\n"
      "CONNECTIONS:FULL\n");
  std::string msg;
  ASSERT_EQ(ReadWeights(net, msg), 1) << msg;
  EXPECT_EQ(AllWeights(net),
            (std::vector<float>{0.1f, 0.2f, 0.3f, -0.4f, 0.5f, 0.6f, 1.5f, -2.0f, 2.5f}));
  EXPECT_TRUE(AllDwZero(net));
  EXPECT_EQ(net.RandomWeights, 0);
  EXPECT_EQ(msg, "");
}

TEST_F(WeightsTest, RandomSectionOrFlagRandomisesWithoutMessage) {
  // The flag value doubles as the index. Flag 0 meets a RANDOM section; flag 1 meets a stored list
  // with only 3 of the 9 values needed, which must not matter because the flag already asks for
  // random weights.
  const char* sections[] = {"WEIGHTS:RANDOM\n", "WEIGHTS:READ\n1 2 3\nWEIGHTS:STOP\n"};
  for (int flag = 0; flag < 2; ++flag) {
    NetRecord net;
    MakeNet(net, {2, 2, 1});
    net.RandomWeights = flag;
    net.FileName = WriteNet(sections[flag]);
    std::string msg;
    EXPECT_EQ(ReadWeights(net, msg), 1) << flag;
    EXPECT_EQ(msg, "");
    EXPECT_EQ(AllWeights(net), ExpectedDraws(net, kClockSeed)) << flag;
  }
}

TEST_F(WeightsTest, UnreadableWeightSectionsFallBackToRandom) {
  // Units 2, 2, 1 need exactly 2 * 3 + 1 * 3 = 9 numbers between the markers, and each case breaks
  // one condition of a good section.
  const char* cases[] = {
      "WEIGHTS:READ\n0.1 0.2 0.3\n0.4 0.5 0.6\n0.7 0.8\nWEIGHTS:STOP\n",          // one short
      "WEIGHTS:READ\n0.1 0.2 0.3\n0.4 0.5 0.6\n0.7 0.8 0.9 1.0\nWEIGHTS:STOP\n",  // one over
      "WEIGHTS:READ\n0.1 0.2 0.3\n0.4 0.5 0.6\n0.7 0.8 0.9\n",                    // no STOP
      "WEIGHTS:READ\n0.1 0.2 0.3\n0.4 nan 0.6\n0.7 0.8 0.9\nWEIGHTS:STOP\n",      // not a number
      "WEIGHTS:READ\n0.1 0.2 0.3\n0.4 1e99 0.6\n0.7 0.8 0.9\nWEIGHTS:STOP\n",     // overflows float
      "WEIGHTS:LOADED\n",                                                         // unknown value
      "CONNECTIONS:FULL\n",                                                       // no section
  };
  for (const char* sections : cases) {
    NetRecord net;
    MakeNet(net, {2, 2, 1});
    net.FileName = WriteNet(sections);
    std::string msg;
    EXPECT_EQ(ReadWeights(net, msg), 0) << sections;
    EXPECT_EQ(msg, "Error reading weights - Random initialization");
    EXPECT_EQ(net.RandomWeights, 1);
    // Values read before the fault must not survive: the whole set is drawn afresh, starting from
    // the first draw.
    EXPECT_EQ(AllWeights(net), ExpectedDraws(net, kClockSeed)) << sections;
    EXPECT_TRUE(AllDwZero(net));
  }
  NetRecord net;
  MakeNet(net, {2, 2, 1});
  // A file that is not there gives the same message as bad content, unlike a device error, which
  // is named in the message.
  net.FileName = dir_.File("missing.net");
  std::string msg;
  EXPECT_EQ(ReadWeights(net, msg), 0);
  EXPECT_EQ(msg, "Error reading weights - Random initialization");
}

// Random weights must never be saved over stored ones unasked: the reader says when the file
// held weights that it could not read.
TEST_F(WeightsTest, StoredWeightsThatCannotBeReadAreMarkedLost) {
  // 4098 characters: read as 4097 and then 1, it would fill two weights.
  const std::string longNumber = "0." + std::string(4095, '1') + "2";
  // Lost is 1 where a READ section was present but unusable, and 0 where the file held no stored
  // weights to lose.
  const struct {
    const char* what;
    std::string sections;
    int lost;
  } cases[] = {
      {"stray character", "WEIGHTS:READ\n0.1 0.2 0.3\n0.4 x0.5 0.6\n0.7 0.8 0.9\nWEIGHTS:STOP\n",
       1},
      {"nan", "WEIGHTS:READ\n0.1 0.2 0.3\n0.4 nan 0.6\n0.7 0.8 0.9\nWEIGHTS:STOP\n", 1},
      {"no STOP", "WEIGHTS:READ\n0.1 0.2 0.3\n0.4 0.5 0.6\n0.7 0.8 0.9\nCONNECTIONS:FULL\n", 1},
      {"truncated", "WEIGHTS:READ\n0.1 0.2 0.3\n0.4 0.5", 1},
      {"over-long number",
       "WEIGHTS:READ\n0.1 0.2 0.3\n0.4 0.5 0.6\n0.7 " + longNumber + "\nWEIGHTS:STOP\n", 1},
      {"unknown value", "WEIGHTS:LOADED\n", 0},
      {"no section", "CONNECTIONS:FULL\n", 0},
      {"random", "WEIGHTS:RANDOM\n", 0},
  };
  for (const auto& c : cases) {
    NetRecord net;
    MakeNet(net, {2, 2, 1});
    // Starts the flag at the opposite of the expected value, so the reader has to write it in both
    // directions; a flag merely left alone fails the case.
    net.StoredWeightsLost = 1 - c.lost;
    net.FileName = WriteNet(c.sections);
    std::string msg;
    ReadWeights(net, msg);
    EXPECT_EQ(net.StoredWeightsLost, c.lost) << c.what;
    if (c.lost) {
      EXPECT_EQ(msg, "Error reading weights - Random initialization") << c.what;
    }
  }
}

// A device error is said as such, and the weights count as lost; a content error is not.
TEST_F(WeightsTest, ReadErrorsAreReportedAsSuchNotAsBadContent) {
  const std::string text = Header("2 2 1 0 0") +
                           "WEIGHTS:READ\n0.1 0.2 0.3\n0.4 0.5 0.6\n0.7 0.8 0.9\nWEIGHTS:STOP\n"
                           "CONNECTIONS:READ\n1\n1 0 1\nCONNECTIONS:STOP\n";
  // Both strings first occur inside their own sections and not in the header, so the offsets put
  // the failure in the middle of the weight list and of the connection triple.
  const size_t inWeights = text.find("0.5"), inConnections = text.find("1 0 1");
  // Offset 10 fails in the header, so neither section is reached. A failure in the weights also
  // stops the connection reader, which has to read past them. Only the last limit lets the weights
  // through.
  for (size_t limit : {size_t(10), inWeights, inConnections}) {
    NetRecord net;
    MakeNet(net, {2, 2, 1});
    std::FILE* f = test::FailingReadStream(text, limit, EIO);
    std::string wmsg, cmsg;
    const int weights = ReadWeights(net, f, wmsg);
    // Both readers scan from the top of the stream. The error left by the first has to be cleared,
    // or the second would start on a stream already marked as failed.
    std::rewind(f);
    std::clearerr(f);
    const int connections = ReadConnections(net, f, cmsg);
    std::fclose(f);
    EXPECT_EQ(weights, limit == inConnections ? 1 : 0) << limit;
    EXPECT_EQ(connections, 0) << limit;
    if (limit != inConnections) {
      EXPECT_EQ(wmsg, "Cannot read the network file (Input/output error) - Random initialization");
      EXPECT_EQ(net.StoredWeightsLost, 1) << limit;
    }
    EXPECT_EQ(cmsg, "Cannot read the network file (Input/output error) - Fully Connecting Network");
    EXPECT_EQ(net.FullConnect, 1);
  }
  // A file that cannot be opened for a reason other than not being there.
  NetRecord net;
  MakeNet(net, {2, 2, 1});
  net.FileName = dir_.Path();  // a directory opens, and every read of it fails with EISDIR
  std::string msg;
  EXPECT_EQ(ReadWeights(net, msg), 0);
  EXPECT_EQ(msg, "Cannot read the network file (Is a directory) - Random initialization");
  EXPECT_EQ(net.StoredWeightsLost, 1);
}

TEST_F(WeightsTest, AShortWeightSectionLeavesLaterSectionsReadable) {
  NetRecord net;
  MakeNet(net, {2, 2, 1});
  net.FileName = WriteNet(
      "WEIGHTS:READ\n0.1 0.2\nWEIGHTS:STOP\nCONNECTIONS:READ\n1\n2 0 1\nCONNECTIONS:STOP\n");
  std::string msg;
  // Only 2 of 9 values are present, so the weights fall back. The connection reader looks for its
  // own section from the start of the file and is not affected.
  EXPECT_EQ(ReadWeights(net, msg), 0);
  EXPECT_EQ(ReadConnections(net, msg), 1);
  EXPECT_EQ(net.Layers[2].Mask[0][1], 0.0f);
  EXPECT_EQ(net.FullConnect, 0);
}

TEST_F(WeightsTest, MalformedFilesFallBackWithoutHarm) {
  const std::string longLine(2000000, '7');
  // The explicit length of the first case carries the string past its NUL byte, where a plain C
  // string would end. Others hold a line of two million digits, values beyond the range of float,
  // and counts at both ends of int32.
  const std::string cases[] = {
      std::string("WEIGHTS:READ\n0.1\0 0.2 0.3\nWEIGHTS:STOP\nCONNECTIONS:READ\n1\n1\0 0 1\n", 50),
      "WEIGHTS:READ\n" + longLine + "\nCONNECTIONS:READ\n" + longLine + "\n",
      "WEIGHTS:READ\n1e39 -1e39\nCONNECTIONS:READ\n2147483647\n1 0 0\n",
      "WEIGHTS:READ\n\xff\xfe\x01\x80\nCONNECTIONS:READ\n-2147483648\n",
      "\r\n\r\n\x01\x02\x03",
  };
  for (const std::string& body : cases) {
    NetRecord net;
    MakeNet(net, {2, 2, 1});
    net.FileName = WriteNet(body);
    std::string msg;
    EXPECT_EQ(ReadWeights(net, msg), 0);
    // The bound holds because every failed read ends in random weights, which lie within 0.3 of
    // zero.
    for (float w : AllWeights(net)) EXPECT_LE(std::fabs(w), 0.3f);
    ReadConnections(net, msg);
    // Source 2 of layer 1 is the bias, which no connection list may remove, so it stays 1 whatever
    // the file says.
    for (int j = 0; j < 2; ++j) EXPECT_EQ(net.Layers[1].Mask[j][2], 1.0f);
    ReadV10Weights(net, msg);
    std::vector<int32_t> grid;
    LoadLayerMask(net, false, grid, 0);
    // The grid takes its size from the record, 2 nodes by 2 sources without the bias, and not from
    // the file.
    EXPECT_EQ(grid.size(), 4u);
  }
}

TEST_F(WeightsTest, VersionOneWeightsSitBetweenTwoMarkers) {
  NetRecord net;
  MakeNet(net, {1, 1, 1});
  net.Version = 0;
  // Within the markers the order is as in the newer format: 0.5 and bias -0.5 for layer 1, then
  // 0.25 and bias 0.75 for layer 2.
  net.FileName = WriteNet("-20000\n0.5 -0.5\n0.25 0.75\n-20000\n", "1 1 1");
  std::string msg;
  ASSERT_EQ(ReadV10Weights(net, msg), 1) << msg;
  EXPECT_EQ(AllWeights(net), (std::vector<float>{0.5f, -0.5f, 0.25f, 0.75f}));
}

TEST_F(WeightsTest, VersionOneRandomLineAnywhereRandomisesQuietly) {
  NetRecord net;
  MakeNet(net, {1, 1, 1});
  // The stored list is complete and valid, yet the RANDOM line after it wins, and the reader
  // reports success without a message.
  net.FileName = WriteNet("-20000\n0.5 -0.5\n0.25 0.75\n-20000\nRANDOM weights\n", "1 1 1");
  std::string msg;
  EXPECT_EQ(ReadV10Weights(net, msg), 1);
  EXPECT_EQ(msg, "");
  EXPECT_EQ(AllWeights(net), ExpectedDraws(net, kClockSeed));
}

TEST_F(WeightsTest, BrokenVersionOneWeightsRandomiseWithMessage) {
  const char* cases[] = {
      "0.5 -0.5\n0.25 0.75\n-20000\n",     // no opening marker
      "-20000\n0.5 -0.5\n0.25\n-20000\n",  // a value short
      "-20000\n0.5 -0.5\n0.25 0.75\n",     // no closing marker
      "-20000\n0.5 -0.5\n0.25 0.75 1\n",   // something else where the marker belongs
  };
  for (const char* body : cases) {
    NetRecord net;
    MakeNet(net, {1, 1, 1});
    net.FileName = WriteNet(body, "1 1 1");
    std::string msg;
    EXPECT_EQ(ReadV10Weights(net, msg), 0) << body;
    EXPECT_EQ(msg, "Error Reading Version 1.0 Weights - Randomize");
    EXPECT_EQ(AllWeights(net), ExpectedDraws(net, kClockSeed)) << body;
  }
  NetRecord net;
  MakeNet(net, {1, 1, 1});
  net.FileName = dir_.File("missing.net");
  std::string msg;
  EXPECT_EQ(ReadV10Weights(net, msg), 0);
  EXPECT_EQ(msg, "Error Reading Version 1.0 Weights - Randomize");
}

// Every mask entry of layers 1.. except the listed (layer, node, source) ones is 1.
void ExpectMaskExcept(const NetRecord& net, std::vector<std::array<int, 3>> removed) {
  // Includes the bias column, so a call also proves that no bias was cut off. An empty list means
  // fully connected.
  for (int i = 1; i < net.nLayers; ++i)
    for (int j = 0; j < net.Layers[i].nUnits; ++j)
      for (int k = 0; k <= net.Layers[i - 1].nUnits; ++k) {
        bool off = false;
        for (auto& r : removed) off = off || (r[0] == i && r[1] == j && r[2] == k);
        EXPECT_EQ(net.Layers[i].Mask[j][k], off ? 0.0f : 1.0f) << i << " " << j << " " << k;
      }
}

TEST_F(WeightsTest, ListedConnectionsAreRemovedWithZeroWeight) {
  NetRecord net;
  MakeNet(net, {2, 2, 1});
  // A non-zero start makes the zeroing of removed connections visible, and shows that the weights
  // of the others are kept.
  FillWeights(net, 0.5f);
  // The count comes first, then one triple per removed connection: layer, node, source, all
  // counted from 0.
  net.FileName = WriteNet("CONNECTIONS:READ\n2\n1 0 1\n2 0 0\nCONNECTIONS:STOP\n");
  std::string msg;
  ASSERT_EQ(ReadConnections(net, msg), 1) << msg;
  ExpectMaskExcept(net, {{1, 0, 1}, {2, 0, 0}});
  EXPECT_EQ(net.Layers[1].W[0][1], 0.0f);
  EXPECT_EQ(net.Layers[2].W[0][0], 0.0f);
  EXPECT_EQ(net.Layers[1].W[0][0], 0.5f);
  EXPECT_EQ(net.FullConnect, 0);

  net.FileName = WriteNet("CONNECTIONS:FULL\n");
  // Read into the same record, FULL has to restore the two mask entries that the previous list
  // removed.
  ASSERT_EQ(ReadConnections(net, msg), 1);
  ExpectMaskExcept(net, {});
  EXPECT_EQ(net.FullConnect, 1);
}

TEST_F(WeightsTest, BadConnectionListsConnectFullyWithMessage) {
  const char* cases[] = {
      "CONNECTIONS:READ\n2\n1 0 1\n0 0 0\nCONNECTIONS:STOP\n",  // layer 0
      "CONNECTIONS:READ\n1\n3 0 0\nCONNECTIONS:STOP\n",         // beyond the output layer
      "CONNECTIONS:READ\n1\n1 0 2\nCONNECTIONS:STOP\n",         // source is the bias column
      "CONNECTIONS:READ\n1\n1 2 0\nCONNECTIONS:STOP\n",         // no node 2 in layer 1
      "CONNECTIONS:READ\n1\n1 -1 0\nCONNECTIONS:STOP\n",        // negative node
      "CONNECTIONS:READ\n2\n1 0 1\n1 1\nCONNECTIONS:STOP\n",    // incomplete triple
      "CONNECTIONS:READ\nCONNECTIONS:STOP\n",                   // no count
  };
  for (const char* sections : cases) {
    NetRecord net;
    MakeNet(net, {2, 2, 1});
    FillWeights(net, 0.5f);
    net.FileName = WriteNet(sections);
    std::string msg;
    EXPECT_EQ(ReadConnections(net, msg), 0) << sections;
    EXPECT_EQ(msg, "Error Reading Connections - Fully Connecting Network");
    // Some cases list the valid triple 1 0 1 before the fault; a removal already applied by then
    // must be undone too.
    ExpectMaskExcept(net, {});
    EXPECT_EQ(net.FullConnect, 1);
  }
  NetRecord net;
  MakeNet(net, {2, 2, 1});
  net.FileName = dir_.File("missing.net");
  std::string msg;
  EXPECT_EQ(ReadConnections(net, msg), 0);
  EXPECT_EQ(msg, "Error Reading Connections - Fully Connecting Network");
}

// Writes a pending editor file for layer i: little-endian int32 values, node then source.
std::string WritePending(int layer, const std::vector<int32_t>& grid) {
  const std::string path = TempFilePath(CFormat("~kova%d.cnx", layer));
  std::string bytes;
  // Bytes are shifted out lowest first, so the file is the same on any host: 1 becomes 01 00 00
  // 00. The cast to unsigned keeps the shift well defined for negative values.
  for (int32_t v : grid)
    for (int b = 0; b < 4; ++b) bytes.push_back(char((uint32_t(v) >> (8 * b)) & 0xFF));
  WriteFile(path, bytes);
  return path;
}

TEST_F(WeightsTest, PendingEditsReplaceTheLayerMaskAndAreDeleted) {
  NetRecord net;
  MakeNet(net, {2, 2, 1});
  FillWeights(net, 0.5f);
  net.FileName = WriteNet("CONNECTIONS:READ\n2\n1 0 0\n2 0 1\nCONNECTIONS:STOP\n");
  // Layer 1: 1 0 0 is restored, 1 1 0 removed. Layer 2 has no pending file.
  const std::string path = WritePending(1, {1, 1, 0, 1});
  net.Layers[1].CnxFile = 1;
  std::string msg;
  ASSERT_EQ(ReadConnections(net, msg), 1) << msg;
  ExpectMaskExcept(net, {{1, 1, 0}, {2, 0, 1}});
  EXPECT_EQ(net.Layers[1].W[0][0], 0.0f);  // restored, with the weight the file's list gave it
  EXPECT_EQ(net.Layers[1].W[1][0], 0.0f);
  EXPECT_EQ(net.Layers[1].W[1][1], 0.5f);
  EXPECT_EQ(net.FullConnect, 0);
  // The edits are used up by one read: the file is gone and the flag cleared, so a later read does
  // not apply them again.
  EXPECT_FALSE(test::FileExists(path));
  EXPECT_EQ(net.Layers[1].CnxFile, 0);
}

TEST_F(WeightsTest, PendingFlagWithoutFileKeepsTheListedMask) {
  NetRecord net;
  MakeNet(net, {2, 2, 1});
  net.FileName = WriteNet("CONNECTIONS:READ\n1\n2 0 1\nCONNECTIONS:STOP\n");
  // Clears away any file of that name, so that the flag set next really points at nothing.
  std::remove(TempFilePath("~kova2.cnx").c_str());
  net.Layers[2].CnxFile = 1;
  std::string msg;
  ASSERT_EQ(ReadConnections(net, msg), 1);
  ExpectMaskExcept(net, {{2, 0, 1}});
}

TEST_F(WeightsTest, ShortPendingFileConnectsFullyWithMessage) {
  NetRecord net;
  MakeNet(net, {2, 2, 1});
  net.FileName = WriteNet("CONNECTIONS:FULL\n");
  WritePending(1, {1, 0, 1});  // one value short of 2 x 2
  net.Layers[1].CnxFile = 1;
  std::string msg;
  EXPECT_EQ(ReadConnections(net, msg), 0);
  EXPECT_EQ(msg, "Error Reading Connections - Fully Connecting Network");
  ExpectMaskExcept(net, {});
  EXPECT_EQ(net.FullConnect, 1);
  // The test does not rely on the failed read to delete the pending file, so it removes the file
  // itself.
  std::remove(TempFilePath("~kova1.cnx").c_str());
}

TEST_F(WeightsTest, RemovedConnectionStaysExactlyZeroThroughTraining) {
  NetRecord net;
  MakeNet(net, {3, 3, 1}, 4);
  net.FileName =
      WriteNet("WEIGHTS:RANDOM\nCONNECTIONS:READ\n1\n1 0 2\nCONNECTIONS:STOP\n", "3 3 1 0 0");
  std::string msg;
  ASSERT_EQ(ReadWeights(net, msg), 1);
  // Comes after the weights, because removing a connection also sets its weight to zero, and that
  // zero is the starting point of the training.
  ASSERT_EQ(ReadConnections(net, msg), 1);
  net.Eta = 0.5f;
  net.Alpha = 0.9f;
  net.FastProp = 0.5f;
  for (int r = 0; r < 4; ++r) {
    // The inputs cycle through 0.15, 0.35, 0.55 and 0.75, shifted by one per record, so all
    // sources are non-zero and would push on the removed weight.
    for (int k = 0; k < 3; ++k) net.Layers[0].Out[r][k] = 0.15f + 0.2f * float((r + k) % 4);
    net.Targets[r][0] = r % 2 ? 0.85f : 0.15f;
  }
  for (int iteration = 0; iteration < 200; ++iteration) {
    // One update per pass over all four records: gradients are cleared once, added up record by
    // record, then applied. Each BackPropagate needs the outputs of the ForwardTrain just before
    // it.
    ClearGradients(net);
    for (int r = 0; r < 4; ++r) {
      ForwardTrain(net, r);
      BackPropagate(net, r);
    }
    UpdateWeights(net);
  }
  // Compared exactly, since any gradient or momentum reaching the removed connection would show
  // after 200 updates. The neighbouring weight below shows that the rest of the row is still in
  // use.
  EXPECT_EQ(net.Layers[1].W[0][2], 0.0f);
  EXPECT_NE(net.Layers[1].W[0][1], 0.0f);
}

TEST_F(WeightsTest, LayerMaskComesFromThePendingFileOrTheFileList) {
  NetRecord net;
  // Only the layer sizes and the file name are filled in; LoadLayerMask works without allocated
  // weights or masks.
  net.nLayers = 3;
  net.Layers[0].nUnits = 2;
  net.Layers[1].nUnits = 2;
  net.Layers[2].nUnits = 1;
  // ReadConnections would reject the whole list for a triple outside the network; here such
  // triples are passed over and the others still count.
  net.FileName = WriteNet(
      "CONNECTIONS:READ\n4\n1 1 0\n2 0 1\n1 5 0\n1 0 7\nCONNECTIONS:STOP\n");  // two outside
  std::vector<int32_t> grid;
  // The last argument counts weight layers from 0, so 0 means layer 1 and 1 means layer 2. The
  // triple 1 1 0 clears index 1 * 2 + 0 = 2 of the grid.
  LoadLayerMask(net, false, grid, 0);
  EXPECT_EQ(grid, (std::vector<int32_t>{1, 1, 0, 1}));
  LoadLayerMask(net, false, grid, 1);
  EXPECT_EQ(grid, (std::vector<int32_t>{1, 0}));

  WritePending(1, {0, 1, 1, 0});
  // With the pending argument true the grid comes from the editor's file alone; the removal of 1 1
  // 0 listed in the network file no longer shows.
  LoadLayerMask(net, true, grid, 0);
  EXPECT_EQ(grid, (std::vector<int32_t>{0, 1, 1, 0}));
  EXPECT_TRUE(test::FileExists(TempFilePath("~kova1.cnx")));  // the editor's file stays
  std::remove(TempFilePath("~kova1.cnx").c_str());
  LoadLayerMask(net, true, grid, 0);  // pending but gone: everything present
  EXPECT_EQ(grid, (std::vector<int32_t>{1, 1, 1, 1}));

  net.FileName.clear();
  LoadLayerMask(net, false, grid, 0);
  EXPECT_EQ(grid, (std::vector<int32_t>{1, 1, 1, 1}));
}

}  // namespace
}  // namespace kova
