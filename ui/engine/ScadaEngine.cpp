// The render engine holds the worker's record array in its own linear memory; all mapping, tag
// and drawing logic lives in the worker. Built for wasm32 without a C library: the few pieces a
// library would give (a heap, zeroing, copying) are here.
#include <stddef.h>
#include <stdint.h>

extern "C" {
// Provided by the loader: a length error is thrown to the caller; an abort ends the engine.
__attribute__((import_module("env"), import_name("lengthError"))) void lengthError();
__attribute__((import_module("env"), import_name("abortOOM"))) void abortOOM();

extern unsigned char __heap_base;

// The compiler may turn loops into calls of these; bulk memory makes the builtins single instructions.
void* memset(void* to, int value, size_t n) {
  __builtin_memset(to, value, n);
  return to;
}
void* memcpy(void* to, const void* from, size_t n) {
  __builtin_memcpy(to, from, n);
  return to;
}
}

// Placement new without the C++ library.
inline void* operator new(size_t, void* at) noexcept { return at; }

namespace {

constexpr uint32_t kRecordBytes = 64;
constexpr uint32_t kMaxRecords = 1u << 26;
constexpr uint32_t kPageBytes = 65536;

[[noreturn]] void outOfMemory() {
  abortOOM();
  __builtin_trap();
}

// First-fit blocks laid end to end from the heap base; freed neighbours merge when walked.
struct BlockHeader {
  uint32_t size;  // whole block, header included
  uint32_t used;
};

uintptr_t heapTop = 0;

uintptr_t heapStart() {
  return (reinterpret_cast<uintptr_t>(&__heap_base) + 15u) & ~uintptr_t{15};
}

uintptr_t heapEnd() {
  return static_cast<uintptr_t>(__builtin_wasm_memory_size(0)) * kPageBytes;
}

void* allocate(uint64_t bytes) {
  if (heapTop == 0) heapTop = heapStart();
  const uint64_t need = (bytes + sizeof(BlockHeader) + 15u) & ~uint64_t{15};
  uintptr_t at = heapStart();
  while (at < heapTop) {
    auto* block = reinterpret_cast<BlockHeader*>(at);
    if (!block->used) {
      // Merge the free blocks that follow.
      uintptr_t next = at + block->size;
      while (next < heapTop && !reinterpret_cast<BlockHeader*>(next)->used) {
        block->size += reinterpret_cast<BlockHeader*>(next)->size;
        next = at + block->size;
      }
      if (next >= heapTop) {
        heapTop = at;  // a free tail is simply the top again
        break;
      }
      if (block->size >= need) {
        block->used = 1;
        return block + 1;
      }
    }
    at += block->size;
  }
  if (need > heapEnd() - heapTop) outOfMemory();
  auto* block = reinterpret_cast<BlockHeader*>(heapTop);
  block->size = static_cast<uint32_t>(need);
  block->used = 1;
  heapTop += need;
  return block + 1;
}

void release(void* memory) {
  if (memory == nullptr) return;
  auto* block = static_cast<BlockHeader*>(memory) - 1;
  block->used = 0;
  if (reinterpret_cast<uintptr_t>(block) + block->size == heapTop) heapTop = reinterpret_cast<uintptr_t>(block);
}

struct RenderRecord {
  float slots[16];
};
static_assert(sizeof(RenderRecord) == kRecordBytes);

class ScadaEngine {
 public:
  // Grows as a vector does (at least doubling), so the address may change on any growth.
  RenderRecord* prepareComponentsMemory(int32_t count) {
    if (count < 0 || static_cast<uint32_t>(count) >= kMaxRecords) {
      lengthError();
      return records_;
    }
    const auto wanted = static_cast<uint32_t>(count);
    if (wanted > capacity_) {
      uint32_t grown = capacity_ * 2 > wanted ? capacity_ * 2 : wanted;
      if (grown > kMaxRecords) grown = wanted;
      auto* fresh = static_cast<RenderRecord*>(allocate(uint64_t{grown} * kRecordBytes));
      if (count_ > 0) __builtin_memcpy(fresh, records_, size_t{count_} * kRecordBytes);
      release(records_);
      records_ = fresh;
      capacity_ = grown;
    }
    // New records are zero, also where a shrink left old ones behind.
    if (wanted > count_) __builtin_memset(records_ + count_, 0, size_t{wanted - count_} * kRecordBytes);
    count_ = wanted;
    return records_;
  }
  uint32_t getComponentsCount() const { return count_; }
  RenderRecord* getComponentsBuffer() const { return records_; }
  void update(float /*delta*/) { ++frame_; }

 private:
  RenderRecord* records_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  uint32_t frame_ = 0;
};

}  // namespace

extern "C" {
__attribute__((export_name("engineCreate"))) ScadaEngine* engineCreate() {
  auto* engine = static_cast<ScadaEngine*>(allocate(sizeof(ScadaEngine)));
  return new (engine) ScadaEngine();
}
__attribute__((export_name("enginePrepare"))) uint32_t enginePrepare(ScadaEngine* engine, int32_t count) {
  return reinterpret_cast<uintptr_t>(engine->prepareComponentsMemory(count));
}
__attribute__((export_name("engineCount"))) uint32_t engineCount(ScadaEngine* engine) {
  return engine->getComponentsCount();
}
__attribute__((export_name("engineBuffer"))) uint32_t engineBuffer(ScadaEngine* engine) {
  return reinterpret_cast<uintptr_t>(engine->getComponentsBuffer());
}
__attribute__((export_name("engineUpdate"))) void engineUpdate(ScadaEngine* engine, float delta) {
  engine->update(delta);
}
}
