/*
 * Runs the alarm pass one step at a time against a rule file, a value cache, an event sink and a
 * database that the test controls. A typical test writes rules, puts a value into the cache, calls
 * pass() for a chosen second, and then compares the returned outcome, the emitted event and the
 * alarm_history rows. The engine state lives in the fixture and carries over from pass to pass, so
 * the order of the passes is part of what is tested. Renaming or dropping a table stands for a
 * failing database.
 */
#include "engines/alarm/alarm_pass.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/logging.h"
#include "core/time_text.h"
#include "engines/alarm/alarm_texts.h"
#include "engines/alarm/alarm_fixture.h"
#include "testing/file_text.h"

namespace tavrix::engines::alarm {
namespace {

using nlohmann::json;
using tavrix::engines::testing::utc_at;
using tavrix::testing::write_text;

class AlarmPass : public tavrix::engines::testing::EnginesTest {
 protected:
  std::filesystem::path project() const { return home_.root() / "projects" / "plant"; }

  // Each write gets its own modification time, so the engine sees every change.
  void rules(const std::string& text, const std::filesystem::path& dir = {}) {
    const auto path = (dir.empty() ? project() : dir) / kRuleFileName;
    write_text(path, text);
    // The growing counter puts a later save at least a second after the one before it, so two
    // saves in quick succession don't share a time stamp.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                               std::chrono::seconds(++file_version_));
  }

  // Moves the wall clock and the monotonic clock by the same offset, so history times and reload
  // intervals agree. A call without arguments runs at second 0 again, so several such calls happen
  // at one instant. Passing another folder acts as a project switch.
  AlarmPassOutcome pass(double at_seconds = 0, const std::filesystem::path& dir = {}) {
    // The last dependency collects the system log lines in memory and reports success, so a test
    // can count how often a problem was reported.
    AlarmPassDeps deps{&cache_, &shared_, &sink_, [this](std::string_view e) -> Status {
                         system_log_.emplace_back(e);
                         return {};
                       }};
    const MonoTime mono = MonoTime() + std::chrono::duration_cast<std::chrono::nanoseconds>(
                                           std::chrono::duration<double>(1000 + at_seconds));
    return run_alarm_pass(state_, deps, dir.empty() ? project() : dir, {utc_at(at_seconds), mono});
  }

  std::int64_t rows() { return count("SELECT COUNT(*) FROM alarm_history"); }
  // The texts of the pass at `at_seconds`, in the zone of the process.
  static std::string day_time(double at_seconds = 0) { return core::local_time_text(utc_at(at_seconds)); }
  static std::string time_of_day(double at_seconds = 0) { return core::local_time_of_day_text(utc_at(at_seconds)); }

  // What one pass hands to the next: loaded rules, active alarms and history writes still waiting.
  // Assigning a fresh value makes the next pass start as after a launch.
  AlarmEngineState state_;
  std::vector<std::string> system_log_;
  int file_version_ = 0;
};

// A complete rule that fires above 50. Its customSoundData is there to show that this field stays
// out of the emitted event.
constexpr const char* kHighRule =
    R"([{"id":"r1","enabled":true,"tagName":"T1","condition":">","threshold":50,"message":"Too hot",
         "name":"Boiler","severity":"위험","sound":"beep","soundDuration":3,"customSoundData":"x"}])";

