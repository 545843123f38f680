// The worker pool: threads started on first use and kept for the life of the process. A job is
// published under a mutex with a generation number; workers take pieces through an atomic
// counter and report through another; the caller takes pieces too and then waits for the rest.
#include "engine/Workers.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KOVA_PAUSE() _mm_pause()
#else
#define KOVA_PAUSE() ((void)0)
#endif

namespace kova::workers {
namespace {

// How long a thread spins for the next job (a worker) or for the last piece (the caller) before
// it sleeps: the passes of one batch come up to a few hundred microseconds apart (the patterns'
// bookkeeping runs between them on the calling thread), while a halt lasts far longer.
// Sleeping early matters when other programs hold the cores and a spinning thread would keep
// the one it waits for from running.
constexpr auto kSpin = std::chrono::microseconds(250);
// Pause instructions between two looks at the clock while spinning.
constexpr int kPausesPerLook = 32;

// Spins until done() or kSpin has passed; true when done() came true.
template <class Done>
bool SpinFor(Done done) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (;;) {
    for (int i = 0; i < kPausesPerLook; ++i) {
      if (done()) return true;
      KOVA_PAUSE();
    }
    if (std::chrono::steady_clock::now() >= until) return done();
  }
}

thread_local int32_t tSlot = 0;

class Pool {
 public:
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      ++generation_;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void Run(int32_t pieces, int32_t helpers, PieceFn body, void* ctx) {
    EnsureWorkers(helpers);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      body_ = body;
      ctx_ = ctx;
      pieces_ = pieces;
      wanted_ = helpers;
      done_.store(0, std::memory_order_relaxed);
      const uint64_t gen = generation_.load(std::memory_order_relaxed) + 1;
      ticket_.store(gen << 32, std::memory_order_relaxed);
      generation_.store(gen, std::memory_order_release);
    }
    wake_.notify_all();
    TakePieces(generation_.load(std::memory_order_relaxed), body, ctx, pieces);
    if (SpinFor([&] { return done_.load(std::memory_order_acquire) >= pieces; })) return;
    for (int32_t d = done_.load(std::memory_order_acquire); d < pieces;
         d = done_.load(std::memory_order_acquire))
      done_.wait(d, std::memory_order_acquire);
  }

 private:
  void EnsureWorkers(int32_t n) {
    while (int32_t(threads_.size()) < n) {
      const int32_t index = int32_t(threads_.size());
      threads_.emplace_back([this, index] {
        tSlot = index + 1;
        Loop(index);
      });
    }
  }

  // The ticket holds the job's generation above the next piece number, so a worker that is
  // late for job gen can never take a piece of the job after it.
  void TakePieces(uint64_t gen, PieceFn body, void* ctx, int32_t pieces) {
    for (;;) {
      uint64_t t = ticket_.load(std::memory_order_acquire);
      do {
        if (t >> 32 != gen || int32_t(t & 0xffffffffu) >= pieces) return;
      } while (!ticket_.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel));
      body(ctx, int32_t(t & 0xffffffffu), pieces);
      done_.fetch_add(1, std::memory_order_acq_rel);
      done_.notify_all();
    }
  }

  void Loop(int32_t index) {
    uint64_t seen = 0;
    for (;;) {
      // A short spin for the next job, then sleep until one is published for this worker.
      SpinFor([&] { return generation_.load(std::memory_order_acquire) != seen; });
      PieceFn body;
      void* ctx;
      int32_t pieces;
      uint64_t gen;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return generation_.load() != seen; });
        seen = gen = generation_.load();
        if (stop_) return;
        if (index >= wanted_) continue;  // this job needs fewer workers
        body = body_;
        ctx = ctx_;
        pieces = pieces_;
      }
      TakePieces(gen, body, ctx, pieces);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::thread> threads_;
  std::atomic<uint64_t> generation_{0};
  bool stop_ = false;
  PieceFn body_ = nullptr;
  void* ctx_ = nullptr;
  int32_t pieces_ = 0, wanted_ = 0;
  std::atomic<uint64_t> ticket_{0};
  std::atomic<int32_t> done_{0};
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

std::atomic<int32_t> gCount{0};  // 0: not chosen yet

}  // namespace

int32_t DefaultThreadCount() {
  if (const char* env = std::getenv("KOVA_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(env, &end, 10);
    if (end != env && *end == '\0' && n >= 1 && n <= kMaxThreads) return int32_t(n);
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores < 1 ? 1 : cores > unsigned(kMaxThreads) ? kMaxThreads : int32_t(cores);
}

int32_t ThreadCount() {
  int32_t n = gCount.load(std::memory_order_relaxed);
  if (n < 1) {
    n = DefaultThreadCount();
    gCount.store(n, std::memory_order_relaxed);
  }
  return n;
}

void SetThreadCount(int32_t n) {
  gCount.store(n < 1             ? DefaultThreadCount()
               : n > kMaxThreads ? kMaxThreads
                                 : n,
               std::memory_order_relaxed);
}

void Run(int32_t pieces, PieceFn body, void* ctx, int32_t maxThreads) {
  int32_t threads = ThreadCount();
  if (maxThreads > 0 && maxThreads < threads) threads = maxThreads;
  if (pieces > 0 && (threads <= 1 || pieces == 1)) {
    for (int32_t k = 0; k < pieces; ++k) body(ctx, k, pieces);
    return;
  }
  if (pieces < 1) return;
  // One job at a time: a Run from inside a piece, or from a second thread while a job is out,
  // computes its pieces on the calling thread.
  static std::atomic<bool> busy{false};
  if (busy.exchange(true, std::memory_order_acquire)) {
    for (int32_t k = 0; k < pieces; ++k) body(ctx, k, pieces);
    return;
  }
  ThePool().Run(pieces, (pieces < threads ? pieces : threads) - 1, body, ctx);
  busy.store(false, std::memory_order_release);
}

int32_t Slot() { return tSlot; }

int32_t PiecesFor(int64_t work, int64_t units) {
  int64_t pieces = work / kMinWork;
  const int64_t threads = ThreadCount();
  if (threads <= 1) return 1;
  if (pieces > kPiecesPerThread * threads) pieces = kPiecesPerThread * threads;
  if (pieces > units) pieces = units;
  return pieces < 1 ? 1 : int32_t(pieces);
}

}  // namespace kova::workers
