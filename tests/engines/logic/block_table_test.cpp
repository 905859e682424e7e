// Block rules as a table: a block type with its config, then passes of (wired inputs, time) and
// the outputs and state each pass must give. Inputs arrive through real wires from Constant
// nodes, so every case also goes through the page's wiring and rebuilds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "engines/logic/blocks/blocks.h"
#include "engines/logic/logic_fixture.h"

namespace tavrix::engines::logic {
namespace {

using nlohmann::json;
using testing::FakeClock;
using testing::node;
using testing::wire;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kHour = 3'600'000;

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

bool same(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b || std::fabs(a - b) <= 1e-9 * std::fmax(1.0, std::fabs(b));
}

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
    for (const auto& [pin, v] : s.in) {
      auto k = node("k_" + pin, "Constant");
      k.config["value"] = v;  // NaN is fine in memory, where the file could not hold it
      data.nodes.push_back(k);
      data.connections.push_back(wire("k_" + pin, "out", "n", pin));
    }
    clock.t = s.t;
    page.run_pass(data, tags, clock);
    const NodeRecord& record = page.records().at("n");
    for (const auto& [pin, want] : s.out) {
      const double* got = find_output(record.outputs, pin);
      ASSERT_NE(got, nullptr) << "no output " << pin;
      EXPECT_TRUE(same(*got, want)) << pin << ": got " << *got << ", want " << want;
    }
    if (s.state.is_object()) {
      for (const auto& [key, want] : s.state.items()) {
        if (want.is_null()) {
          EXPECT_FALSE(record.state.contains(key)) << "state " << key << " = " << record.state[key];
        } else {
          EXPECT_EQ(record.state.value(key, json()), want) << "state " << key;
        }
      }
    }
  }
}

TEST(BlockRules, LogicComparisonLatchesAndEdges) {
  const BlockCase cases[] = {
      {"AND counts NaN as on", "AND", {}, {{{{"in1", kNaN}, {"in2", 1}}, 0, {{"out", 1}}}}},
      {"NOT of NaN is 0", "NOT", {}, {{{{"in1", kNaN}}, 0, {{"out", 0}}}, {{{"in1", 0}}, 0, {{"out", 1}}}}},
      {"XOR, NAND, NOR", "XOR", {}, {{{{"in1", 1}, {"in2", 1}}, 0, {{"out", 0}}}, {{{"in1", 2}}, 0, {{"out", 1}}}}},
      {"NAND", "NAND", {}, {{{{"in1", 1}, {"in2", 1}}, 0, {{"out", 0}}}, {{{"in1", 1}}, 0, {{"out", 1}}}}},
      {"NOR", "NOR", {}, {{{}, 0, {{"out", 1}}}, {{{"in2", -1}}, 0, {{"out", 0}}}}},
      {"CLOGC defaults to 2 of 4", "CLOGC", {}, {{{{"in1", 1}}, 0, {{"out", 0}}}, {{{"in1", 1}, {"in4", 1}}, 0, {{"out", 1}}}}},
      {"CLOGC threshold from config", "CLOGC", {{"threshold", 3}}, {{{{"in1", 1}, {"in4", 1}}, 0, {{"out", 0}}}}},
      {"Compare within epsilon is equal", "Compare", {}, {{{{"in1", 1}, {"in2", 1 + 1e-17}}, 0, {{"eq", 1}, {"lt", 0}, {"gt", 0}}}}},
      {"Compare beyond epsilon", "Compare", {}, {{{{"in1", 1}, {"in2", 1 + 1e-15}}, 0, {{"eq", 0}, {"lt", 1}, {"gt", 0}}}}},
      {"Compare with NaN is all 0", "Compare", {}, {{{{"in1", kNaN}}, 0, {{"eq", 0}, {"lt", 0}, {"gt", 0}}}}},
      {"Constant reads config only", "Constant", {{"value", 4.5}}, {{{}, 0, {{"out", 4.5}}}}},
      {"Constant of text is 0", "Constant", {{"value", "4.5"}}, {{{}, 0, {{"out", 0}}}}},
      {"SR_Latch set wins and holds",
       "SR_Latch",
       {},
       {{{{"set", 1}, {"reset", 1}}, 0, {{"Q", 1}, {"Qn", 0}}},
        {{}, 0, {{"Q", 1}}},
        {{{"reset", 1}}, 0, {{"Q", 0}, {"Qn", 1}}, {{"q", 0.0}}}}},
      {"RisingEdge for one pass",
       "RisingEdge",
       {},
       {{{{"in1", 1}}, 0, {{"out", 1}}}, {{{"in1", 1}}, 0, {{"out", 0}}}, {{{"in1", 0}}, 0, {{"out", 0}}}, {{{"in1", 5}}, 0, {{"out", 1}}}}},
      {"FallingEdge for one pass",
       "FallingEdge",
       {},
       {{{{"in1", 0}}, 0, {{"out", 0}}}, {{{"in1", 1}}, 0, {{"out", 0}}}, {{{"in1", 0}}, 0, {{"out", 1}}}, {{{"in1", 0}}, 0, {{"out", 0}}}}},
      {"Trigger keeps the value of its edge",
       "Trigger",
       {},
       {{{{"cond", 1}, {"value", 5}}, 0, {{"out", 5}, {"triggered", 1}}},
        {{{"cond", 1}, {"value", 7}}, 0, {{"out", 5}, {"triggered", 0}}},
        {{{"cond", 0}, {"value", 7}}, 0, {{"out", 0}, {"triggered", 0}}},
        {{{"cond", 1}, {"value", 7}}, 0, {{"out", 7}, {"triggered", 1}}}}},
      {"COV reports a move of the threshold once",
       "COV",
       {{"threshold", 1}},
       {{{{"in1", 10}}, 0, {{"changed", 0}, {"value", 10}}, {{"prevVal", 10.0}}},
        {{{"in1", 10.5}}, 0, {{"changed", 0}}},
        {{{"in1", 11}}, 0, {{"changed", 1}}, {{"prevVal", 11.0}}},
        {{{"in1", 11.5}}, 0, {{"changed", 0}}},
        {{{"in1", 11.9}}, 0, {{"changed", 0}, {"value", 11.9}}}}},
  };
  for (const auto& c : cases) run_case(c);
}

