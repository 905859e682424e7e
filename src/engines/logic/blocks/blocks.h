// The block types of the wire sheet, selected by exact, case-sensitive type name. Each family
// file registers its rules; a name no family knows takes the default rule (no outputs).
#pragma once
#include <string_view>
#include <utility>
#include <vector>

#include "engines/logic/block_context.h"

namespace tavrix::engines::logic {

using BlockFn = void (*)(BlockContext&);
using BlockTable = std::vector<std::pair<std::string_view, BlockFn>>;

// The rule of a type name; nullptr for names the engine does not evaluate.
BlockFn find_block(std::string_view type);
// Every type name the engine evaluates, in family order.
std::vector<std::string_view> engine_block_types();

// Evaluates one node: its rule, or the default rule when `block` is null.
void eval_block(BlockFn block, BlockContext& context);

// Any other type name: no outputs; a text "tagId" still queues an untyped write of "in1" on
// change, which the runner never sends.
void eval_default_block(BlockContext& b);

// The families, one file each under blocks/.
void add_logic_blocks(BlockTable& table);       // logic, comparison, latches, edges
void add_arithmetic_blocks(BlockTable& table);  // arithmetic, mathematics, scaling, selection
void add_timer_blocks(BlockTable& table);       // timers and the time-of-day trigger
void add_point_blocks(BlockTable& table);       // points and links to tags
void add_control_blocks(BlockTable& table);     // closed-loop control
void add_sequencing_blocks(BlockTable& table);  // staging and alternation
void add_building_blocks(BlockTable& table);    // building services and alarms

}  // namespace tavrix::engines::logic
