// A bound on glibc's malloc arenas for the whole process. glibc gives threads arenas of their
// own, up to eight per core, and an arena keeps the memory its threads freed for their next
// allocations. With one thread per Modbus port beside the HTTP workers, each worker's arena ends
// up holding the high-water mark of the largest requests it decoded (a polled batch of 20,000
// values is such a request, every second), so resident memory grows with the number of threads
// rather than with the tags. A few shared arenas keep that memory in one place; the threads here
// allocate little per cycle, so they hardly contend for them.
//
// Call once at process start, before any thread: glibc fixes the number of arenas for good once
// more than eight exist, after which the bound no longer takes effect.
#pragma once

namespace tavrix::devices::modbus {

inline constexpr int kMaxMallocArenas = 2;

void bound_malloc_arenas(int max_arenas = kMaxMallocArenas);

}  // namespace tavrix::devices::modbus