TEST(BlockRules, ArithmeticMathematicsAndSelection) {
  const BlockCase cases[] = {
      {"Divide by 0 is 0", "Divide", {}, {{{{"in1", 5}, {"in2", 0}}, 0, {{"out", 0}}}, {{{"in1", 5}, {"in2", 2}}, 0, {{"out", 2.5}}}}},
      {"Divide by NaN is 0", "Divide", {}, {{{{"in1", 5}, {"in2", kNaN}}, 0, {{"out", 0}}}}},
      {"Multiply defaults to 1", "Multiply", {}, {{{}, 0, {{"out", 1}}}}},
      {"Add takes config numbers for unwired pins", "Add", {{"in2", 2}, {"in1", "7"}}, {{{}, 0, {{"out", 2}}}, {{{"in1", 1}}, 0, {{"out", 3}}}}},
      {"Min and Max skip NaN", "Min", {}, {{{{"in1", kNaN}, {"in2", 3}}, 0, {{"out", 3}}}}},
      {"Max", "Max", {}, {{{{"in1", -1}, {"in2", kNaN}}, 0, {{"out", -1}}}}},
      {"Average of four", "Average", {}, {{{{"in1", 4}, {"in2", 8}}, 0, {{"out", 3}}}}},
      {"Square and Abs", "Square", {}, {{{{"in1", -3}}, 0, {{"out", 9}}}}},
      {"Accumulator adds per pass and resets",
       "Accumulator",
       {},
       {{{{"in1", 2}}, 0, {{"out", 2}}}, {{{"in1", 2}}, 0, {{"out", 4}}}, {{{"in1", 2}, {"enable", 0}}, 0, {{"out", 4}}},
        {{{"in1", 2}, {"reset", 1}}, 0, {{"out", 0}}, {{"acc", 0.0}}}}},
      {"Random draws at once, then once per interval",
       "Random",
       {{"min", 0}, {"max", 100}, {"interval", 1}},
       {{{}, 1000, {{"out", 73.45}}}, {{}, 1500, {{"out", 73.45}}}, {{}, 2000, {{"out", 23.45}}}}},
      {"Random before 1970 seeds with 0", "Random", {}, {{{}, -5000, {{"out", 12345 % 10000 / 100.0}}}}},
      {"Sin in degrees", "Sin", {}, {{{{"in1", 30}}, 0, {{"out", 0.5}}}}},
      {"Cos in degrees", "Cos", {}, {{{{"in1", 60}}, 0, {{"out", 0.5}}}}},
      {"Log10 floors its input", "Log10", {}, {{{{"in1", 0}}, 0, {{"out", -5}}}, {{{"in1", kNaN}}, 0, {{"out", -5}}}, {{}, 0, {{"out", 0}}}}},
      {"Ln", "Ln", {}, {{{{"in1", std::exp(2.0)}}, 0, {{"out", 2}}}}},
      {"CalcPoly", "CalcPoly", {{"a", 2}, {"c", 1}}, {{{{"x", 3}}, 0, {{"out", 22}}}}},
      {"LinearSeg clamps outside its segment",
       "LinearSeg",
       {{"x1", 10}, {"y1", 0}, {"x2", 20}, {"y2", 50}},
       {{{{"in1", 5}}, 0, {{"out", 0}}}, {{{"in1", 15}}, 0, {{"out", 25}}}, {{{"in1", 25}}, 0, {{"out", 50}}}}},
      {"SPAN maps 4..20 to 0..100 without limit",
       "SPAN",
       {{"inLow", 4}, {"inHigh", 20}},
       {{{{"in1", 12}}, 0, {{"out", 50}}}, {{{"in1", 24}}, 0, {{"out", 125}}}}},
      {"SPAN with equal limits gives outLow", "SPAN", {{"inLow", 4}, {"inHigh", 4}, {"outLow", 7}}, {{{{"in1", 12}}, 0, {{"out", 7}}}}},
      {"POUT is limited", "POUT", {}, {{{{"in1", 150}}, 0, {{"out", 100}}}, {{{"in1", 25}}, 0, {{"out", 25}}}}},
      {"POUT with equal limits is 0", "POUT", {{"min", 5}, {"max", 5}}, {{{{"in1", 150}}, 0, {{"out", 0}}}}},
      {"Switch", "Switch", {{"true", 1}, {"false", 2}}, {{{{"cond", kNaN}}, 0, {{"out", 1}}}, {{{"cond", 0}}, 0, {{"out", 2}}}}},
      {"Select: NaN selects in2", "Select", {{"in1", 1}, {"in2", 2}}, {{{{"sel", 0}}, 0, {{"out", 1}}}, {{{"sel", kNaN}}, 0, {{"out", 2}}}}},
      {"MUX rounds and falls back to ch0",
       "MUX",
       {{"ch0", 10}, {"ch1", 11}, {"ch2", 12}, {"ch3", 13}},
       {{{{"sel", 2.5}}, 0, {{"out", 13}}}, {{{"sel", -1}}, 0, {{"out", 10}}}, {{{"sel", 7}}, 0, {{"out", 10}}},
        {{{"sel", 1e300}}, 0, {{"out", 10}}}, {{{"sel", kNaN}}, 0, {{"out", 10}}}, {{{"sel", 1.4}}, 0, {{"out", 11}}}}},
      {"Encoder", "Encoder", {}, {{{{"b0", 1}, {"b3", kNaN}}, 0, {{"out", 9}}}}},
      {"Decoder takes two's complement bits",
       "Decoder",
       {},
       {{{{"in1", 5}}, 0, {{"b0", 1}, {"b1", 0}, {"b2", 1}, {"b3", 0}}},
        {{{"in1", -1}}, 0, {{"b0", 1}, {"b1", 1}, {"b2", 1}, {"b3", 1}}},
        {{{"in1", kNaN}}, 0, {{"b0", 0}, {"b1", 0}, {"b2", 0}, {"b3", 0}}},
        {{{"in1", 1e300}}, 0, {{"b0", 1}, {"b1", 1}, {"b2", 1}, {"b3", 1}}},
        {{{"in1", -1e300}}, 0, {{"b0", 0}, {"b1", 0}, {"b2", 0}, {"b3", 0}}},
        {{{"in1", 2.5}}, 0, {{"b0", 1}, {"b1", 1}, {"b2", 0}}}}},
  };
  for (const auto& c : cases) run_case(c);
}

