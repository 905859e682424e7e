// One wire-sheet page as the engine keeps it between passes: the evaluation order and input
// wiring built from the page's content, each node's state and latest outputs, the page's
// virtual memory and its pass count. Owned by the engine's thread alone.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <vector>

#include "database/records/automation_records.h"
#include "engines/logic/block_context.h"
#include "engines/logic/blocks/blocks.h"

namespace tavrix::engines::logic {

using database::records::LogicConnection;
using database::records::WireData;

// The source of a wire: node id and output pin.
struct WireSource {
  std::string node;
  std::string pin;
};

// A node copied at the last rebuild, with its rule and inputs resolved.
struct CompiledNode {
  LogicNode node;
  BlockFn block = nullptr;  // null: the default rule
  bool disabled = false;    // config "disabled" is the JSON value true
  std::vector<InputSlot> inputs;
  NodeRecord* record = nullptr;
};

// The pass counter drops back to this after passing kPassCountLimit, so blocks keyed to it
// (the 20-pass write repeat) go on.
inline constexpr std::uint64_t kPassCountLimit = 2'000'000;
inline constexpr std::uint64_t kPassCountRestart = 1000;

class LogicPage {
 public:
  // One pass over the page; returns the writes its blocks ask for. `content_generation`
  // identifies the text the page came from: while it stays the same the page is not compared
  // with the last build.
  std::vector<LogicWrite> run_pass(const WireData& page, const TagSnapshot& tags, const LogicClock& clock,
                                   std::uint64_t content_generation = 0);

  std::uint64_t pass_count() const { return pass_count_; }
  const VirtualMemory& virtual_memory() const { return virtual_memory_; }
  // Every node that has run, by id, with its state and latest outputs; nodes removed from the
  // page keep their last entry.
  const std::unordered_map<std::string, NodeRecord>& records() const { return records_; }
  // The records in node id order (byte order), kept up to date by the rebuilds.
  const std::vector<std::pair<std::string_view, const NodeRecord*>>& records_by_id() const { return by_id_; }
  // The evaluation order of the last rebuild, by node id.
  std::vector<std::string> order() const;
  std::uint64_t rebuild_count() const { return rebuild_count_; }

  void set_pass_count_for_test(std::uint64_t n) { pass_count_ = n; }

 private:
  void rebuild(const WireData& page);

  bool built_ = false;
  std::uint64_t built_generation_ = 0;
  WireData built_from_;
  std::vector<CompiledNode> order_;
  // Node-based, so CompiledNode and InputSlot pointers stay valid as records are added.
  std::unordered_map<std::string, NodeRecord> records_;
  std::vector<std::pair<std::string_view, const NodeRecord*>> by_id_;
  VirtualMemory virtual_memory_;
  std::uint64_t pass_count_ = 0;
  std::uint64_t rebuild_count_ = 0;
  OutputMap scratch_;
};

// Same nodes (id, type, label, config) and wires, in the same order.
bool same_content(const WireData& a, const WireData& b);

}  // namespace tavrix::engines::logic
