#pragma once
// Work cut into numbered blocks, made by worker threads and handed to one
// consumer strictly in block order: the consumer sees the same texts in the
// same order whatever the number of threads.

#include <cstddef>
#include <functional>
#include <string>

namespace varnel {

// The number of threads for work without a screen: VARNEL_THREADS when it
// holds a positive number (at most kMaxThreads), else the machine's cores;
// at least 1. env_value may be null; hardware is what the machine reports
// (0 when it does not know).
inline constexpr int kMaxThreads = 256;
int thread_count(const char* env_value, unsigned hardware);
// thread_count of this process's VARNEL_THREADS and cores.
int thread_count_from_environment();

// Makes blocks 0 .. block_count-1 with make_block (called from up to
// `threads` threads at once, so it must only read shared state) and passes
// each to take_block in order on the calling thread. take_block returns
// false to stop: no block after it is taken. With one thread everything runs
// on the calling thread. An exception thrown by make_block is rethrown here.
// Returns false when take_block stopped the run.
bool run_ordered_blocks(std::size_t block_count, int threads,
                        const std::function<std::string(std::size_t)>& make_block,
                        const std::function<bool(std::string&)>& take_block);

}  // namespace varnel