// With a threshold of 50, the value 60 raises, 70 keeps the alarm active without a second row, 40
// clears it, and 60 raises it again. That makes new rows 1, 0, 0, 1 and listed alarms 1, 1, 0, 1.
TEST_F(AlarmPass, RaisesStaysClearsAndRaisesAgainWithOneRowPerRaise) {
  add_tag("T1", "Boiler temp");
  rules(kHighRule);
  std::vector<std::int64_t> new_rows;
  std::vector<std::size_t> listed;
  double at = 0;
  for (double v : {60.0, 70.0, 40.0, 60.0}) {
    cache_.insert("T1", v);
    const auto before = rows();
    const auto outcome = pass(at++);
    new_rows.push_back(rows() - before);
    listed.push_back(outcome.active.size());
  }
  EXPECT_EQ(new_rows, (std::vector<std::int64_t>{1, 0, 0, 1}));
  EXPECT_EQ(listed, (std::vector<std::size_t>{1, 1, 0, 1}));
  ASSERT_EQ(sink_.size(), 4u) << "an event every pass, also when nothing is active";
  EXPECT_EQ(sink_.events()[2].first, "backend-alarms-updated");
  EXPECT_EQ(sink_.events()[2].second, "[]");
  // The event text is compared as a whole, so field names, their order and the number format are
  // fixed here. The severity 위험 comes out as level Critical, the condition and threshold are
  // joined to "> 50", and the time is that of the second raise at second 3.
  EXPECT_EQ(sink_.events()[3].second,
            R"([{"id":"r1","time":")" + time_of_day(3) + R"(","tag":"T1","msg":"Too hot","level":"Critical","ack":false,)"
            R"("_originalName":"Boiler","_condition":"> 50","_currentValue":60.0,"_severity":"위험",)"
            R"("_sound":"beep","_soundDuration":3}])");
  auto stored = pool_.query(
      "SELECT start_time, end_time, tag_id, message, priority, status, ack FROM alarm_history ORDER BY id");
  ASSERT_TRUE(stored.ok());
  ASSERT_EQ(stored->size(), 2u);
  // The first alarm started at second 0 and was ended by the third pass, at second 2. Clearing
  // leaves ack at 0, so ending an alarm does not acknowledge it.
  EXPECT_EQ(stored->front(), (database::Row{day_time(0), day_time(2), "T1", "Too hot", "위험", "Cleared",
                                            std::int64_t{0}}))
      << "the clearing ended the row";
  EXPECT_EQ(stored->back(), (database::Row{day_time(3), nullptr, "T1", "Too hot", "위험", "Active", std::int64_t{0}}));
}

// Covers the fallbacks in the event and in the history. Without a message the event shows the rule
// name, or an empty text if there is no name either. A severity of 경고 is listed as High, while a
// rule without severity gets the same severity text but level Warning.
TEST_F(AlarmPass, FieldsWithoutOptionalTextsAndTwoRulesOnOneTag) {
  add_tag("T1", "Boiler temp");
  rules(R"([{"id":"hi","enabled":true,"tagName":"T1","condition":">","threshold":"50","name":"Boiler","severity":"경고"},
            {"id":"lo","enabled":true,"tagName":"T1","condition":"<","threshold":20}])");
  cache_.insert("T1", 60);
  pass();
  EXPECT_EQ(sink_.events().back().second,
            R"([{"id":"hi","time":")" + time_of_day() + R"(","tag":"T1","msg":"Boiler","level":"High","ack":false,)"
            R"("_originalName":"Boiler","_condition":"> 50","_currentValue":60.0,"_severity":"경고",)"
            R"("_sound":null,"_soundDuration":null}])");
  // 10 is below 20 and not above 50, so this pass clears "hi" and raises "lo" on the same tag. The
  // 70 further down swaps them back, which gives three rows: hi, lo, hi.
  cache_.insert("T1", 10);
  const auto outcome = pass();
  ASSERT_EQ(outcome.active.size(), 1u);
  EXPECT_EQ(outcome.active[0].id, "lo");
  EXPECT_EQ(outcome.active[0].level, "Warning");
  EXPECT_EQ(outcome.active[0].severity, "경고");
  EXPECT_EQ(outcome.active[0].msg, "");
  cache_.insert("T1", 70);
  pass();
  auto stored = pool_.query("SELECT tag_id, message, priority FROM alarm_history ORDER BY id");
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(*stored, (std::vector<database::Row>{{"T1", "", "경고"}, {"T1", "", "경고"}, {"T1", "", "경고"}}))
      << "each rule its own rows; the history message never falls back to the name";
}

