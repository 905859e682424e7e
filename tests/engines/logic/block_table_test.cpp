// Block rules as a table: a block type with its config, then passes of (wired inputs, time) and
// the outputs and state each pass must give. Inputs arrive through real wires from Constant
// nodes, so every case also goes through the page's wiring and rebuilds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "core/file_read.h"
#include "engines/logic/blocks/blocks.h"
#include "engines/logic/logic_fixture.h"

namespace tavrix::engines::logic {
namespace {

using nlohmann::json;
using testing::FakeClock;
using testing::node;
using testing::wire;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One pass of a case. The field order matters, since the case file reader fills this struct by
// position.
struct Step {
  std::map<std::string, double> in;   // pins wired this pass, with their values
  double t = 0;                       // ms on both clocks
  std::map<std::string, double> out;  // outputs that must hold (others unchecked)
  json state = nullptr;               // state keys that must hold; a null value: key absent
};

struct BlockCase {
  std::string label;
  std::string type;
  json config;
  std::vector<Step> steps;
};

// NaN matches only NaN. The plain == lets equal infinities match, whose difference would be NaN.
// The tolerance is relative above 1 and absolute below it: 2e-6 for a wanted 2000, 1e-9 for a
// wanted 0.5.
bool same(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b || std::fabs(a - b) <= 1e-9 * std::fmax(1.0, std::fabs(b));
}

// Page and clock live for the whole case, so block state carries over from pass to pass. The sheet
// is built anew for each step, so a pin left out of a step's inputs is unwired in that pass.
void run_case(const BlockCase& c) {
  SCOPED_TRACE(c.label);
  LogicPage page;
  FakeClock clock;
  const TagSnapshot tags;
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    SCOPED_TRACE("pass " + std::to_string(i + 1));
    WireData data;
    data.nodes.push_back(node("n", c.type, c.config.is_null() ? json::object() : c.config));
    // Pin "in1" gets a node "k_in1" and a wire from its "out". The constants are listed after the
    // block they feed, so a first pass sees their values only if the page evaluates by wiring and
    // not by list order.
    for (const auto& [pin, v] : s.in) {
      auto k = node("k_" + pin, "Constant");
      k.config["value"] = v;  // NaN is fine in memory, where the file could not hold it
      data.nodes.push_back(k);
      data.connections.push_back(wire("k_" + pin, "out", "n", pin));
    }
    // Set before the pass, because blocks read the clock while it runs.
    clock.t = s.t;
    page.run_pass(data, tags, clock);
    const NodeRecord& record = page.records().at("n");
    for (const auto& [pin, want] : s.out) {
      const double* got = find_output(record.outputs, pin);
      // A failed assert returns from run_case only: the later passes of this case are skipped,
      // since they build on this one, and the caller goes on with the next case.
      ASSERT_NE(got, nullptr) << "no output " << pin;
      EXPECT_TRUE(same(*got, want)) << pin << ": got " << *got << ", want " << want;
    }
    // A step that gives no state holds null here, and its state goes unchecked.
    if (s.state.is_object()) {
      for (const auto& [key, want] : s.state.items()) {
        if (want.is_null()) {
          EXPECT_FALSE(record.state.contains(key)) << "state " << key << " = " << record.state[key];
        } else {
          // A missing key reads as null, which cannot equal the wanted value because null was
          // handled above, so it fails. State is compared without the tolerance that outputs get,
          // though json treats 1 and 1.0 as equal.
          EXPECT_EQ(record.state.value(key, json()), want) << "state " << key;
        }
      }
    }
  }
}

// The cases live in one file that the front end's runtime runs too, so both evaluate a sheet
// alike. Numbers that JSON cannot hold are written "NaN".
double case_number(const json& v) { return v.is_string() && v.get<std::string>() == "NaN" ? kNaN : v.get<double>(); }

std::map<std::string, double> case_pins(const json& object) {
  std::map<std::string, double> pins;
  for (const auto& [pin, v] : object.items()) pins[pin] = case_number(v);
  return pins;
}

TEST(BlockRules, TheSharedCaseFileHolds) {
  const auto text = core::read_file_text(std::string(TAVRIX_SOURCE_DIR) + "/tests/cases/logic_blocks.json");
  ASSERT_TRUE(text.has_value());
  const auto file = json::parse(*text);
  // A floor on the number of cases: with an empty or cut-down file the loop below would pass while
  // checking little or nothing.
  ASSERT_GT(file.size(), 80u);
  for (const auto& c : file) {
    BlockCase bc{c.at("label").get<std::string>(), c.at("type").get<std::string>(), c.at("config"), {}};
    // An empty config of either kind, {} or [], becomes null, which run_case turns into an empty
    // object.
    if (bc.config.empty()) bc.config = nullptr;
    for (const auto& s : c.at("steps")) {
      // "in", "t" and "out" are required, and at() throws without them. Only "state" may be left
      // out.
      Step step{case_pins(s.at("in")), s.at("t").get<double>(), case_pins(s.at("out")), s.value("state", json())};
      bc.steps.push_back(std::move(step));
    }
    run_case(bc);
  }
}

// The outputs of each block type, as the editor's catalogue names them.
TEST(BlockRules, EveryEngineTypeSetsExactlyTheCataloguePins) {
  // Adding, removing or renaming an engine block or one of its output pins means changing this
  // table too.
  const std::map<std::string, std::vector<std::string>> catalogue = {
      {"NumericPoint", {"out"}}, {"BooleanPoint", {"out"}}, {"AnalogWritable", {"out"}}, {"DigitalWritable", {"out"}},
      {"AnalogVirtual", {"out"}}, {"DigitalVirtual", {"out"}}, {"Constant", {"out"}}, {"Add", {"out"}},
      {"Subtract", {"out"}}, {"Multiply", {"out"}}, {"Divide", {"out"}}, {"Average", {"out"}}, {"Min", {"out"}},
      {"Max", {"out"}}, {"Abs", {"out"}}, {"Square", {"out"}}, {"Sin", {"out"}}, {"Random", {"out"}}, {"Cos", {"out"}},
      {"Tan", {"out"}}, {"Log10", {"out"}}, {"Ln", {"out"}}, {"CalcPoly", {"out"}}, {"EnthCalc", {"enthalpy"}},
      {"Calory", {"kcal"}}, {"Compare", {"gt", "eq", "lt"}}, {"AND", {"out"}}, {"OR", {"out"}}, {"NOT", {"out"}},
      {"XOR", {"out"}}, {"SR_Latch", {"Q", "Qn"}}, {"RisingEdge", {"out"}}, {"FallingEdge", {"out"}},
      {"NAND", {"out"}}, {"NOR", {"out"}}, {"CLOGC", {"out"}}, {"ExtAO", {"out"}}, {"ExtBO", {"out"}},
      {"Timer", {"out"}}, {"Select", {"out"}}, {"Switch", {"out"}},
      {"PumpAlternate", {"p1_cmd", "p2_cmd", "p3_cmd", "active"}}, {"OnOff", {"out"}}, {"LinearSeg", {"out"}},
      {"Trigger", {"out", "triggered"}}, {"Schedule", {"out"}}, {"PWM", {"out"}}, {"Accumulator", {"out"}},
      {"SeqOnOff", {"s1", "s2", "s3", "s4"}}, {"FeedbackCtrl", {"out", "alarm"}}, {"Position", {"open", "close", "alarm"}},
      {"Sync", {"out", "synced"}}, {"DutyCycle", {"out", "cycle"}}, {"PID", {"CV", "err"}},
      {"AHU", {"damper", "valve", "fan"}}, {"FumeHood", {"exhaust", "supply", "alarm"}}, {"Alter", {"cmd1", "cmd2", "active"}},
      {"SeqControl", {"step", "s1", "s2", "s3", "s4"}}, {"SeqInverter", {"inv1", "inv2", "inv3", "Hz"}},
      {"DemandCtrl", {"shed", "level"}}, {"FireAlarm", {"fire_status", "evacuate"}}, {"SmokeDetector", {"alarm"}},
      {"Sprinkler", {"pump_start", "alarm"}}, {"SmokeExhaust", {"window_open", "fan_start"}}, {"CO2Controller", {"vent_cmd"}},
      {"FineDust", {"alarm", "filter_req"}}, {"Illuminance", {"out_lx"}}, {"Enthalpy", {"free_cooling"}},
      {"HighAlarm", {"alarm", "ack"}}, {"POUT", {"out"}}, {"PRMOD", {"out"}}, {"FBCTL", {"out", "alarm"}}, {"SPAN", {"out"}},
      {"MUX", {"out"}}, {"COV", {"changed", "value"}}, {"SINCV", {"out"}}, {"Pulse", {"out"}}, {"Moment", {"out"}},
      {"Encoder", {"out"}}, {"Decoder", {"b0", "b1", "b2", "b3"}}, {"ExtAI", {"out"}}, {"ExtBI", {"out"}}, {"Link", {"out"}},
  };
  std::set<std::string> engine;
  for (auto name : engine_block_types()) engine.insert(std::string(name));
  std::set<std::string> listed;
  for (const auto& [type, pins] : catalogue) listed.insert(type);
  // Comparing whole sets catches both directions: an engine type not listed here and a listed type
  // the engine lacks.
  EXPECT_EQ(engine, listed);

  FakeClock clock;
  const TagSnapshot tags;
  for (const auto& [type, pins] : catalogue) {
    // A fresh page for each type, holding one block with no config and no wires. Even then the
    // block must set its full list of pins, so "Compare" has to give gt, eq and lt with nothing
    // connected.
    LogicPage page;
    WireData data;
    data.nodes.push_back(node("n", type));
    page.run_pass(data, tags, clock);
    std::vector<std::string> got;
    for (const auto& [pin, v] : page.records().at("n").outputs) got.push_back(pin);
    std::vector<std::string> want = pins;
    // Sorting takes the order of the pins out of the comparison. As these are vectors and not
    // sets, a pin set twice would still fail.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << type;
  }
}

// These types have no evaluator, yet a node of such a type with a tag and a wired input still
// makes the page ask for a write. The last two names, "pid" and "and", show that lookup is
// case-sensitive, as the engine does have "PID" and "AND".
TEST(BlockRules, PaletteOnlyTypesOutputNothingAndNeverSendTheirWrites) {
  const char* const palette_only[] = {
      "Sqrt", "Power", "Modulo", "Delay", "Sequencer", "Interlock", "PI", "Ramp", "LeadLag", "Ratio", "Cascade",
      "AutoTune", "Chiller", "Boiler", "CoolingTower", "VAV", "HeatExchanger", "FanCoil", "Pump", "Damper",
      "Humidifier", "Ventilation", "ExhaustFan", "SupplyFan", "LightRelay", "Dimmer", "LightGroup", "LightSchedule",
      "DaylightSensor", "PowerMeter", "PeakDemand", "PowerFactor", "Generator", "UPS", "LowAlarm", "RangeAlarm",
      "RateAlarm", "Deadband", "AlarmDelay", "Scale", "Filter", "Limiter", "Totalizer", "PulseCounter", "SampleHold",
      "MovingAvg", "AnalogToDigital", "DigitalToAnalog", "TempConvert", "PressConvert", "FlowConvert", "UnitConvert",
      "Comment", "pid", "and"};
  FakeClock clock;
  const TagSnapshot tags;
  for (const char* type : palette_only) {
    SCOPED_TRACE(type);
    EXPECT_EQ(find_block(type), nullptr);
    LogicPage page;
    WireData data;
    data.nodes.push_back(node("k", "Constant", {{"value", 4}}));
    data.nodes.push_back(node("n", type, {{"tagId", " T9 "}}));
    data.connections.push_back(wire("k", "out", "n", "in1"));
    auto writes = page.run_pass(data, tags, clock);
    EXPECT_TRUE(page.records().at("n").outputs.empty());
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].tag_id, "T9");
    // The empty type is what tells this request from a real point's, which carries "GENERIC". The
    // page returns it all the same; holding it back happens later, in the runner, whose test
    // expects no post for the tag of a "Sqrt" block.
    EXPECT_EQ(writes[0].type, "");
    EXPECT_TRUE(page.run_pass(data, tags, clock).empty());  // same value: no second write
  }
}

}  // namespace
}  // namespace tavrix::engines::logic