TEST(BlockRules, TimersMeasureElapsedTime) {
  const BlockCase cases[] = {
      {"Timer is an on-delay and resets",
       "Timer",
       {{"delay", 5}},
       {{{{"enable", 1}}, 0, {{"out", 0}}},
        {{{"enable", 1}}, 3000, {{"out", 0}}},
        {{{"enable", 1}}, 6000, {{"out", 1}}},
        {{{"enable", 0}}, 9000, {{"out", 0}}, {{"startTime", nullptr}}},
        {{{"enable", 1}}, 12000, {{"out", 0}}, {{"startTime", 12000.0}}}}},
      {"Timer with a negative delay fires at once", "Timer", {{"delay", -3}}, {{{{"enable", 1}}, 0, {{"out", 1}}}}},
      {"Moment lasts at least 50 ms",
       "Moment",
       {{"duration", 10}},
       {{{{"trigger", 1}}, 0, {{"out", 1}}},
        {{{"trigger", 1}}, 40, {{"out", 1}}},
        {{{"trigger", 1}}, 3000, {{"out", 0}}, {{"momentStart", nullptr}}},
        {{{"trigger", 0}}, 6000, {{"out", 0}}},
        {{{"trigger", 1}}, 9000, {{"out", 1}}}}},
      {"Pulse follows its duty",
       "Pulse",
       {{"period", 1000}, {"duty", 30}},
       {{{{"enable", 1}}, 100, {{"out", 1}}}, {{{"enable", 1}}, 350, {{"out", 1}}}, {{{"enable", 1}}, 450, {{"out", 0}}},
        {{{"enable", 1}}, 1150, {{"out", 1}}}, {{{"enable", 0}}, 1200, {{"out", 0}}, {{"pulseStart", nullptr}}}}},
      {"PWM runs from its first pass", "PWM", {{"duty", 50}, {"period", 2000}}, {{{}, 500, {{"out", 1}}}, {{}, 1600, {{"out", 0}}}, {{}, 2600, {{"out", 1}}}}},
      {"DutyCycle counts cycles",
       "DutyCycle",
       {{"onTime", 2}, {"offTime", 0.5}},
       {{{{"enable", 1}}, 0, {{"out", 1}, {"cycle", 0}}},
        {{{"enable", 1}}, 2500, {{"out", 0}, {"cycle", 0}}},
        {{{"enable", 1}}, 3000, {{"out", 1}, {"cycle", 1}}},
        {{{"enable", 0}}, 3100, {{"out", 0}, {"cycle", 0}}}}},
      {"Schedule is on for its one minute",
       "Schedule",
       {{"hour", 8}, {"minute", 30}},
       {{{}, 8 * kHour + 29 * 60000 + 59000, {{"out", 0}}},
        {{}, 8 * kHour + 30 * 60000, {{"out", 1}}},
        {{}, 8 * kHour + 30 * 60000 + 59999, {{"out", 1}}},
        {{}, 8 * kHour + 31 * 60000, {{"out", 0}}},
        {{{"enable", 0}}, 8 * kHour + 30 * 60000, {{"out", 0}}}}},
      {"Schedule cuts hours to whole numbers", "Schedule", {{"hour", 8.9}, {"minute", 30.2}}, {{{}, 8 * kHour + 30 * 60000, {{"out", 1}}}}},
  };
  for (const auto& c : cases) run_case(c);
}