// A rule names its tag by cache key, by tag name, or by the name with its blanks removed. The tags
// are chosen so that these ways collide or differ only in blanks, including the wide blank U+3000.
TEST_F(AlarmPass, ResolvesTagNamesTrimmedAndWithoutBlanks) {
  add_tag("T1", "Boiler  Temp");  // doubled blank inside
  add_tag("T2", "Pump");
  add_tag("T3", "  Fan speed\u3000");  // stored with blanks around
  // This id equals the name of T2. A rule for "Pump" must end at this key, not at T2.
  add_tag("Pump", "Other");            // an id that is another tag's name
  cache_.insert("T1", 1);
  cache_.insert("T2", 1);
  cache_.insert("T3", 1);
  cache_.insert("Pump", 1);
  struct Case {
    const char* tag_name;
    const char* key;  // nullptr: no value under any key, so not listed
  };
  const Case cases[] = {
      {"Boiler  Temp ", "T1"},  // trimmed
      {"BoilerTemp", "T1"},     // blank-free
      {"Boiler Temp", "T1"},    // blank-free as well
      {"Fan speed", "T3"},
      {"\u3000Fan speed", "T3"},
      {"Pump", "Pump"},  // a TagCache key wins over a name
      {"T2", "T2"},
      {"Nothing", nullptr},
  };
  // Rule "r" plus the index belongs to the case with that index. All cached values are 1 and the
  // threshold is 0, so a rule is active exactly when its tag name was resolved.
  std::string file = "[";
  for (std::size_t i = 0; i < std::size(cases); ++i)
    file += fmt::format(R"({}{{"id":"r{}","enabled":true,"tagName":"{}","condition":">","threshold":0}})",
                        i ? "," : "", i, cases[i].tag_name);
  rules(file + "]");
  const auto outcome = pass();
  // Maps rule id to resolved key, since an unresolved rule is missing from the list and positions
  // would shift after it.
  std::map<std::string, std::string> keys;
  for (const auto& a : outcome.active) keys[a.id] = a.tag;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto it = keys.find(fmt::format("r{}", i));
    if (cases[i].key == nullptr) {
      EXPECT_EQ(it, keys.end()) << cases[i].tag_name;
      continue;
    }
    ASSERT_NE(it, keys.end()) << cases[i].tag_name;
    EXPECT_EQ(it->second, cases[i].key) << cases[i].tag_name;
  }
  // Three cases lead to T1: the trimmed name, the name without blanks, and the name with a single
  // blank.
  auto ids = pool_.query("SELECT tag_id FROM alarm_history WHERE tag_id = 'T1'");
  ASSERT_TRUE(ids.ok());
  EXPECT_EQ(ids->size(), 3u) << "history rows carry the tag id, not the name";
}

// Equality allows a small tolerance: 1.234565 differs from 1.23456 by 0.000005 and counts as
// equal, while 1.23458 differs by 0.00002 and does not. A text threshold that is no clean number
// counts as 0, so 1 > " 50" holds and -1 > "abc" does not. A NaN value matches nothing, not even
// "!=", although plain C++ would call it unequal. Operators are taken literally: " >" with a
// leading blank is unknown.
TEST_F(AlarmPass, EachConditionComparesTheValueWithANumberOrTextThreshold) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* condition;
    const char* threshold;  // JSON
    double value;
    bool active;
  };
  const Case cases[] = {
      {">", "50", 50.5, true},       {">", "50", 50, false},        {">=", "50", 50, true},
      {"<", "50", 49, true},         {"<=", "50", 50, true},        {"<=", "50", 50.1, false},
      {">", "\"50\"", 51, true},     {">", "\" 50\"", 1, true},     // a text with a blank counts as 0
      {">", "\"abc\"", -1, false},   {">", "\"1e2\"", 101, true},   {">", "\"-inf\"", -1e300, true},
      {"==", "1.23456", 1.234565, true}, {"==", "1.23456", 1.23458, false},
      {"=", "1.23456", 1.234565, true},  {"!=", "1.23456", 1.234565, false},
      {"<>", "1.23456", 1.23458, true},  {"!=", "1", 2, true},
      {" >", "50", 60, false},       {"GT", "50", 60, false},       {"", "0", 1, false},
      {">", "50", nan, false},       {"!=", "50", nan, false},      {">", "\"nan\"", 1, false},
      {">", "50", inf, true},
  };
  for (const auto& c : cases) {
    // Each case starts with empty state, so an alarm or a rule file from the case before has no
    // influence.
    state_ = AlarmEngineState{};
    cache_.insert("T1", c.value);
    rules(fmt::format(R"([{{"id":"r","enabled":true,"tagName":"T1","condition":"{}","threshold":{}}}])", c.condition,
                      c.threshold));
    const auto outcome = pass();
    EXPECT_EQ(outcome.active.size(), c.active ? 1u : 0u) << c.condition << " " << c.threshold << " " << c.value;
  }
  // An infinite compared value is listed with null.
  EXPECT_NE(sink_.events().back().second.find(R"("_currentValue":null)"), std::string::npos);
}

