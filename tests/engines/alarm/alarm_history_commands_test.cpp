#include "engines/alarm/alarm_history_commands.h"

#include <regex>

#include <nlohmann/json.hpp>

#include "engines/alarm/alarm_fixture.h"
#include "ipc/registry.h"

namespace tavrix::engines::alarm {
namespace {

using nlohmann::json;

class AlarmHistoryCommands : public tavrix::engines::testing::EnginesTest {
 protected:
  void SetUp() override {
    EnginesTest::SetUp();
    register_alarm_commands(registry_, shared_);
  }
  Result<json> call(const std::string& name, json args = json::object()) {
    return registry_.call(name, std::move(args)).get();
  }
  void ok(const std::string& name, json args = json::object()) {
    auto reply = call(name, args);
    ASSERT_TRUE(reply.ok()) << name << " " << args.dump() << ": " << reply.error();
    EXPECT_EQ(*reply, json(nullptr)) << name;
  }
  json page(std::uint32_t limit, std::uint32_t offset = 0) {
    auto reply = call("get_alarm_history_logs", {{"limit", limit}, {"offset", offset}});
    EXPECT_TRUE(reply.ok()) << (reply.ok() ? "" : reply.error());
    return reply.ok() ? *reply : json();
  }
  void insert(const std::string& tag, const std::string& status = "Active") {
    ok("insert_alarm_history_log", {{"tagId", tag}, {"message", "m " + tag}, {"priority", "위험"}, {"status", status}});
  }

  ipc::Registry registry_{2};
};

const std::regex kLocalTime(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");

TEST_F(AlarmHistoryCommands, InsertListsWithLocalTimeAndCamelCaseArguments) {
  insert("T1");
  const json rows = page(10);
  ASSERT_EQ(rows.size(), 1u);
  const json& row = rows[0];
  EXPECT_TRUE(std::regex_match(row["start_time"].get<std::string>(), kLocalTime)) << row;
  EXPECT_EQ(row, (json{{"id", 1}, {"start_time", row["start_time"]}, {"end_time", ""}, {"tag_id", "T1"},
                       {"message", "m T1"}, {"priority", "위험"}, {"status", "Active"}, {"ack", false}}));

  auto snake = call("insert_alarm_history_log",
                    {{"tag_id", "T2"}, {"message", "m"}, {"priority", "p"}, {"status", "Active"}});
  ASSERT_FALSE(snake.ok());
  EXPECT_EQ(snake.error(), ipc::missing_argument_text("insert_alarm_history_log", "tagId"));
  auto snake_clear = call("update_alarm_clear_time", {{"tag_id", "T1"}});
  ASSERT_FALSE(snake_clear.ok());
  EXPECT_EQ(snake_clear.error(), ipc::missing_argument_text("update_alarm_clear_time", "tagId"));
  EXPECT_EQ(page(10).size(), 1u) << "nothing written, nothing cleared";
  EXPECT_EQ(page(10)[0]["status"], "Active");
}

TEST_F(AlarmHistoryCommands, ClearClosesEveryOpenRowOfTheTag) {
  // Two rules on one tag left two open rows, as the engine writes them.
  exec("INSERT INTO alarm_history (start_time, tag_id, message, priority, status, ack) VALUES "
       "('2024-05-01 23:30:15.000000000', 'T1', 'hi', '경고', 'Active', 0), "
       "('2024-05-01 23:30:16.000000000', 'T1', 'lo', '경고', 'Active', 0)");
  insert("T2");
  ok("update_alarm_clear_time", {{"tagId", "T1"}});
  ok("update_alarm_clear_time", {{"tagId", "nobody"}});
  const json rows = page(10);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["tag_id"], "T2");
  EXPECT_EQ(rows[0]["status"], "Active");
  EXPECT_EQ(rows[0]["end_time"], "");
  for (int i : {1, 2}) {
    EXPECT_EQ(rows[i]["status"], "Cleared") << rows[i];
    EXPECT_TRUE(std::regex_match(rows[i]["end_time"].get<std::string>(), kLocalTime)) << rows[i];
  }
  EXPECT_EQ(rows[2]["start_time"], "2024-05-01 23:30:15.000000000") << "times are neither converted nor compared";
}

TEST_F(AlarmHistoryCommands, AcknowledgeOneAndAll) {
  insert("T1");
  insert("T2", "Cleared");
  insert("T3");
  ok("ack_alarm", {{"id", 3}});
  ok("ack_alarm", {{"id", 99}});
  auto acks = [&] {
    std::vector<bool> out;
    for (const auto& row : page(10)) out.push_back(row["ack"]);
    return out;
  };
  EXPECT_EQ(acks(), (std::vector<bool>{true, false, false}));
  ok("ack_all_alarms");
  EXPECT_EQ(acks(), (std::vector<bool>{true, true, true})) << "cleared rows are acknowledged too";
  EXPECT_EQ(count("SELECT COUNT(*) FROM alarm_history WHERE status = 'Cleared'"), 1) << "ack never clears";
}

TEST_F(AlarmHistoryCommands, PagesNewestFirst) {
  for (const char* tag : {"A", "B", "C", "D", "E"}) insert(tag);
  auto tags = [&](std::uint32_t limit, std::uint32_t offset) {
    std::string out;
    for (const auto& row : page(limit, offset)) out += row["tag_id"].get<std::string>();
    return out;
  };
  EXPECT_EQ(tags(2, 0), "ED");
  EXPECT_EQ(tags(2, 2), "CB");
  EXPECT_EQ(tags(10, 4), "A");
  EXPECT_EQ(tags(0, 0), "");
  EXPECT_EQ(tags(10, 5), "");
}

TEST_F(AlarmHistoryCommands, RejectsBadArgumentsAndDatabaseErrors) {
  struct Case {
    const char* command;
    json args;
  };
  const Case cases[] = {
      {"get_alarm_history_logs", {{"limit", 1.5}, {"offset", 0}}},
      {"get_alarm_history_logs", {{"limit", 10}, {"offset", -1}}},
      {"get_alarm_history_logs", {{"limit", 10}}},
      {"ack_alarm", {{"id", 2.0}}},
      {"ack_alarm", {{"id", "2"}}},
      {"insert_alarm_history_log", {{"tagId", "T"}, {"message", 5}, {"priority", "p"}, {"status", "s"}}},
  };
  for (const auto& c : cases) EXPECT_FALSE(call(c.command, c.args).ok()) << c.command << " " << c.args.dump();
  EXPECT_EQ(count("SELECT COUNT(*) FROM alarm_history"), 0);

  // Odd stored values take their fallbacks instead of failing the page.
  exec("INSERT INTO alarm_history (start_time, tag_id, message, priority, status, ack) "
       "VALUES (NULL, 'T1', x'00', 7, 'Active', 'yes')");
  const json rows = page(1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["start_time"], "");
  EXPECT_EQ(rows[0]["message"], "");
  EXPECT_EQ(rows[0]["priority"], "7") << "the column keeps text affinity";
  EXPECT_EQ(rows[0]["ack"], false);

  exec("DROP TABLE alarm_history");
  for (auto reply : {call("get_alarm_history_logs", {{"limit", 1}, {"offset", 0}}), call("ack_all_alarms")}) {
    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(reply.error(), "no such table: alarm_history");
  }
}

}  // namespace
}  // namespace tavrix::engines::alarm
