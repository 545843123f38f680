// The engine's worker threads. A product is cut into pieces of whole output elements (rows of
// a matrix, groups of patterns); each piece is computed by one thread from start to end, so the
// order of every sum, and with it every result, is the same for any number of threads.
#pragma once

#include <cstdint>

namespace kova::workers {

// Threads the engine uses, the calling thread included (at least 1). Until SetThreadCount is
// called: KOVA_THREADS when it holds a whole number from 1 to kMaxThreads, else every core.
int32_t ThreadCount();
// n < 1 restores the default. Call only while no training pass is running.
void SetThreadCount(int32_t n);
// The count that KOVA_THREADS (or, without it, the machine) asks for.
int32_t DefaultThreadCount();

constexpr int32_t kMaxThreads = 256;

// A piece of work: body(ctx, piece, pieces) computes piece `piece` of `pieces`.
using PieceFn = void (*)(void* ctx, int32_t piece, int32_t pieces);

// Runs pieces 0 .. pieces-1, spread over the calling thread and up to min(pieces, threads) - 1
// workers (threads: ThreadCount(), or maxThreads when that is smaller and above 0), and returns
// when all are done. Threads take the pieces one after another, so that a thread the system
// keeps waiting holds up one small piece, not a share of the job. Workers that have
// nothing to do sleep on a condition variable after a spin of 250 microseconds (so that the
// passes of one batch follow each other quickly); no thread spins while training is halted.
void Run(int32_t pieces, PieceFn body, void* ctx, int32_t maxThreads = 0);

// Run with a callable f(piece, pieces).
template <class F>
void RunPieces(int32_t pieces, F& f, int32_t maxThreads = 0) {
  Run(
      pieces, [](void* c, int32_t piece, int32_t n) { (*static_cast<F*>(c))(piece, n); }, &f,
      maxThreads);
}

// The thread running a piece: 0 for the caller of Run, 1 .. for the workers it uses (below its
// thread count), for per-thread scratch.
int32_t Slot();

// The pieces worth making for `work` multiply-adds cut into at most `units` parts: one piece
// per kMinWork multiply-adds, at most kPiecesPerThread * ThreadCount() and at most units.
int32_t PiecesFor(int64_t work, int64_t units);
constexpr int64_t kMinWork = 128 * 1024;
constexpr int32_t kPiecesPerThread = 4;

// [begin, end) of piece `piece` of `pieces` over count units, boundaries at multiples of grain.
inline void PieceRange(int64_t count, int64_t grain, int32_t piece, int32_t pieces, int64_t* begin,
                       int64_t* end) {
  if (pieces == 1) {
    *begin = 0;
    *end = count;
    return;
  }
  const int64_t units = (count + grain - 1) / grain;
  *begin = units * piece / pieces * grain;
  *end = units * (piece + 1) / pieces * grain;
  if (*begin > count) *begin = count;
  if (*end > count) *end = count;
}

}  // namespace kova::workers