TEST(BlockRules, ControlBlocksStayWithinTheirLimitsAndKeepTheirState) {
  const BlockCase cases[] = {
      {"PID first pass",
       "PID",
       {{"SP", 50}, {"Kp", 1}, {"Ki", 0.1}},
       {{{{"PV", 40}}, 1000, {{"CV", 11}, {"err", 10}}, {{"integral", 1.0}, {"prevError", 10.0}, {"lastTime", 1000.0}}}}},
      {"PID integral and CV are limited",
       "PID",
       {{"SP", 50}, {"Ki", 1000}},
       {{{{"PV", 40}}, 0, {{"CV", 100}}, {{"integral", 100.0}}}, {{{"PV", 60}}, 1000, {{"CV", 0}}, {{"integral", -100.0}}}}},
      {"PID never divides by a zero step",
       "PID",
       {{"SP", 10}, {"Kp", 0}, {"Kd", 0.001}},
       {{{}, 5000, {{"CV", 0.01}}}, {{{"PV", 5}}, 5000, {{"CV", 0}, {"err", 5}}}}},
      {"PID with a NaN input stays in range", "PID", {{"SP", 50}}, {{{{"PV", kNaN}}, 0, {{"CV", 0}}, {{"integral", -100.0}}}}},
      {"PRMOD", "PRMOD", {{"SP", 22}}, {{{{"PV", 21}}, 0, {{"out", 60}}}, {{{"PV", 0}}, 0, {{"out", 100}}}}},
      {"FBCTL", "FBCTL", {{"deadband", 1}}, {{{{"cmd", 10}, {"feedback", 9.5}}, 0, {{"out", 9.5}, {"alarm", 0}}}, {{{"cmd", 10}, {"feedback", 5}}, 0, {{"out", 10}, {"alarm", 1}}}}},
      {"SINCV steps on edges within its limits",
       "SINCV",
       {{"min", 0}, {"max", 2}},
       {{{{"up", 1}}, 0, {{"out", 1}}}, {{{"up", 1}}, 0, {{"out", 1}}}, {{{"up", 0}}, 0, {{"out", 1}}}, {{{"up", 1}}, 0, {{"out", 2}}},
        {{{"up", 0}}, 0, {{"out", 2}}}, {{{"up", 1}}, 0, {{"out", 2}}}, {{{"down", 1}}, 0, {{"out", 1}}}}},
      {"OnOff hysteresis",
       "OnOff",
       {{"SP", 20}, {"diff", 1}},
       {{{{"PV", 18.9}}, 0, {{"out", 1}}}, {{{"PV", 20.5}}, 0, {{"out", 1}}}, {{{"PV", 21.1}}, 0, {{"out", 0}}}, {{{"PV", 20.5}}, 0, {{"out", 0}}}}},
      {"FeedbackCtrl alarms after its time-out",
       "FeedbackCtrl",
       {{"timeout", 5}},
       {{{{"cmd", 1}}, 0, {{"out", 1}, {"alarm", 0}}},
        {{{"cmd", 1}}, 5000, {{"alarm", 0}}},
        {{{"cmd", 1}}, 5001, {{"alarm", 1}}},
        {{{"cmd", 1}, {"fb", 1}}, 6000, {{"alarm", 0}}, {{"fbMismatchStart", nullptr}}}}},
      {"Position", "Position", {{"speed", 0}}, {{{{"target", 60}, {"current", 5}}, 0, {{"open", 1}, {"close", 0}, {"alarm", 1}}}, {{{"target", 5}, {"current", 5.05}}, 0, {{"open", 0}, {"close", 0}}}}},
      {"Sync", "Sync", {{"master", 5}, {"slave", 5.05}}, {{{{"enable", 1}}, 0, {{"out", 5}, {"synced", 1}}}, {{}, 0, {{"out", 5.05}, {"synced", 0}}}}},
      {"DemandCtrl", "DemandCtrl", {{"target_kW", 200}}, {{{{"current_kW", 300}}, 0, {{"shed", 1}, {"level", 100}}}, {{{"current_kW", 100}}, 0, {{"shed", 0}, {"level", 50}}}}},
  };
  for (const auto& c : cases) run_case(c);
}

