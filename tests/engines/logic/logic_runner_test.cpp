// Turns against real files and a real HTTP server standing in for the loopback control path.
#include "engines/logic/logic_runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "core/logging.h"
#include "database/records/reply_records.h"
#include "engines/logic/logic_engine.h"
#include "engines/logic/logic_fixture.h"
#include "http/server.h"
#include "testing/eventually.h"
#include "testing/file_text.h"
#include "testing/recording_sink.h"
#include "testing/temp_home.h"

namespace tavrix::engines::logic {
namespace {

using tavrix::testing::write_text;

using namespace std::chrono_literals;
using nlohmann::json;

// The loopback API as the engine sees it: POST /api/control, bodies recorded in arrival order.
class RecordingControlApi {
 public:
  RecordingControlApi() {
    auto router = std::make_shared<http::Router>();
    router->post(kControlRoute, [this](http::Request& r) {
      // Requests are handled off the test's thread, so this lock and the one in bodies() guard the
      // list while a test polls it.
      std::lock_guard lock(mutex_);
      bodies_.push_back(r.body);
      return http::Response::json({{"status", "success"}});
    });
    http::ServerOptions o;
    // Port 0 lets the system pick a free port, so base_url() has to ask the running server which
    // one it got.
    o.port = 0;
    server_ = std::make_unique<http::Server>(o, router);
    if (!server_->start()) throw std::runtime_error("control API did not start");
  }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(server_->port()); }
  // Returns a copy, so a caller can index it while further posts arrive.
  std::vector<std::string> bodies() const {
    std::lock_guard lock(mutex_);
    return bodies_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> bodies_;
  // Declared last so that it is destroyed first: its handler uses the mutex and the list above.
  std::unique_ptr<http::Server> server_;
};

using RecordingSink = tavrix::testing::RecordingSink;

// Two pages: one drives T1 from a wired constant and T2 with an infinite product; a block of a
// type the engine does not know asks for a write too. The other drives V9 from config.
const char* const kSheet = R"({
  "main": {"nodes": [
      {"id": "w1", "type": "AnalogWritable", "label": "AO", "config": {"tagId": " T1 "}, "x": 10},
      {"id": "k", "type": "Constant", "config": {"value": 5}},
      {"id": "big", "type": "Multiply", "config": {"in1": 1e308, "in2": 1e308}},
      {"id": "w2", "type": "AnalogWritable", "config": {"tagId": "T2"}},
      {"id": "odd", "type": "Sqrt", "config": {"tagId": "T3", "in1": 2}}],
    "connections": [
      {"id": "c1", "fromNode": "k", "fromPin": "out", "toNode": "w1", "toPin": "in1"},
      {"id": "c2", "fromNode": "big", "fromPin": "out", "toNode": "w2", "toPin": "in1"}]},
  "second": {"nodes": [{"id": "v", "type": "DigitalVirtual", "config": {"tagId": "V9", "in1": 1}}]}
})";

// The order of members matters. The runner's initializer calls options(), which needs the API
// already listening for its URL, and it is handed the cache, sink and clock, so all of these come
// before it.
struct TurnFixture {
  tavrix::testing::TempHome home;
  RecordingControlApi api;
  core::TagCache cache;
  RecordingSink sink;
  testing::FakeClock clock;
  std::filesystem::path project = home.root() / "projects" / "p1";
  LogicRunner runner{cache, sink, clock, options()};
  LogicRunnerOptions options() {
    LogicRunnerOptions o;
    o.base_url = api.base_url();
    return o;
  }
};

TEST(LogicTurn, PostsWritesInOrderAndPublishesEveryPage) {
  TurnFixture f;
  write_text(f.project / kWiresheetFileName, kSheet);
  core::LogCapture log;
  f.runner.run_turn(f.project);
  // Pages run in id order; T2 (infinite) and T3 (unknown type) are not sent.
  EXPECT_EQ(f.api.bodies(), (std::vector<std::string>{R"({"type":"GENERIC","id":"T1","value":5.0})",
                                                       R"({"type":"GENERIC","id":"V9","value":1.0})"}));
  ASSERT_EQ(f.sink.events().size(), 1u);
  EXPECT_EQ(f.sink.events()[0].first, database::records::kLogicUpdatedEvent);
  const json update = json::parse(f.sink.events()[0].second);
  EXPECT_EQ(update["logic_outputs"]["w1"], json({{"out", 5.0}}));
  // 1e308 * 1e308 overflows to infinity, which JSON cannot hold, so it is published as null.
  EXPECT_TRUE(update["logic_outputs"]["big"]["out"].is_null());
  EXPECT_EQ(update["logic_outputs"]["odd"], json::object());
  // Writable points store their value here as well as virtual ones, so T2 appears although its
  // write was held back. T3 is absent, because a block of unknown type stores nothing.
  EXPECT_EQ(update["virtual_memory"], json::parse(R"({"T1": 5.0, "T2": null, "V9": 1.0})"));

  f.runner.run_turn(f.project);  // nothing changed: nothing sent, the infinite value said once
  EXPECT_EQ(f.api.bodies().size(), 2u);
  EXPECT_EQ(log.count("Not writing tag 'T2'"), 1u);
  // Publishing does not depend on a change: the second turn posts nothing but still adds an event.
  EXPECT_EQ(f.sink.events().size(), 2u);
}

