// Passes over fixture pages: evaluation order, wiring, disabled nodes, content edits, point
// blocks and the pass counter.
#include "engines/logic/logic_page.h"

#include <gtest/gtest.h>

#include "core/file_read.h"
#include "core/json/record.h"
#include "engines/logic/logic_fixture.h"

namespace tavrix::engines::logic {
namespace {

using nlohmann::json;
using testing::FakeClock;
using testing::node;
using testing::output;
using testing::wire;

struct PageFixture {
  LogicPage page;
  FakeClock clock;
  TagSnapshot tags;
  std::vector<LogicWrite> pass(const WireData& data) { return page.run_pass(data, tags, clock); }
};

// Fixture sheets in one file that the front end's runtime runs too: evaluation order, loops,
// disabled nodes and wires that resolve by key. A pass whose sheet is "same" reruns the last.
TEST(LogicPage, TheSharedSheetFixturesHold) {
  const auto text = core::read_file_text(std::string(TAVRIX_SOURCE_DIR) + "/tests/cases/logic_sheets.json");
  ASSERT_TRUE(text.has_value());
  for (const auto& fixture : json::parse(*text)) {
    SCOPED_TRACE(fixture.at("label").get<std::string>());
    PageFixture f;
    WireData data;
    for (const auto& pass : fixture.at("passes")) {
      if (pass.at("sheet") != "same") {
        auto decoded = core::json::decode<WireData>(pass.at("sheet").dump());
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        data = *decoded;
      }
      f.pass(data);
      if (pass.contains("order")) {
        EXPECT_EQ(f.page.order(), pass.at("order").get<std::vector<std::string>>());
      }
      for (const auto& [id, pins] : pass.at("outputs").items()) {
        if (pins.empty()) {
          EXPECT_TRUE(f.page.records().at(id).outputs.empty()) << id;
        }
        for (const auto& [pin, want] : pins.items()) EXPECT_EQ(output(f.page, id, pin), want.get<double>()) << id << "." << pin;
      }
      const json state = pass.value("state", json::object());
      for (const auto& [id, keys] : state.items()) {
        for (const auto& [key, want] : keys.items()) EXPECT_EQ(f.page.records().at(id).state[key], want) << id << "." << key;
      }
    }
  }
}

// Node "a" with pin "b_true" and node "a_b" with pin "true" share the key "a_b_true": the one
// wire serves both.
TEST(LogicPage, AWireKeySharedByTwoPinsServesBoth) {
  PageFixture g;
  WireData shared;
  shared.nodes = {node("k", "Constant", {{"value", 8}}), node("a_b", "Switch", {{"cond", 1}}), node("a", "Link")};
  shared.connections = {wire("k", "out", "a", "b_true")};
  g.pass(shared);
  EXPECT_EQ(output(g.page, "a_b", "out"), 8);
}

TEST(LogicPage, AnyContentEditTakesEffectOnTheNextPass) {
  PageFixture f;
  WireData data;
  data.nodes = {node("k", "Constant", {{"value", 5}}), node("g", "Multiply", {{"in2", 2}})};
  data.connections = {wire("k", "out", "g", "in1")};
  f.pass(data);
  EXPECT_EQ(output(f.page, "g", "out"), 10);
  data.nodes[1].config["in2"] = 3;  // an edited gain, same counts
  f.pass(data);
  EXPECT_EQ(output(f.page, "g", "out"), 15);
  data.connections[0].to_pin = "in2";  // a wire moved to another pin
  f.pass(data);
  EXPECT_EQ(output(f.page, "g", "out"), 5);
  data.nodes[1].type = "Subtract";
  f.pass(data);
  EXPECT_EQ(output(f.page, "g", "out"), -5);
  const auto rebuilds = f.page.rebuild_count();
  f.pass(data);
  EXPECT_EQ(f.page.rebuild_count(), rebuilds);  // unchanged content is not rebuilt
}

TEST(LogicPage, StateSurvivesRebuildsAndEmptyPagesAreNotEvaluated) {
  PageFixture f;
  WireData data;
  data.nodes = {node("acc", "Accumulator", {{"in1", 1}})};
  f.pass(data);
  data.nodes.push_back(node("x", "Constant"));
  f.pass(data);
  EXPECT_EQ(output(f.page, "acc", "out"), 2);
  WireData empty;
  f.pass(empty);
  EXPECT_EQ(f.page.pass_count(), 3u);
  EXPECT_EQ(output(f.page, "acc", "out"), 2);  // outputs stay as they were
}

TEST(LogicPage, PointsReadTagsAndVirtualMemory) {
  PageFixture f;
  f.tags["T1"] = 21.5;
  WireData data;
  data.nodes = {node("v", "AnalogVirtual", {{"tagId", "V1"}, {"in1", 7}}), node("p", "NumericPoint", {{"tagId", " V1 "}}),
                node("q", "BooleanPoint", {{"tagId", "T1"}}), node("e", "ExtAI", {{"tagId", "V1"}}),
                node("b", "ExtBI", {{"tagId", "T1"}}), node("none", "NumericPoint", {{"tagId", 5}})};
  f.pass(data);
  EXPECT_EQ(output(f.page, "p", "out"), 7);  // only the virtual point of this page holds V1
  EXPECT_EQ(output(f.page, "q", "out"), 21.5);
  EXPECT_EQ(output(f.page, "e", "out"), 0);  // ExtAI reads TagCache only
  EXPECT_EQ(output(f.page, "b", "out"), 1);
  EXPECT_EQ(output(f.page, "none", "out"), 0);
  EXPECT_EQ(f.page.virtual_memory().at("V1"), 7);
}

TEST(LogicPage, WritablePointWritesOnChangeAndEveryTwentiethPass) {
  PageFixture f;
  WireData data;
  data.nodes = {node("w", "AnalogWritable", {{"tagId", " T1 "}, {"in1", 4}})};
  std::vector<std::uint64_t> written;
  for (int i = 0; i < 41; ++i) {
    if (!f.pass(data).empty()) written.push_back(f.page.pass_count());
  }
  EXPECT_EQ(written, (std::vector<std::uint64_t>{1, 20, 40}));
  data.nodes[0].config["in1"] = 5;
  auto writes = f.pass(data);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].tag_id, "T1");
  EXPECT_EQ(writes[0].type, "GENERIC");
  EXPECT_EQ(writes[0].value, 5);
}

