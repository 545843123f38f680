// The worker pool: pieces cover a range exactly once whatever the count, every piece runs, and
// idle workers sleep instead of spinning.
#include "engine/Workers.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kova {
namespace {

struct ThreadChoice {
  explicit ThreadChoice(int32_t n) { workers::SetThreadCount(n); }
  ~ThreadChoice() { workers::SetThreadCount(0); }
};

TEST(Workers, PiecesCoverTheRangeOnceOnGrainBoundaries) {
  struct Case {
    int64_t count, grain;
    int32_t pieces;
  };
  const Case cases[] = {{0, 8, 3}, {1, 8, 4}, {7, 8, 2}, {100, 8, 3}, {128, 12, 8}, {1000, 1, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " by " << c.grain << " in " << c.pieces);
    int64_t next = 0;
    for (int32_t p = 0; p < c.pieces; ++p) {
      int64_t b, e;
      workers::PieceRange(c.count, c.grain, p, c.pieces, &b, &e);
      EXPECT_EQ(b, next);
      EXPECT_LE(b, e);
      if (e < c.count) {
        EXPECT_EQ(e % c.grain, 0);
      }
      next = e;
    }
    EXPECT_EQ(next, c.count);
  }
}

// Many short jobs one after another (as the passes of a batch come), with fewer and more
// pieces than threads: every piece of every job runs exactly once, on a thread slot below the
// thread count.
TEST(Workers, EveryPieceOfEveryJobRunsOnce) {
  for (int32_t threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    ThreadChoice choice(threads);
    for (int job = 0; job < 2000; ++job) {
      const int32_t wanted = 1 + job % 9;
      std::vector<std::atomic<int>> hits(static_cast<size_t>(wanted));
      std::atomic<int32_t> seenPieces{0}, maxSlot{0};
      auto piece = [&](int32_t k, int32_t pieces) {
        hits[size_t(k)]++;
        seenPieces = pieces;
        if (workers::Slot() > maxSlot) maxSlot = workers::Slot();
      };
      workers::RunPieces(wanted, piece);
      ASSERT_EQ(seenPieces.load(), wanted);
      ASSERT_LT(maxSlot.load(), threads);
      for (int32_t k = 0; k < wanted; ++k) ASSERT_EQ(hits[size_t(k)].load(), 1);
    }
  }
}

// The state letter of every thread of this process except the calling one ('R' running).
std::vector<char> OtherThreadStates() {
  std::vector<char> states;
  const std::string self = std::to_string(gettid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    if (entry.path().filename() == self) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close != std::string::npos && close + 2 < text.size()) states.push_back(text[close + 2]);
  }
  return states;
}

TEST(Workers, IdleWorkersSleep) {
  ThreadChoice choice(4);
  std::atomic<int> sum{0};
  auto piece = [&](int32_t k, int32_t) { sum += k; };
  workers::RunPieces(4, piece);
  ASSERT_EQ(sum.load(), 6);
  // Workers spin a little before they sleep: wait until none is running (a worker that spins
  // on never lets this happen, and the checks below then fail).
  test::WaitUntil([] {
    const std::vector<char> states = OtherThreadStates();
    return std::count(states.begin(), states.end(), 'R') == 0;
  });
  const std::vector<char> states = OtherThreadStates();
  EXPECT_GE(states.size(), 3u);
  for (char s : states) EXPECT_NE(s, 'R') << "a worker spins while there is no work";
}

}  // namespace
}  // namespace kova