// The value stays at 60 throughout, so only the operator changes. The raise in the third pass
// proves that the second one ended the alarm; a rule that was merely skipped, such as a disabled
// one, would keep its state and not be raised again.
TEST_F(AlarmPass, UnknownOperatorClearsAnActiveAlarm) {
  cache_.insert("T1", 60);
  rules(R"([{"id":"r","enabled":true,"tagName":"T1","condition":">","threshold":50}])");
  pass();
  rules(R"([{"id":"r","enabled":true,"tagName":"T1","condition":"GT","threshold":50}])");
  EXPECT_TRUE(pass().active.empty());
  rules(R"([{"id":"r","enabled":true,"tagName":"T1","condition":">","threshold":50}])");
  EXPECT_EQ(pass().raised.size(), 1u) << "cleared by the unknown operator, so raised again";
}

// The raw value 10 with scale 2 gives 20, but with the expression "x + 1" it gives 11, so the
// scale is not applied on top. Having an expression at all switches the scale off: an empty or
// failing one yields 10, not 20. A scale of 0 is ignored, as otherwise the result would be 0.
TEST_F(AlarmPass, ReadExpressionTakesPrecedenceOverScale) {
  struct Case {
    std::optional<double> scale;
    std::optional<std::string> read_expr;
    double raw;
    double want;
  };
  const Case cases[] = {
      {2.0, std::nullopt, 10, 20},  {0.0, std::nullopt, 10, 10},     {1.0, std::nullopt, 10, 10},
      {std::nullopt, std::nullopt, 10, 10},  // NULL scale counts as 1
      {2.0, "x + 1", 10, 11},       {2.0, "", 10, 10},  // an empty expression: neither
      {2.0, "x / 4", 10, 2.5},      {2.0, "1 +", 10, 10},  // a failing expression keeps the raw value
  };
  std::string file = "[";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string id = fmt::format("T{}", i);
    add_tag(id, fmt::format("Tag {}", i), cases[i].scale, cases[i].read_expr);
    cache_.insert(id, cases[i].raw);
    // The condition "!= -1" holds for all values used here, so each rule is listed and its
    // converted value can be read from the outcome.
    file += fmt::format(R"({}{{"id":"r{}","enabled":true,"tagName":"{}","condition":"!=","threshold":-1}})",
                        i ? "," : "", i, id);
  }
  cache_.insert("untracked", 10);  // no row in tags: no scale
  rules(file + R"(,{"id":"u","enabled":true,"tagName":"untracked","condition":"!=","threshold":-1}])");
  const auto outcome = pass();
  // The extra one is the rule on "untracked". The comparison by index below also relies on alarms
  // being listed in the order of the rule file.
  ASSERT_EQ(outcome.active.size(), std::size(cases) + 1);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(outcome.active[i].current_value, cases[i].want) << i;
  EXPECT_EQ(outcome.active.back().current_value, 10);
}