TEST(BlockRules, SequencingAndAlternation) {
  const BlockCase cases[] = {
      {"SeqOnOff stages one step per pass",
       "SeqOnOff",
       {{"stages", 4}, {"diff", 10}},
       {{{{"load", 36}}, 0, {{"s1", 1}, {"s2", 0}}, {{"seqStage", 1}}},
        {{{"load", 36}}, 0, {{"s1", 1}, {"s2", 1}, {"s3", 0}}, {{"seqStage", 2}}},
        {{{"load", 36}}, 0, {{"s2", 1}, {"s3", 0}}, {{"seqStage", 2}}},
        {{{"load", 14}}, 0, {{"s1", 1}, {"s2", 0}}, {{"seqStage", 1}}}}},
      {"SeqOnOff with a huge stage count", "SeqOnOff", {{"stages", 1e20}}, {{{{"load", 11}}, 0, {{"s1", 1}}, {{"seqStage", 1}}}}},
      {"SeqControl steps by time and restarts",
       "SeqControl",
       {{"step_time", 5}},
       {{{{"start", 1}}, 0, {{"step", 1}, {"s1", 1}, {"s2", 0}}},
        {{{"start", 1}}, 3000, {{"step", 1}}},
        {{}, 5000, {{"step", 2}, {"s2", 1}}},
        {{}, 10000, {{"step", 3}}},
        {{}, 15000, {{"step", 4}, {"s4", 1}}},
        {{}, 20000, {{"step", 4}}},
        {{{"stop", 1}, {"start", 1}}, 21000, {{"step", 0}, {"s1", 0}, {"s4", 0}}, {{"seqLastStep", nullptr}}},
        {{{"start", 1}}, 22000, {{"step", 1}}}}},
      {"SeqInverter",
       "SeqInverter",
       {},
       {{{{"load", 50}}, 0, {{"inv1", 1}, {"inv2", 1}, {"inv3", 0}, {"Hz", 20}}},
        {{{"load", 100}}, 0, {{"inv3", 1}, {"Hz", 20}}},
        {{{"load", 5}}, 0, {{"inv1", 0}, {"Hz", 0}}},
        {{{"load", 30}}, 0, {{"inv1", 1}, {"inv2", 0}, {"Hz", 20}}}}},
      {"Alter switches every interval, counting a disabled period",
       "Alter",
       {{"interval", 24}},
       {{{{"enable", 1}}, 0, {{"cmd1", 1}, {"cmd2", 0}, {"active", 1}}},
        {{{"enable", 1}}, 23 * kHour, {{"cmd1", 1}}},
        {{{"enable", 1}}, 24 * kHour, {{"cmd1", 0}, {"cmd2", 1}, {"active", 2}}},
        {{{"enable", 0}}, 30 * kHour, {{"cmd1", 0}, {"cmd2", 0}, {"active", 0}}},
        {{{"enable", 1}}, 49 * kHour, {{"cmd1", 1}, {"cmd2", 0}, {"active", 1}}}}},
      {"PumpAlternate with three pumps",
       "PumpAlternate",
       {{"pumpCount", 3}},
       {{{{"trigger", 1}}, 0, {{"p1_cmd", 1}, {"p2_cmd", 0}, {"p3_cmd", 0}, {"active", 1}}, {{"nextPump", 2}}},
        {{{"trigger", 1}, {"p1_status", 1}, {"alter", 1}}, 0, {{"p1_cmd", 0}, {"p2_cmd", 1}, {"active", 2}}, {{"nextPump", 3}}},
        {{{"trigger", 1}, {"p2_status", 1}}, 0, {{"p2_cmd", 1}, {"active", 2}}, {{"nextPump", 3}}},
        {{{"trigger", 1}, {"p2_status", 1}, {"alter", 1}}, 0, {{"p3_cmd", 1}, {"p2_cmd", 0}, {"active", 3}}, {{"nextPump", 1}}},
        {{{"p3_status", 1}}, 0, {{"p3_cmd", 1}, {"active", 3}}},
        {{}, 0, {{"p1_cmd", 0}, {"p2_cmd", 0}, {"p3_cmd", 0}, {"active", 0}}}}},
      {"PumpAlternate with two pumps alternates 2, 1, 2",
       "PumpAlternate",
       {{"pumpCount", 2}},
       {{{{"trigger", 1}}, 0, {{"p1_cmd", 1}}},
        {{{"trigger", 1}, {"p1_status", 1}, {"alter", 1}}, 0, {{"p2_cmd", 1}}},
        {{{"trigger", 1}, {"p2_status", 1}}, 0, {{"p2_cmd", 1}}},
        {{{"trigger", 1}, {"p2_status", 1}, {"alter", 1}}, 0, {{"p1_cmd", 1}}},
        {{{"trigger", 1}, {"p1_status", 1}}, 0, {{"p1_cmd", 1}}},
        {{{"trigger", 1}, {"p1_status", 1}, {"alter", 1}}, 0, {{"p2_cmd", 1}}}}},
      {"PumpAlternate without pumps commands nothing",
       "PumpAlternate",
       {{"pumpCount", 0}},
       {{{{"trigger", 1}, {"alter", 1}}, 0, {{"active", 0}}, {{"nextPump", nullptr}}}}},
      {"PumpAlternate counts at most 64 pumps", "PumpAlternate", {{"pumpCount", 1e12}}, {{{{"trigger", 1}}, 0, {{"p64_cmd", 0}, {"p1_cmd", 1}}}}},
      {"PumpAlternate with a text count has three", "PumpAlternate", {{"pumpCount", "5"}}, {{{{"alter", 1}}, 0, {{"p3_cmd", 0}, {"p1_cmd", 1}}}}},
  };
  for (const auto& c : cases) run_case(c);
}

