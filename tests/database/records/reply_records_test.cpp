/*
 * Builds records in memory and compares the JSON text written for them character by character,
 * which fixes key spelling, key order and number form at once. Absent values are written in two
 * ways that must not be mixed up: an alarm keeps the key with null, while the command replies
 * leave the key out. Floating-point fields keep a fraction even for whole numbers, and values JSON
 * cannot express, NaN and infinity, become null.
 */
#include "database/records/reply_records.h"

#include <limits>

#include <gtest/gtest.h>

#include "core/json/writer.h"

namespace tavrix::database::records {
namespace {

TEST(TagUpdateBatch, IsAnObjectWithTheTagsInOrder) {
  // The outer braces are the batch, the next pair its list of tags, and the inner ones a tag each
  // with key, type and value.
  const TagUpdateBatch batch{{{"T1", "AO", "12.5"}, {"C1", "DO", "1"}}};
  const std::string text = to_json(batch);
  EXPECT_EQ(text, R"({"tags":[{"key":"T1","type":"AO","value":"12.5"},{"key":"C1","type":"DO","value":"1"}]})");
  core::json::JsonWriter w;
  write(w, batch);
  EXPECT_EQ(w.text(), text);  // the event payload and the POST body are the same bytes
}

TEST(ActiveAlarm, WritesLevelsAndNullsAsTheAlarmListShowsThem) {
  EXPECT_EQ(alarm_level(std::string("위험")), "Critical");
  EXPECT_EQ(alarm_level(std::string("경고")), "High");
  EXPECT_EQ(alarm_level(std::string("주의")), "Warning");
  // No severity gives the same level as the mildest text above, so the level alone does not tell
  // the two apart.
  EXPECT_EQ(alarm_level(std::nullopt), "Warning");
  // A condition is text for people, so 50 has no fraction here, whereas the JSON number for a
  // current value of 51 is written 51.0 below.
  EXPECT_EQ(alarm_condition_text(">", 50), "> 50");
  EXPECT_EQ(alarm_condition_text("<=", 12.5), "<= 12.5");

  ActiveAlarm a;
  a.id = "r1";
  a.time = "01:02:03";
  a.tag = "T1";
  a.msg = "Boiler";
  a.level = "High";
  a.original_name = "Boiler";
  a.condition = "> 50";
  a.current_value = 51;
  a.severity = "경고";
  // ack is not set above, so its false comes from the default of the record. The unset sound
  // fields still appear, as null.
  EXPECT_EQ(to_json(std::vector<ActiveAlarm>{a}),
            R"([{"id":"r1","time":"01:02:03","tag":"T1","msg":"Boiler","level":"High","ack":false,)"
            R"("_originalName":"Boiler","_condition":"> 50","_currentValue":51.0,"_severity":"경고",)"
            R"("_sound":null,"_soundDuration":null}])");
  // NaN has no form in JSON. Writing it as null keeps the rest of the list readable.
  a.current_value = std::numeric_limits<double>::quiet_NaN();
  a.sound = "beep";
  a.sound_duration = 3;
  const std::string text = to_json(std::vector<ActiveAlarm>{a});
  EXPECT_NE(text.find(R"("_currentValue":null,)"), std::string::npos) << text;
  // The closing brace in the searched text also proves that `_soundDuration` is the last key, and
  // that 3 is written without a fraction.
  EXPECT_NE(text.find(R"("_sound":"beep","_soundDuration":3})"), std::string::npos) << text;
  EXPECT_EQ(to_json(std::vector<ActiveAlarm>{}), "[]");
}

TEST(EventRecords, WriteFloatsInShortestFormWithNullForNonFinite) {
  LogicUpdate logic;
  logic.logic_outputs["n1"]["out"] = 1;
  // operator[] by itself creates the entry, with an empty map inside. It has to show up as
  // `"n2":{}` and not vanish from the output.
  logic.logic_outputs["n2"];  // a disabled node
  logic.virtual_memory["m"] = 0.1;
  // The 1 stored above is a floating-point value, so it is written 1.0, while 0.1 takes its
  // shortest form.
  EXPECT_EQ(to_json(logic), R"({"logic_outputs":{"n1":{"out":1.0},"n2":{}},"virtual_memory":{"m":0.1}})");
  EXPECT_EQ(to_json(LogicUpdate{}), R"({"logic_outputs":{},"virtual_memory":{}})");

  // The infinity lands in z_score, the one field of the expected text that is null.
  const AnomalyEvent e{"T1", 100, 20.5, std::numeric_limits<double>::infinity(), "2024-05-01 10:00:00"};
  EXPECT_EQ(to_json(std::vector<AnomalyEvent>{e}),
            R"([{"tag_id":"T1","value":100.0,"mean":20.5,"z_score":null,"time":"2024-05-01 10:00:00"}])");
}

TEST(CommandReplies, LeaveOutAbsentFields) {
  struct Case {
    std::string got;
    const char* want;
  };
  OpenFilesResult files{false, std::vector<FileContent>{{"/a.txt", "x"}}};
  // nlohmann::json keeps object keys sorted by default, so `b` before `a` in this input comes out
  // as `a` before `b` in the expected text.
  ModbusCommandResult modbus{true, "ok", nlohmann::json::parse(R"({"b":1,"a":[2.5]})"), std::nullopt};
  // An empty optional removes its key: a file opened without readable text has filePath but no
  // content, a raster symbol has src and no content, an svg symbol the reverse. The float 0.1f
  // must be written from its own precision as 0.1; widened to double first, it would print as
  // 0.10000000149011612. The large createdAt value is written out in full digits with .0, not with
  // an exponent.
  const Case cases[] = {
      {to_json(OpenFileResult{true, std::nullopt, std::nullopt}), R"({"canceled":true})"},
      {to_json(OpenFileResult{false, "/p/a.json", "{}"}), R"({"canceled":false,"filePath":"/p/a.json","content":"{}"})"},
      {to_json(OpenFileResult{false, "/p/b.bin", std::nullopt}), R"({"canceled":false,"filePath":"/p/b.bin"})"},
      {to_json(files), R"({"canceled":false,"files":[{"filePath":"/a.txt","content":"x"}]})"},
      {to_json(OpenFilesResult{true, std::nullopt}), R"({"canceled":true})"},
      {to_json(SystemTelemetry{12.5f, 300}), R"({"cpu_usage":12.5,"memory_mb":300})"},
      {to_json(SystemTelemetry{0.1f, 0}), R"({"cpu_usage":0.1,"memory_mb":0})"},
      {to_json(UpdateCheckResult{false, "1.2.1", std::nullopt, std::nullopt}), R"({"hasUpdate":false,"currentVersion":"1.2.1"})"},
      {to_json(UpdateCheckResult{true, "1.2.1", "1.3.0", std::nullopt}),
       R"({"hasUpdate":true,"currentVersion":"1.2.1","latestVersion":"1.3.0"})"},
      {to_json(CommandOutcome{false, "실패"}), R"({"success":false,"error":"실패"})"},
      {to_json(CommandOutcome{true, std::nullopt}), R"({"success":true})"},
      {to_json(modbus), R"({"success":true,"message":"ok","data":{"a":[2.5],"b":1}})"},
      {to_json(std::vector<DocumentMatch>{{-7, "t", "c", "s", "2024-01-01", 0.25}}),
       R"([{"id":-7,"title":"t","content":"c","source":"s","created_at":"2024-01-01","distance":0.25}])"},
      {to_json(std::vector<ProjectListEntry>{{"local_p", "P", "/x/p", 1700000000000.0}}),
       R"([{"id":"local_p","name":"P","path":"/x/p","createdAt":1700000000000.0}])"},
      {to_json(std::vector<SymbolEntry>{{"P1", "P1.PNG", "raster", "Pumps/Small", std::nullopt, "data:image/png;base64,AA=="},
                                        {"Valve", "Valve.svg", "svg", "Uncategorized", "<svg/>", std::nullopt}}),
       R"([{"id":"P1","filename":"P1.PNG","type":"raster","category":"Pumps/Small","src":"data:image/png;base64,AA=="},)"
       R"({"id":"Valve","filename":"Valve.svg","type":"svg","category":"Uncategorized","content":"<svg/>"}])"},
      {to_json(std::vector<FileCheckResult>{{"scada.db", false, "MISSING", 0}}),
       R"([{"file_name":"scada.db","is_ok":false,"hash":"MISSING","size":0}])"},
  };
  // EXPECT lets the loop go on after a mismatch, so one run shows every record whose text has
  // changed.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace tavrix::database::records