// Seoul is nine hours ahead of UTC, so 23:30:15 UTC on May 1 becomes 08:30:15 on May 2. A text
// left in UTC would be wrong in the date as well as the hour. The fraction of 0.123456789 s is
// dropped.
TEST_F(AlarmPass, TimesAreLocalLikeThoseOfTheHistoryCommands) {
  const char* saved = std::getenv("TZ");
  // The zone is copied because the pointer from getenv may no longer be valid once setenv has run.
  const std::string restore = saved ? saved : "";
  ::setenv("TZ", "Asia/Seoul", 1);
  ::tzset();
  cache_.insert("T1", 60);
  rules(kHighRule);
  const auto outcome = pass(0.123456789);
  // The zone is put back before any assertion. A failing ASSERT leaves the function at once, and
  // the tests after it would then run in the wrong zone.
  if (saved) ::setenv("TZ", restore.c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
  ASSERT_EQ(outcome.active.size(), 1u);
  EXPECT_EQ(outcome.active[0].time, "08:30:15");
  ASSERT_EQ(outcome.raised.size(), 1u);
  EXPECT_EQ(outcome.raised[0].start_time, "2024-05-02 08:30:15") << "the text SQLite's local time writes";
}

// Neither a missing value, a missing "enabled", a missing tag name nor a disabled rule makes an
// alarm. The rules "off" and "blank" have threshold 0, so they would fire at 60 if they were
// evaluated.
TEST_F(AlarmPass, SkippedRulesKeepTheirState) {
  rules(R"([{"id":"r","enabled":true,"tagName":"T1","condition":">","threshold":50},
            {"id":"off","tagName":"T1","condition":">","threshold":0},
            {"id":"blank","enabled":true,"condition":">","threshold":0}])");
  EXPECT_TRUE(pass().active.empty()) << "no value yet: neither listed nor raised";
  EXPECT_EQ(sink_.events().back().second, "[]");
  cache_.insert("T1", 60);
  EXPECT_EQ(pass().raised.size(), 1u);
  // While disabled, the rule is not listed but stays remembered as active. That is why enabling it
  // again lists the alarm without a raise and the table still has one row.
  rules(R"([{"id":"r","enabled":false,"tagName":"T1","condition":">","threshold":50}])");
  EXPECT_TRUE(pass().active.empty());
  rules(R"([{"id":"r","enabled":true,"tagName":"T1","condition":">","threshold":50}])");
  const auto again = pass();
  EXPECT_EQ(again.active.size(), 1u);
  EXPECT_TRUE(again.raised.empty()) << "disabled while active: not raised again";
  EXPECT_EQ(rows(), 1);
}

// Having no rules differs from having rules with nothing active: the latter emits "[]", the former
// emits no event. Both a missing file and an empty array also drop the remembered alarms, so the
// same rule raises again afterwards.
TEST_F(AlarmPass, NoRulesMeansNoEventAndForgetsActiveAlarms) {
  cache_.insert("T1", 60);
  pass();
  EXPECT_EQ(sink_.size(), 0u) << "no file";
  rules(kHighRule);
  pass();
  rules("[]");
  pass();
  // The one event comes from the single pass with kHighRule; the passes without a file and with
  // "[]" added none.
  EXPECT_EQ(sink_.size(), 1u) << "an empty array emits nothing";
  rules(kHighRule);
  EXPECT_EQ(pass().raised.size(), 1u) << "the empty file forgot the active alarm";
  std::filesystem::remove(project() / kRuleFileName);
  pass();
  rules(kHighRule);
  EXPECT_EQ(pass().raised.size(), 1u) << "so did the missing file";
}

