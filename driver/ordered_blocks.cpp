/*
 * Worker threads make blocks in parallel and the calling thread takes them in order through a
 * bounded ring of slots. A worker claims the next index under the mutex, makes the text without
 * the lock and puts it in the ring; the consumer empties the slots in index order, and each one
 * emptied lets another block be claimed. The first exception a worker meets ends the run. Started
 * threads are joined before the run returns or throws.
 */
#include "driver/ordered_blocks.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace varnel {
namespace {

// Blocks made ahead of the consumer, per thread: enough to keep every worker
// busy while the consumer writes, few enough to bound the memory held.
constexpr std::size_t kBlocksAheadPerThread = 4;

// next_ stays at or below taken_ + slots_.size(), so blocks claimed but not yet taken have
// different slots. With 3 workers there are 12 slots: block 12 shares slot 0 with block 0 and
// cannot be claimed until block 0 is taken.
class BlockPipeline {
 public:
  BlockPipeline(std::size_t block_count, std::size_t window)
      : block_count_(block_count), slots_(window) {}

  void work(const std::function<std::string(std::size_t)>& make_block) {
    for (;;) {
      std::size_t index = 0;
      {
        std::unique_lock lock(mutex_);
        // Once the last block is claimed this stays false, so idle workers sleep here until stop()
        // or a failure wakes them.
        space_.wait(lock, [&] {
          return stopped_ || (next_ < block_count_ && next_ < taken_ + slots_.size());
        });
        if (stopped_ || next_ >= block_count_) return;
        index = next_++;
      }
      std::optional<std::string> block;
      try {
        block = make_block(index);
      } catch (...) {
        std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
        stopped_ = true;
        // Both sides are woken: the consumer may be waiting for the very block that failed, other
        // workers for room.
        space_.notify_all();
        ready_.notify_all();
        return;
      }
      std::lock_guard lock(mutex_);
      slots_[index % slots_.size()] = std::move(block);
      ready_.notify_all();
    }
  }

  bool consume(const std::function<bool(std::string&)>& take_block) {
    for (std::size_t index = 0; index < block_count_; ++index) {
      std::string block;
      {
        std::unique_lock lock(mutex_);
        std::optional<std::string>& slot = slots_[index % slots_.size()];
        ready_.wait(lock, [&] { return failure_ || slot.has_value(); });
        // Tested before the slot, so a failure ends the run even when this block is ready.
        if (failure_) break;
        block = std::move(*slot);
        // A moved-from optional still holds a value; without the reset the next block of this slot
        // would seem ready at once.
        slot.reset();
        ++taken_;
        space_.notify_all();
      }
      if (!take_block(block)) {
        stop();
        return false;
      }
    }
    // Reached after a failure too, so true means success only when failure() is null.
    stop();
    return true;
  }

  void stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    space_.notify_all();
  }

  std::exception_ptr failure() {
    std::lock_guard lock(mutex_);
    return failure_;
  }

 private:
  const std::size_t block_count_;
  std::mutex mutex_;
  std::condition_variable space_;                  // a worker may take the next block
  std::condition_variable ready_;                  // a block was made (or a worker failed)
  std::vector<std::optional<std::string>> slots_;  // block i in slot i % size
  std::size_t next_ = 0;                           // the next block to make
  std::size_t taken_ = 0;                          // blocks passed to the consumer
  bool stopped_ = false;
  std::exception_ptr failure_;
};

}  // namespace

// The whole text must be a number: "8" gives 8 and "1000" gives 256, while "8x", "0" or a value
// too big for int falls back to hardware.
int thread_count(const char* env_value, unsigned hardware) {
  if (env_value != nullptr && *env_value != '\0') {
    int value = 0;
    const char* end = env_value + std::strlen(env_value);
    const auto [ptr, ec] = std::from_chars(env_value, end, value);
    if (ec == std::errc() && ptr == end && value > 0)
      return value < kMaxThreads ? value : kMaxThreads;
  }
  if (hardware == 0) return 1;
  return hardware < static_cast<unsigned>(kMaxThreads) ? static_cast<int>(hardware) : kMaxThreads;
}

int thread_count_from_environment() {
  return thread_count(std::getenv("VARNEL_THREADS"), std::thread::hardware_concurrency());
}

bool run_ordered_blocks(std::size_t block_count, int threads,
                        const std::function<std::string(std::size_t)>& make_block,
                        const std::function<bool(std::string&)>& take_block) {
  // Never more workers than blocks; zero blocks give zero workers, and the serial loop below
  // returns true at once.
  const std::size_t workers =
      std::min<std::size_t>(threads > 1 ? static_cast<std::size_t>(threads) : 1, block_count);
  if (workers <= 1) {
    for (std::size_t index = 0; index < block_count; ++index) {
      std::string block = make_block(index);
      if (!take_block(block)) return false;
    }
    return true;
  }
  BlockPipeline pipeline(block_count, workers * kBlocksAheadPerThread);
  std::vector<std::thread> pool;
  pool.reserve(workers);
  // A thread the system refuses (a process limit) leaves the work to those
  // started; with none, the calling thread does it all.
  for (std::size_t i = 0; i < workers; ++i) {
    try {
      pool.emplace_back([&] { pipeline.work(make_block); });
    } catch (const std::system_error&) {
      break;
    }
  }
  if (pool.empty()) return run_ordered_blocks(block_count, 1, make_block, take_block);
  bool completed = false;
  try {
    completed = pipeline.consume(take_block);
  } catch (...) {
    // Destroying a joinable thread would terminate the program, and waiting workers end only once
    // stopped.
    pipeline.stop();
    for (std::thread& thread : pool) thread.join();
    throw;
  }
  for (std::thread& thread : pool) thread.join();
  // Read after the joins, when no worker can still set it; a worker's exception wins even over a
  // stop by take_block.
  if (const std::exception_ptr failure = pipeline.failure()) std::rethrow_exception(failure);
  return completed;
}

}  // namespace varnel
