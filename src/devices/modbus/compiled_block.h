// A block's mapping with its positions read once, so that a cycle only decodes; shared by the
// serial and the TCP loops.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "devices/modbus/poll_plan.h"

namespace tavrix::devices::modbus {

struct CompiledBlock {
  struct Slot {
    std::size_t position;
    std::size_t width;
    const PollTag* tag;
  };
  const PollBlock* block;
  bool bits;
  std::vector<Slot> slots;
};

CompiledBlock compile_block(const PollBlock& block);
// Appends the updates of one block's words to `batch`.
void decode_into(const CompiledBlock& c, const std::vector<std::uint16_t>& words, Batch& batch);

}  // namespace tavrix::devices::modbus
