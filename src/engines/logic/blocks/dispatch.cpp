/*
 * Gathers the rules of all seven families into one table on first use and answers lookups from it.
 * find_block indexes that table by name, and engine_block_types lists it in the order the families
 * were added. A caller passes the found rule to eval_block, which sends a null one to the default
 * rule.
 */
#include <unordered_map>

#include "engines/logic/blocks/blocks.h"

namespace tavrix::engines::logic {
namespace {

const BlockTable& all_blocks() {
  static const BlockTable table = [] {
    BlockTable t;
    add_logic_blocks(t);
    add_arithmetic_blocks(t);
    add_timer_blocks(t);
    add_point_blocks(t);
    add_control_blocks(t);
    add_sequencing_blocks(t);
    add_building_blocks(t);
    return t;
  }();
  return table;
}

}  // namespace

BlockFn find_block(std::string_view type) {
  static const std::unordered_map<std::string_view, BlockFn> by_name(all_blocks().begin(), all_blocks().end());
  auto it = by_name.find(type);
  return it == by_name.end() ? nullptr : it->second;
}

std::vector<std::string_view> engine_block_types() {
  std::vector<std::string_view> names;
  for (const auto& [name, fn] : all_blocks()) names.push_back(name);
  return names;
}

void eval_block(BlockFn block, BlockContext& context) {
  if (block != nullptr) {
    block(context);
  } else {
    eval_default_block(context);
  }
}

void eval_default_block(BlockContext& b) {
  auto tag = b.tag_id();
  if (!tag || tag->empty()) return;
  const double v = b.input("in1", 0);
  // NaN never equals the stored value, so a NaN input queues a write on each evaluation.
  if (auto last = b.state_number("lastWriteVal"); last && *last == v) return;
  b.writes().push_back(LogicWrite{*tag, std::string(), v});
  b.set_number("lastWriteVal", v);
}

}  // namespace tavrix::engines::logic