// Goes through three kinds of unusable file: a wrong field type, a byte-order mark and text that
// is not UTF-8. In each case the alarm of the last good file stays active, so the table ends with
// one row.
TEST_F(AlarmPass, BadRuleFileIsReportedOncePerChangeAndTheLastGoodRulesKeepRunning) {
  core::LogCapture log;
  cache_.insert("T1", 60);
  rules(kHighRule);
  pass();
  const auto path = (project() / kRuleFileName).string();
  // A fractional soundDuration is refused. The message has to name the file and the place in it,
  // here "[0].soundDuration".
  rules(R"([{"id":"r1","enabled":true,"tagName":"T1","soundDuration":2.5}])");
  for (int i = 0; i < 3; ++i) {
    const auto outcome = pass(i);
    EXPECT_EQ(outcome.active.size(), 1u) << "the previous rules still run";
    EXPECT_TRUE(outcome.raised.empty());
  }
  const std::string prefix = fmt::format("[Alarm Engine] ❌ Failed to parse alarms file {}: [0].soundDuration: ", path);
  EXPECT_EQ(log.count(prefix), 1u) << log.text();
  ASSERT_EQ(system_log_.size(), 1u);
  EXPECT_EQ(system_log_[0].rfind(prefix, 0), 0u) << system_log_[0];

  rules("\xEF\xBB\xBF[]");  // a byte-order mark
  pass();
  // The byte FF cannot occur in UTF-8, so this file fails as unreadable text and gets the read
  // message, not the parse message.
  rules("[\"\xFF\"]");
  pass();
  pass();
  // Two parse failures, from soundDuration and from the byte-order mark, plus one read failure
  // below make the three system log lines.
  EXPECT_EQ(log.count(fmt::format("[Alarm Engine] ❌ Failed to parse alarms file {}: ", path)), 2u);
  EXPECT_EQ(log.count(fmt::format(kReadFailedText, path, kNotUtf8Text)), 1u) << log.text();
  EXPECT_EQ(system_log_.size(), 3u);
  EXPECT_EQ(rows(), 1);
  // The four reads are the good file and the three bad ones. A bad file is remembered too,
  // otherwise the repeated passes would raise this number.
  EXPECT_EQ(state_.rules.reads(), 4u) << "an unchanged file is not read again";
}

// Size and time stamp alone cannot show this change, since the thresholds 50 and 70 have equally
// many digits. The value 60 lies between them, so the alarm disappears only if the second text is
// really used.
TEST_F(AlarmPass, ARewriteWithTheSameSizeAndTimeStampIsStillSeen) {
  cache_.insert("T1", 60);
  const auto path = project() / kRuleFileName;
  // Two saves within one tick of the file clock: same size, same modification time.
  const auto tick = std::filesystem::file_time_type::clock::now();
  write_text(path, R"([{"id":"r1","enabled":true,"tagName":"T1","condition":">","threshold":50}])");
  std::filesystem::last_write_time(path, tick);
  EXPECT_EQ(pass().active.size(), 1u);
  write_text(path, R"([{"id":"r1","enabled":true,"tagName":"T1","condition":">","threshold":70}])");
  std::filesystem::last_write_time(path, tick);
  EXPECT_TRUE(pass(1).active.empty()) << "the second save is in force";
  EXPECT_TRUE(pass(2).active.empty());
  // The two reads belong to the two different texts. The third pass finds the second text again
  // and keeps the rules it has.
  EXPECT_EQ(state_.rules.reads(), 2u) << "the same text is not decoded again";
}

// The leading blank makes " 5" unusable as a number, while the plain "5" of r2 is accepted and
// must not be reported. The problem is reported once for a loaded file, not once per pass.
TEST_F(AlarmPass, NonNumericThresholdIsReportedOncePerChange) {
  core::LogCapture log;
  cache_.insert("T1", 60);
  const std::string file = R"([{"id":"r1","enabled":true,"tagName":"T1","condition":">","threshold":" 5"},
                                {"id":"r2","enabled":true,"tagName":"T1","condition":">","threshold":"5"}])";
  rules(file);
  for (int i = 0; i < 3; ++i) pass(i);
  const std::string line = fmt::format(kBadThresholdText, "r1", (project() / kRuleFileName).string(), " 5");
  EXPECT_EQ(log.count(line), 1u) << log.text();
  EXPECT_EQ(log.count("is not a number"), 1u);
  EXPECT_EQ(system_log_, std::vector<std::string>{line});
  // The added blank changes the file but not its rules, which is enough for the report to be made
  // again.
  rules(file + " ");
  pass();
  EXPECT_EQ(log.count(line), 2u) << "reported again after the file changed";
}