TEST(LogicPage, WritablePointDrivesItsTagFromAWire) {
  PageFixture f;
  f.tags["T2"] = 1;
  WireData data;
  data.nodes = {node("k", "Constant", {{"value", 3}}), node("w", "DigitalWritable", {{"tagId", "T2"}}),
                node("idle", "AnalogWritable", {{"tagId", "T3"}})};
  data.connections = {wire("k", "out", "w", "in1")};
  auto writes = f.pass(data);
  ASSERT_EQ(writes.size(), 1u);  // the unwired point without "in1" only reads
  EXPECT_EQ(writes[0].tag_id, "T2");
  EXPECT_EQ(writes[0].value, 3);
  EXPECT_EQ(output(f.page, "w", "out"), 3);
  EXPECT_EQ(output(f.page, "idle", "out"), 0);
  // A wire from a node that is not on the page still marks the pin as driven: the point writes
  // its default.
  data.connections[0].from_node = "ghost";
  writes = f.pass(data);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].value, 0);
}

TEST(LogicPage, PassCountDropsBackAfterItsLimit) {
  PageFixture f;
  WireData data;
  data.nodes = {node("w", "AnalogWritable", {{"tagId", "T1"}, {"in1", 4}})};
  f.pass(data);
  f.page.set_pass_count_for_test(kPassCountLimit - 1);
  f.pass(data);
  EXPECT_EQ(f.page.pass_count(), kPassCountLimit);
  f.pass(data);
  EXPECT_EQ(f.page.pass_count(), kPassCountRestart);
  std::size_t repeats = 0;
  for (int i = 0; i < 20; ++i) repeats += f.pass(data).size();
  EXPECT_EQ(repeats, 1u);  // pass 1020
}

}  // namespace
}  // namespace tavrix::engines::logic