TEST(BlockRules, BuildingServiceBlocksComputeTheirOutputsAndAlarms) {
  const BlockCase cases[] = {
      {"AHU", "AHU", {}, {{{}, 0, {{"damper", 60}, {"valve", 56}, {"fan", 100}}}, {{{"SA_temp", 40}, {"RA_temp", 41}}, 0, {{"damper", 0}, {"valve", 0}, {"fan", 50}}}}},
      {"FumeHood", "FumeHood", {}, {{{{"sash_pos", 10}, {"face_vel", 0.2}}, 0, {{"exhaust", 20}, {"supply", 16}, {"alarm", 1}}}, {{}, 0, {{"exhaust", 50}, {"alarm", 0}}}}},
      {"Enthalpy compare", "Enthalpy", {}, {{{}, 0, {{"free_cooling", 1}}}, {{{"out_T", 30}, {"out_RH", 80}}, 0, {{"free_cooling", 0}}}}},
      {"EnthCalc", "EnthCalc", {}, {{{{"temp", 20}, {"humidity", 50}}, 0, {{"enthalpy", 1.006 * 20 + 0.5 * (1.86 * 20 + 2501)}}}}},
      {"Calory with cp from config", "Calory", {{"cp", 4.2}}, {{{{"flow", 2}, {"tempIn", 10}, {"tempOut", 7}}, 0, {{"kcal", 25.2}}}}},
      {"CO2Controller", "CO2Controller", {}, {{{{"co2_ppm", 900}}, 0, {{"vent_cmd", 1}}}, {{}, 0, {{"vent_cmd", 0}}}}},
      {"FineDust", "FineDust", {}, {{{{"pm10", 120}, {"pm25", 10}}, 0, {{"alarm", 1}, {"filter_req", 0}}}}},
      {"Illuminance", "Illuminance", {}, {{{{"sensor_lx", 320}}, 0, {{"out_lx", 320}}}}},
      {"HighAlarm at its limit is off", "HighAlarm", {}, {{{{"PV", 100}}, 0, {{"alarm", 0}, {"ack", 0}}}, {{{"PV", 101}}, 0, {{"alarm", 1}}, {{"alarm", 1.0}, {"ack", 0.0}}}}},
      {"FireAlarm reads the editor's pins", "FireAlarm", {}, {{{{"detector_2", 1}}, 0, {{"fire_status", 1}, {"evacuate", 0}}}, {{{"detector_1", 1}, {"detector_2", 1}}, 0, {{"evacuate", 1}}}}},
      {"FireAlarm also reads the plain pins", "FireAlarm", {}, {{{{"detector1", 1}, {"detector2", 1}}, 0, {{"fire_status", 1}, {"evacuate", 1}}}}},
      {"SmokeDetector", "SmokeDetector", {}, {{{{"smoke_lvl", 51}}, 0, {{"alarm", 1}}}}},
      {"Sprinkler", "Sprinkler", {}, {{{{"flow_switch", 1}}, 0, {{"pump_start", 1}, {"alarm", 1}}}}},
      {"SmokeExhaust", "SmokeExhaust", {}, {{{{"fire_signal", 1}}, 0, {{"window_open", 1}, {"fan_start", 1}}}}},
  };
  for (const auto& c : cases) run_case(c);
}

// The outputs of each block type, as the editor's catalogue names them.
TEST(BlockRules, EveryEngineTypeSetsExactlyTheCataloguePins) {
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
  EXPECT_EQ(engine, listed);

  FakeClock clock;
  const TagSnapshot tags;
  for (const auto& [type, pins] : catalogue) {
    LogicPage page;
    WireData data;
    data.nodes.push_back(node("n", type));
    page.run_pass(data, tags, clock);
    std::vector<std::string> got;
    for (const auto& [pin, v] : page.records().at("n").outputs) got.push_back(pin);
    std::vector<std::string> want = pins;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << type;
  }
}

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
    EXPECT_EQ(writes[0].type, "");
    EXPECT_TRUE(page.run_pass(data, tags, clock).empty());  // same value: no second write
  }
}

}  // namespace
}  // namespace tavrix::engines::logic
