#include "engines/alarm/alarm_pass.h"

#include <fmt/format.h>

#include "core/logging.h"
#include "core/time_text.h"
#include "database/swappable_pool.h"
#include "engines/alarm/alarm_condition.h"

namespace tavrix::engines::alarm {

namespace {

using database::records::alarm_condition_text;
using database::records::alarm_level;

ActiveAlarm active_entry(const AlarmConfig& rule, const std::string& key, double value, double threshold,
                         const std::string& time) {
  ActiveAlarm a;
  a.id = rule.id;
  a.time = time;
  a.tag = key;
  a.msg = rule.message ? *rule.message : rule.name.value_or("");
  a.level = alarm_level(rule.severity);
  a.ack = false;
  a.original_name = rule.name.value_or("");
  a.condition = alarm_condition_text(rule.condition, threshold);
  a.current_value = value;
  a.severity = rule.severity.value_or(kDefaultSeverity);
  a.sound = rule.sound;
  a.sound_duration = rule.sound_duration;
  return a;
}

// The metadata follows the project: read again when the folder changed, when there is none, or
// when the last read is kMetaRefresh old. The folder counts as loaded only after a successful
// read, so a failed read after a switch never leaves the old project's names in use for long.
void refresh_meta(AlarmEngineState& state, const AlarmPassDeps& deps, const std::filesystem::path& project_dir,
                  MonoTime now) {
  const bool project_changed = !state.meta_project || *state.meta_project != project_dir;
  const bool due = project_changed || state.meta.tag_meta.empty() || !state.meta_loaded_at ||
                   std::chrono::duration_cast<std::chrono::seconds>(now - *state.meta_loaded_at) >= kMetaRefresh;
  if (!due) return;
  auto loaded = load_tag_meta(*deps.pool);
  if (!loaded) {
    core::console_error_line(fmt::format(kMetaQueryFailedText, loaded.error()));
    return;
  }
  state.meta = std::move(*loaded);
  state.meta_project = project_dir;
  state.meta_loaded_at = now;
  core::console_line(fmt::format(kMetaLoadedText, state.meta.tag_meta.size()));
}

// The alarm of `id` is over: its row ends now.
void clear_alarm(AlarmEngineState& state, AlarmPassOutcome& outcome, const std::string& id,
                 const std::string& now_text) {
  if (state.active_alarm_ids.erase(id) == 0) return;
  state.history.close(id, now_text);
  outcome.cleared.push_back(id);
}

// Every active alarm whose rule is no longer in the file clears.
void clear_removed_rules(AlarmEngineState& state, AlarmPassOutcome& outcome, const std::vector<AlarmConfig>& rules,
                         const std::string& now_text) {
  std::unordered_set<std::string> listed;
  for (const AlarmConfig& rule : rules) listed.insert(rule.id);
  std::vector<std::string> gone;
  for (const std::string& id : state.active_alarm_ids)
    if (!listed.contains(id)) gone.push_back(id);
  for (const std::string& id : gone) clear_alarm(state, outcome, id, now_text);
}

}  // namespace

HistoryRow history_row_for(const AlarmConfig& rule, const std::string& key, const std::string& start_time) {
  return HistoryRow{start_time, key, rule.message.value_or(""), rule.severity.value_or(kDefaultSeverity), rule.id,
                    std::nullopt};
}

AlarmPassOutcome run_alarm_pass(AlarmEngineState& state, const AlarmPassDeps& deps,
                                const std::filesystem::path& project_dir, AlarmPassClock clock) {
  AlarmPassOutcome outcome;
  if (state.project && *state.project != project_dir) {
    // The new project's database must get its own rows for alarms that hold there too.
    state.active_alarm_ids.clear();
    if (const std::size_t dropped = state.history.discard(); dropped > 0)
      core::console_error_line(fmt::format(kRowsDiscardedText, dropped));
  }
  state.project = project_dir;

  const std::string now_text = core::local_time_text(clock.wall_now);
  const std::vector<AlarmConfig>& rules = state.rules.load(project_dir / kRuleFileName, deps.system_log);
  clear_removed_rules(state, outcome, rules, now_text);
  if (rules.empty()) {
    (void)state.history.flush(*deps.pool);  // failures are reported by the queue
    return outcome;
  }

  const core::TagCache::Map snapshot = deps.tag_cache->snapshot();
  refresh_meta(state, deps, project_dir, clock.mono_now);

  const std::string time = core::local_time_of_day_text(clock.wall_now);
  for (const AlarmConfig& rule : rules) {
    if (!rule.enabled || rule.tag_name.empty()) continue;
    const std::string& key = resolve_tag_key(rule.tag_name, snapshot, state.meta);
    const auto value = snapshot.find(key);
    if (value == snapshot.end()) continue;
    const auto meta = state.meta.tag_meta.find(key);
    const double v = engineering_value(value->second, meta == state.meta.tag_meta.end() ? nullptr : &meta->second);
    const double t = threshold_value(rule.threshold);
    if (!condition_holds(rule.condition, v, t)) {
      clear_alarm(state, outcome, rule.id, now_text);
      continue;
    }
    outcome.active.push_back(active_entry(rule, key, v, t, time));
    if (state.active_alarm_ids.insert(rule.id).second) outcome.raised.push_back(history_row_for(rule, key, now_text));
  }

  deps.events->emit(database::records::kAlarmsUpdatedEvent, database::records::to_json(outcome.active));
  outcome.emitted = true;
  // After the event, so a slow database never delays what the windows show.
  if (!outcome.raised.empty()) state.history.add(outcome.raised);
  (void)state.history.flush(*deps.pool);
  return outcome;
}

}  // namespace tavrix::engines::alarm
