// One logic turn over a 2,000-block page (file unchanged, so its decoded text and the page's
// order and wiring are reused: the steady state of a running engine), beside evaluating the same
// blocks in the same order with no wiring at all (inputs from config and defaults only).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>

#include <fmt/format.h>

#include "bench_support.h"
#include "core/event_sink.h"
#include "core/tag_cache.h"
#include "engines/logic/blocks/blocks.h"
#include "engines/logic/logic_runner.h"

namespace {

namespace fs = std::filesystem;
using tavrix::bench::Clock;
using tavrix::bench::CountingSink;
using tavrix::bench::ms_per_call;
using namespace tavrix;
using namespace tavrix::engines::logic;

constexpr int kGroups = 250;  // eight blocks each
constexpr int kRounds = 300;

// A point feeding a small control chain: scale, PID, thermostat, delay, limit check, interlock.
std::string sheet_text() {
  std::string nodes;
  std::string wires;
  int wire_id = 0;
  auto add_node = [&](const std::string& id, const char* type, const std::string& config) {
    nodes += fmt::format(R"({}{{"id":"{}","type":"{}","label":"{}","config":{{{}}},"x":10,"y":20}})",
                         nodes.empty() ? "" : ",", id, type, type, config);
  };
  auto add_wire = [&](const std::string& from, const char* from_pin, const std::string& to, const char* to_pin) {
    wires += fmt::format(R"({}{{"id":"c{}","fromNode":"{}","fromPin":"{}","toNode":"{}","toPin":"{}"}})",
                         wires.empty() ? "" : ",", wire_id++, from, from_pin, to, to_pin);
  };
  for (int g = 0; g < kGroups; ++g) {
    const std::string p = fmt::format("g{}_", g);
    add_node(p + "pt", "NumericPoint", fmt::format(R"("tagId":"T{}")", g));
    add_node(p + "add", "Add", R"("in2":1.5)");
    add_node(p + "mul", "Multiply", R"("in2":0.8)");
    add_node(p + "pid", "PID", R"("SP":22,"Kp":3,"Ki":0.3,"Kd":0.05)");
    add_node(p + "onoff", "OnOff", R"("SP":40,"diff":1)");
    add_node(p + "timer", "Timer", R"("delay":5)");
    add_node(p + "cmp", "Compare", R"("in2":50)");
    add_node(p + "and", "AND", "");
    add_wire(p + "pt", "out", p + "add", "in1");
    add_wire(p + "add", "out", p + "mul", "in1");
    add_wire(p + "mul", "out", p + "pid", "PV");
    add_wire(p + "pid", "CV", p + "onoff", "PV");
    add_wire(p + "onoff", "out", p + "timer", "enable");
    add_wire(p + "pid", "CV", p + "cmp", "in1");
    add_wire(p + "cmp", "gt", p + "and", "in1");
    add_wire(p + "timer", "out", p + "and", "in2");
  }
  return R"({"main":{"nodes":[)" + nodes + R"(],"connections":[)" + wires + "]}}";
}

}  // namespace

int main() {
  const fs::path project = tavrix::bench::make_run_folder();
  if (project.empty()) return 1;
  const std::string text = sheet_text();
  std::ofstream(project / kWiresheetFileName) << text;
  // Saved a while ago, as in a running plant: the engine trusts its time stamp.
  fs::last_write_time(project / kWiresheetFileName, fs::file_time_type::clock::now() - std::chrono::minutes(1));

  core::TagCache cache;
  for (int g = 0; g < kGroups; ++g) cache.insert(fmt::format("T{}", g), 20.0 + g % 30);
  CountingSink sink;
  SystemLogicClock clock;
  LogicRunner runner(cache, sink, clock);

  const double first_ms = ms_per_call(1, [&] { runner.run_turn(project); });
  const double turn_ms = ms_per_call(kRounds, [&] { runner.run_turn(project); });
  const LogicPage* page = runner.page("main");
  if (page == nullptr || page->rebuild_count() != 1) return 1;

  // The same blocks in the page's order, each called directly: no file check, no tag copy, no
  // wiring, no event.
  auto pages = core::json::decode<database::records::WirePages>(text);
  if (!pages) return 1;
  std::unordered_map<std::string, const LogicNode*> by_id;
  for (const auto& n : (*pages)["main"].nodes) by_id[n.id] = &n;
  struct Direct {
    const LogicNode* node;
    BlockFn block;
    NodeRecord record;
  };
  std::vector<Direct> direct;
  for (const auto& id : page->order()) direct.push_back({by_id.at(id), find_block(by_id.at(id)->type), {}});
  const std::vector<InputSlot> no_inputs;
  const TagSnapshot tags = cache.snapshot();
  VirtualMemory memory;
  std::vector<LogicWrite> writes;
  PassEnv env{&tags, &memory, &writes, &clock, 1};
  OutputMap scratch;
  const double direct_ms = ms_per_call(kRounds, [&] {
    for (auto& d : direct) {
      scratch.clear();
      BlockContext context(*d.node, no_inputs, d.record.state, scratch, env);
      eval_block(d.block, context);
      d.record.outputs.swap(scratch);
    }
  });

  LogicPage alone;
  const double pass_ms = ms_per_call(kRounds, [&] { alone.run_pass((*pages)["main"], tags, clock, 1); });

  std::printf("logic turn, %d blocks and %d wires on one page: %.3f ms/turn; the same blocks called in order "
              "without wiring: %.3f ms (ratio %.2f)\n",
              kGroups * 8, kGroups * 8, turn_ms, direct_ms, turn_ms / direct_ms);
  std::printf("  of which one pass of the page (order and wiring reused): %.3f ms\n", pass_ms);
  std::printf("  first turn (file read and decoded, order and wiring built): %.2f ms; event %zu bytes per turn\n",
              first_ms, sink.bytes / (kRounds + 1));
  fs::remove_all(project);
  return sink.bytes > 0 ? 0 : 1;
}