TEST(LogicTurn, MissingEmptyAndBrokenSheetsEvaluateNothing) {
  TurnFixture f;
  core::LogCapture log;
  f.runner.run_turn(f.project);  // no file: silent
  write_text(f.project / kWiresheetFileName, "{}");
  f.runner.run_turn(f.project);
  EXPECT_TRUE(f.sink.events().empty());
  EXPECT_EQ(log.text(), "");

  // One node without a type fails the whole sheet, and the log names both the file and the missing
  // field.
  write_text(f.project / kWiresheetFileName, R"({"p": {"nodes": [{"id": "a"}]}})");
  f.runner.run_turn(f.project);
  EXPECT_TRUE(log.contains(std::string(kParseFailedText) + quoted_path(f.project / kWiresheetFileName) +
                           ": missing field `type`"))
      << log.text();
  // The JSON is complete before the stray "x", so this checks that trailing text is refused too.
  write_text(f.project / kWiresheetFileName, R"({"p": {"nodes": []}} x)");
  f.runner.run_turn(f.project);
  EXPECT_EQ(log.count(kParseFailedText), 2u);
  EXPECT_TRUE(f.sink.events().empty());
  EXPECT_TRUE(f.api.bodies().empty());

  // A directory under the sheet's name exists but cannot be read as a file. That is logged, unlike
  // a missing sheet, which is silent.
  std::filesystem::create_directories(f.project / "dir" / kWiresheetFileName);
  f.runner.run_turn(f.project / "dir");
  EXPECT_TRUE(log.contains(kReadFailedText)) << log.text();
}

TEST(LogicTurn, AnEditedSheetIsReadAgainAndAProjectSwitchFollowed) {
  TurnFixture f;
  // std::to_string writes six decimals, so 1 and 2 give "1.000000" and "2.000000", files of equal
  // length, while 22 makes the file one byte longer. The second turn can thus not rely on size to
  // notice the edit.
  const auto sheet = [](double v) {
    return R"({"p": {"nodes": [{"id": "w", "type": "AnalogWritable", "config": {"tagId": "T", "in1": )" +
           std::to_string(v) + "}}]}}";
  };
  write_text(f.project / kWiresheetFileName, sheet(1));
  f.runner.run_turn(f.project);
  write_text(f.project / kWiresheetFileName, sheet(2));  // same size, very likely the same time stamp
  f.runner.run_turn(f.project);
  write_text(f.project / kWiresheetFileName, sheet(22));
  f.runner.run_turn(f.project);
  const auto other = f.home.root() / "projects" / "p2";
  write_text(other / kWiresheetFileName, sheet(333));
  f.runner.run_turn(other);
  // One post per turn. A stale sheet would repeat an unchanged value, which is not written again,
  // and the count would fall short.
  ASSERT_EQ(f.api.bodies().size(), 4u);
  EXPECT_EQ(json::parse(f.api.bodies()[1])["value"], 2.0);
  EXPECT_EQ(json::parse(f.api.bodies()[2])["value"], 22.0);
  EXPECT_EQ(json::parse(f.api.bodies()[3])["value"], 333.0);
}

TEST(LogicTurn, AnUnreachableControlPathDoesNotStopTheTurn) {
  tavrix::testing::TempHome home;
  core::TagCache cache;
  RecordingSink sink;
  testing::FakeClock clock;
  std::string closed_url;
  {
    // The server lives only for this block. Its URL is kept, so the runner posts to a port where
    // nothing listens any more.
    RecordingControlApi gone;
    closed_url = gone.base_url();
  }
  LogicRunnerOptions o;
  o.base_url = closed_url;
  LogicRunner runner(cache, sink, clock, o);
  write_text(home.root() / "p" / kWiresheetFileName, kSheet);
  runner.run_turn(home.root() / "p");
  // The posts fail, yet the outputs are published and the page has counted its pass.
  EXPECT_EQ(sink.events().size(), 1u);
  ASSERT_NE(runner.page("main"), nullptr);
  EXPECT_EQ(runner.page("main")->pass_count(), 1u);
}

TEST(LogicEngine, RunsTurnsOnItsThreadOverTheCurrentProject) {
  tavrix::testing::TempHome home;
  RecordingControlApi api;
  core::TagCache cache;
  cache.insert("T0", 2);
  RecordingSink sink;
  // The engine is given no project path, so the sheet goes where it looks by itself in a fresh
  // home.
  const auto project = home.app_data() / "projects" / "default_project";
  write_text(project / kWiresheetFileName,
             R"({"p": {"nodes": [{"id": "t", "type": "NumericPoint", "config": {"tagId": "T0"}},
                                 {"id": "w", "type": "AnalogWritable", "config": {"tagId": "T1"}}],
                       "connections": [{"id": "c", "fromNode": "t", "fromPin": "out", "toNode": "w", "toPin": "in1"}]}})");
  LogicEngineOptions o;
  // A short period and no initial delay keep the waits below brief.
  o.period = 20ms;
  o.first_delay = 0ms;
  o.runner.base_url = api.base_url();
  core::LogCapture log;
  {
    // Leaving this scope destroys the engine before the checks below, and before the cache, sink
    // and API it works with.
    auto engine = start_logic_engine(cache, sink, o);
    // T0 may change only after the first post has arrived. Otherwise the first turn could already
    // read 3, and the expected post of 2.0 would never come.
    ASSERT_TRUE(tavrix::testing::eventually([&] { return !api.bodies().empty(); }));
    cache.insert("T0", 3);
    ASSERT_TRUE(tavrix::testing::eventually([&] { return api.bodies().size() >= 2; }));
  }
  EXPECT_TRUE(log.contains(kLogicStartLine));
  EXPECT_EQ(api.bodies()[0], R"({"type":"GENERIC","id":"T1","value":2.0})");
  EXPECT_EQ(api.bodies()[1], R"({"type":"GENERIC","id":"T1","value":3.0})");
  EXPECT_FALSE(sink.events().empty());
}

}  // namespace
}  // namespace tavrix::engines::logic