// The rule and its id are the same in both projects and the value stays at 60. If the active
// alarms survived the change of folder, nothing would be raised and the new database would miss
// its row.
TEST_F(AlarmPass, ProjectSwitchRaisesAgainIntoTheNewDatabase) {
  const auto other = home_.root() / "projects" / "other";
  cache_.insert("T1", 60);
  rules(kHighRule);
  rules(kHighRule, other);
  pass();
  database::Pool second = open_pool("other.db");
  // The pool is swapped before the pass, so the folder and the database change together from the
  // view of the engine.
  shared_.swap(second);
  EXPECT_EQ(pass(1, other).raised.size(), 1u) << "the new project's database gets its alarm";
  EXPECT_EQ(count_on(second, "SELECT COUNT(*) FROM alarm_history"), 1);
  EXPECT_EQ(rows(), 1);
}

// Renaming the table makes inserts fail without losing its contents. The alarm counts as raised
// although its row could not be stored; the row waits in state_.history and keeps its own start
// time.
TEST_F(AlarmPass, FailedHistoryInsertIsWrittenAtTheNextPass) {
  core::LogCapture log;
  cache_.insert("T1", 60);
  rules(kHighRule);
  exec("ALTER TABLE alarm_history RENAME TO alarm_history_away");
  const auto first = pass();
  EXPECT_EQ(first.raised.size(), 1u);
  pass(1);
  EXPECT_EQ(state_.history.size(), 1u);
  EXPECT_EQ(log.count("[Alarm Engine] ❌ Failed to write alarm history"), 1u) << "reported once, not every pass";
  exec("ALTER TABLE alarm_history_away RENAME TO alarm_history");
  // Nothing is raised in this pass, so the stored row can only be the one that was waiting. Its
  // start time is second 0, not second 2 when it was written.
  EXPECT_TRUE(pass(2).raised.empty());
  EXPECT_EQ(state_.history.size(), 0u);
  auto stored = pool_.query("SELECT start_time FROM alarm_history");
  ASSERT_TRUE(stored.ok());
  ASSERT_EQ(stored->size(), 1u);
  EXPECT_EQ(stored->front().front(), database::Value(day_time(0))) << "the raise time is kept";
}

// The tag is renamed so that the rule on "Kettle" matches only after the metadata has been read
// again. Loads happen at seconds 0 and 10, which makes two log lines; the pass at 9.9 still uses
// the old names.
TEST_F(AlarmPass, MetadataIsReloadedEveryTenSecondsOrAfterASwitch) {
  core::LogCapture log;
  add_tag("T1", "Boiler");
  cache_.insert("T1", 60);
  rules(R"([{"id":"r","enabled":true,"tagName":"Kettle","condition":">","threshold":50}])");
  EXPECT_TRUE(pass(0).active.empty());
  exec("UPDATE tags SET name = 'Kettle' WHERE id = 'T1'");
  EXPECT_TRUE(pass(9.9).active.empty()) << "within 10 s the old names hold";
  EXPECT_EQ(pass(10).active.size(), 1u);
  EXPECT_EQ(log.count(fmt::format(kMetaLoadedText, 1)), 2u);
  exec("UPDATE tags SET name = 'Boiler' WHERE id = 'T1'");
  const auto other = home_.root() / "projects" / "other";
  rules(R"([{"id":"r","enabled":true,"tagName":"Kettle","condition":">","threshold":50}])", other);
  // Only one second has passed since the last load, so the change of folder must be what causes
  // this one. With the name back at "Boiler" the rule no longer matches.
  EXPECT_TRUE(pass(11, other).active.empty()) << "another folder reloads at once";

  exec("DROP TABLE tags");
  // Second 30 is 19 s after the last load, so a new load is due and runs into the missing table.
  pass(30, other);
  EXPECT_EQ(log.count("[Alarm Engine] ❌ Failed to query tag metadata from database: no such table: tags"), 1u)
      << log.text();
}

