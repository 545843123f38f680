// The history store's 32-byte little-endian records: exact layout, round trip, a partly
// written last record, and a failing stream.
#include "engine/HistoryStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/TestSupport.h"

namespace kova {
namespace {

TEST(HistoryStore, RecordLayoutAndRoundTrip) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  // 258 is 256 + 2, so its two low bytes are non-zero and differ, which makes a wrong byte order
  // show in the comparison below.
  const HistoryRecord a{258, 1.0f, -2.0f, 0.5f, 0.25f, 0.0f, 100.0f, 12.5f};
  const HistoryRecord b{-1, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
  ASSERT_TRUE(AppendHistory(f, a));
  ASSERT_TRUE(AppendHistory(f, b));

  unsigned char bytes[64];
  // The stream has just been written to, and C requires a repositioning call before it may be
  // read.
  std::rewind(f);
  ASSERT_EQ(std::fread(bytes, 1, sizeof bytes + 1, f), sizeof bytes);
  const unsigned char first[32] = {0x02, 0x01, 0, 0, 0,    0,    0x80, 0x3f, 0,    0,   0,
                                   0xc0, 0,    0, 0, 0x3f, 0,    0,    0x80, 0x3e, 0,   0,
                                   0,    0,    0, 0, 0xc8, 0x42, 0,    0,    0x48, 0x41};
  for (int i = 0; i < 32; ++i) EXPECT_EQ(bytes[i], first[i]) << "byte " << i;

  // A record cut short by a failed write is not read.
  std::fseek(f, 0, SEEK_END);
  // 20 more bytes make 84: two whole records and a tail. The stream then stands at its end, so
  // ReadHistory has to go back to the start itself to return both.
  std::fwrite(bytes, 1, 20, f);
  const std::vector<HistoryRecord> records = ReadHistory(f);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Iteration, 258);
  EXPECT_EQ(records[0].TolTest, 12.5f);
  EXPECT_EQ(records[1].Iteration, -1);
  EXPECT_EQ(records[1].RmsTrain, 0.1f);
  EXPECT_EQ(records[1].Eta, 0.3f);
  EXPECT_EQ(records[1].CorrTest, 0.5f);
  EXPECT_EQ(records[1].TolTest, 0.7f);
  std::fclose(f);
}

TEST(HistoryStore, FailedWriteIsReported) {
  // One 32-byte record fits within 40 and a second, ending at 64, does not. The failure must show
  // in the second return value, before the stream is closed.
  std::FILE* f = test::FailingStream(40);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(AppendHistory(f, HistoryRecord{}));
  EXPECT_FALSE(AppendHistory(f, HistoryRecord{}));
  std::fclose(f);
  EXPECT_FALSE(AppendHistory(nullptr, HistoryRecord{}));
  EXPECT_TRUE(ReadHistory(nullptr).empty());
}

}  // namespace
}  // namespace kova
