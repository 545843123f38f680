// Graph kinds by number and name.
#include "graph/GraphModel.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

TEST(GraphKind, NamesAndNumbers) {
  GraphKind k;
  ASSERT_TRUE(GraphKindFromText("contours", k));
  EXPECT_EQ(k, GraphKind::Contours);
  ASSERT_TRUE(GraphKindFromText("13", k));
  EXPECT_EQ(k, GraphKind::TolTestHistory);
  EXPECT_STREQ(GraphKindName(GraphKind::Scatter), "scatter");
  ASSERT_TRUE(GraphKindFromText("rms-both", k));
  EXPECT_EQ(k, GraphKind::RmsBothHistory);
  EXPECT_EQ(HistoryColumn(k), 1);  // its AutoSave marks sit on the test curve
  EXPECT_FALSE(GraphKindFromText("15", k));
  EXPECT_FALSE(GraphKindFromText("", k));
  EXPECT_FALSE(GraphKindFromText("03", k));
  EXPECT_EQ(HistoryColumn(GraphKind::TolTestHistory), 6);
  EXPECT_EQ(HistoryColumn(GraphKind::Scatter), -1);
}

}  // namespace
}  // namespace kova
