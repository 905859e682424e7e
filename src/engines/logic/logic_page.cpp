#include "engines/logic/logic_page.h"

#include <algorithm>
#include <deque>
#include <string_view>

namespace tavrix::engines::logic {
namespace {

bool same_node(const LogicNode& a, const LogicNode& b) {
  return a.id == b.id && a.type == b.type && a.label == b.label && a.config == b.config;
}

bool same_wire(const LogicConnection& a, const LogicConnection& b) {
  return a.id == b.id && a.from_node == b.from_node && a.from_pin == b.from_pin && a.to_node == b.to_node &&
         a.to_pin == b.to_pin;
}

bool is_disabled(const LogicNode& node) {
  auto it = node.config.find("disabled");
  return it != node.config.end() && it->second.is_boolean() && it->second.get<bool>();
}

InputSlot& slot_for(std::vector<InputSlot>& slots, std::string_view pin) {
  for (auto& s : slots)
    if (s.pin == pin) return s;
  InputSlot& s = slots.emplace_back();
  s.pin = std::string(pin);
  return s;
}

}  // namespace

bool same_content(const WireData& a, const WireData& b) {
  if (a.nodes.size() != b.nodes.size() || a.connections.size() != b.connections.size()) return false;
  for (std::size_t i = 0; i < a.nodes.size(); ++i)
    if (!same_node(a.nodes[i], b.nodes[i])) return false;
  for (std::size_t i = 0; i < a.connections.size(); ++i)
    if (!same_wire(a.connections[i], b.connections[i])) return false;
  return true;
}

std::vector<std::string> LogicPage::order() const {
  std::vector<std::string> ids;
  ids.reserve(order_.size());
  for (const auto& n : order_) ids.push_back(n.node.id);
  return ids;
}

void LogicPage::rebuild(const WireData& page) {
  ++rebuild_count_;
  // Wire map: a later wire into the same key replaces the earlier one.
  std::map<std::string, WireSource> wires;
  for (const auto& c : page.connections) wires.insert_or_assign(c.to_node + "_" + c.to_pin, WireSource{c.from_node, c.from_pin});

  // Nodes by id (a later node with the same id replaces the earlier one), ids in file order.
  std::unordered_map<std::string, std::size_t> by_id;
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < page.nodes.size(); ++i) {
    auto [it, fresh] = by_id.insert_or_assign(page.nodes[i].id, i);
    if (fresh) ids.push_back(page.nodes[i].id);
  }
  std::unordered_map<std::string, std::size_t> incoming;
  std::unordered_map<std::string, std::vector<std::string>> successors;
  for (const auto& id : ids) incoming[id] = 0;
  for (const auto& c : page.connections) {
    if (by_id.count(c.from_node) == 0 || by_id.count(c.to_node) == 0) continue;
    successors[c.from_node].push_back(c.to_node);
    ++incoming[c.to_node];
  }

  // Kahn's order; whatever is left (cycles and what they feed) follows in file order.
  std::vector<std::string> ordered;
  ordered.reserve(ids.size());
  std::unordered_map<std::string, bool> placed;
  std::deque<std::string> queue;
  for (const auto& id : ids)
    if (incoming[id] == 0) queue.push_back(id);
  while (!queue.empty()) {
    std::string id = std::move(queue.front());
    queue.pop_front();
    placed[id] = true;
    ordered.push_back(id);
    for (const auto& next : successors[id])
      if (--incoming[next] == 0) queue.push_back(next);
  }
  for (const auto& id : ids)
    if (!placed[id]) ordered.push_back(id);

  std::vector<CompiledNode> compiled;
  compiled.reserve(ordered.size());
  for (const auto& id : ordered) records_.try_emplace(id);
  for (const auto& id : ordered) {
    CompiledNode& n = compiled.emplace_back();
    n.node = page.nodes[by_id[id]];
    n.block = find_block(n.node.type);
    n.disabled = is_disabled(n.node);
    n.record = &records_[id];
    // Every wire key that begins with "<id>_" feeds the pin named by the rest. Ids holding "_"
    // can make two keys equal; the one wire then serves both pins, as its key says.
    const std::string prefix = id + "_";
    for (auto it = wires.lower_bound(prefix); it != wires.end() && it->first.starts_with(prefix); ++it) {
      InputSlot& s = slot_for(n.inputs, std::string_view(it->first).substr(prefix.size()));
      s.wired = true;
      auto source = records_.find(it->second.node);
      s.source = source == records_.end() ? nullptr : &source->second;
      s.source_pin = it->second.pin;
    }
    for (const auto& [key, value] : n.node.config)
      if (value.is_number()) slot_for(n.inputs, key).config_number = value.get<double>();
  }
  order_ = std::move(compiled);
  if (by_id_.size() != records_.size()) {
    by_id_.clear();
    for (const auto& [id, record] : records_) by_id_.emplace_back(id, &record);
    std::sort(by_id_.begin(), by_id_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  built_from_ = page;
  built_ = true;
}

std::vector<LogicWrite> LogicPage::run_pass(const WireData& page, const TagSnapshot& tags, const LogicClock& clock,
                                           std::uint64_t content_generation) {
  ++pass_count_;
  std::vector<LogicWrite> writes;
  if (page.nodes.empty()) return writes;
  // Any change of a node, its config or a wire takes effect at once: an edited set-point or
  // gain must not wait for the next node or wire to be added.
  const bool known_text = content_generation != 0 && content_generation == built_generation_;
  if (!built_ || (!known_text && !same_content(page, built_from_))) rebuild(page);
  built_generation_ = content_generation;

  PassEnv env;
  env.tags = &tags;
  env.virtual_memory = &virtual_memory_;
  env.writes = &writes;
  env.clock = &clock;
  env.pass_count = pass_count_;
  for (auto& n : order_) {
    NodeRecord& record = *n.record;
    record.evaluated = true;
    if (n.disabled) {  // its outputs go empty; its state is left alone
      record.outputs.clear();
      continue;
    }
    scratch_.clear();
    BlockContext context(n.node, n.inputs, record.state, scratch_, env);
    eval_block(n.block, context);
    record.outputs.swap(scratch_);
  }
  if (pass_count_ > kPassCountLimit) pass_count_ = kPassCountRestart;
  return writes;
}

}  // namespace tavrix::engines::logic