// At 60 both rules are active; at 52 the one above 50 holds and the one above 55 ends. Since both
// rows carry the same tag, the end must be tied to the rule and not to the tag id.
TEST_F(AlarmPass, AClearingEndsTheRowOfItsOwnRuleOnly) {
  rules(R"([{"id":"hot","enabled":true,"tagName":"T1","condition":">","threshold":50,"message":"hot"},
            {"id":"hotter","enabled":true,"tagName":"T1","condition":">","threshold":55,"message":"hotter"}])");
  cache_.insert("T1", 60);
  pass(0);
  cache_.insert("T1", 52);
  EXPECT_EQ(pass(1).cleared, (std::vector<std::string>{"hotter"}));
  auto stored = pool_.query("SELECT message, status, end_time FROM alarm_history ORDER BY id");
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(*stored, (std::vector<database::Row>{{"hot", "Active", nullptr}, {"hotter", "Cleared", day_time(1)}}))
      << "the other rule of the same tag still holds";

  // The value is still 52, so "hotter" stays quiet, and "hot" ends only because its rule is gone.
  rules(R"([{"id":"hotter","enabled":true,"tagName":"T1","condition":">","threshold":55,"message":"hotter"}])");
  EXPECT_EQ(pass(2).cleared, (std::vector<std::string>{"hot"})) << "a rule taken out of the file clears";
  EXPECT_EQ(count("SELECT COUNT(*) FROM alarm_history WHERE status = 'Active'"), 0);
  rules("[]");
  cache_.insert("T1", 60);
  pass(3);
  EXPECT_EQ(rows(), 2) << "nothing left to raise";
}

// When the file disappears, the open row still gets its end time. Forgetting the alarm without
// that would leave the row active for good.
TEST_F(AlarmPass, AllRulesGoneEndsEveryOpenRow) {
  cache_.insert("T1", 60);
  rules(kHighRule);
  pass(0);
  std::filesystem::remove(project() / kRuleFileName);
  pass(1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM alarm_history WHERE status = 'Cleared' AND end_time IS NOT NULL"), 1);
}

// The row was stored at second 0, so only its ending is held up. It waits in waiting_ends() and is
// written at second 2 with the clearing time of second 1.
TEST_F(AlarmPass, AClearingTheDatabaseCouldNotTakeIsWrittenLater) {
  cache_.insert("T1", 60);
  rules(kHighRule);
  pass(0);
  exec("ALTER TABLE alarm_history RENAME TO alarm_history_away");
  cache_.insert("T1", 40);
  pass(1);
  EXPECT_EQ(state_.history.waiting_ends(), 1u);
  exec("ALTER TABLE alarm_history_away RENAME TO alarm_history");
  pass(2);
  EXPECT_EQ(state_.history.waiting_ends(), 0u);
  auto stored = pool_.query("SELECT status, end_time FROM alarm_history");
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(*stored, (std::vector<database::Row>{{"Cleared", day_time(1)}})) << "the time of the clearing is kept";
}

// Here the insert itself is still waiting when the alarm ends, so no stored row exists that could
// be updated. The waiting row takes the end time, and one finished row with both times is written.
TEST_F(AlarmPass, AnAlarmThatClearedBeforeItsRowWasWrittenIsWrittenEnded) {
  cache_.insert("T1", 60);
  rules(kHighRule);
  exec("ALTER TABLE alarm_history RENAME TO alarm_history_away");
  pass(0);
  cache_.insert("T1", 40);
  pass(1);
  exec("ALTER TABLE alarm_history_away RENAME TO alarm_history");
  pass(2);
  auto stored = pool_.query("SELECT start_time, end_time, status FROM alarm_history");
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(*stored, (std::vector<database::Row>{{day_time(0), day_time(1), "Cleared"}}));
}

}  // namespace
}  // namespace tavrix::engines::alarm
