/*
 * Turns history models into recorded samples, one `run_cycle` call at a time. For each model,
 * `sample_model` decides what is due and makes text rows, and `write_rows` appends them to the day
 * file and then gives them to the store as numbers. Sample times, last event values and problems
 * already reported carry over between calls in unlocked members, so calls must not overlap. A
 * sweep of old day files follows the models when its interval has passed.
 */
#include "engines/historian/collector.h"

#include <cmath>
#include <ctime>
#include <system_error>

#include "core/json/record.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/time_text.h"
#include "engines/historian/history_rules.h"
#include "engines/historian/retention.h"
#include "engines/log_target.h"

namespace tavrix::engines::historian {
namespace {

namespace fs = std::filesystem;
using database::records::HistoryModel;


}  // namespace

std::vector<HistoryModel> decode_history_models(const std::optional<std::string>& text) {
  if (!text) return {};
  auto models = core::json::decode<std::vector<HistoryModel>>(*text);
  if (!models) {
    log()->debug("{} historyModels not readable: {}", kCollectionPrefix, models.error());
    return {};
  }
  return std::move(*models);
}

// The sweep timer starts at construction, so the first sweep comes one full interval later, not in
// the first cycle. It reads `clock_` because the parameter has been moved from; this works only
// while `clock_` is declared before `retention_clock_`.
Collector::Collector(HistoryStore& store, CollectorOptions options, HistorianClock clock)
    : store_(store), options_(std::move(options)), clock_(std::move(clock)), retention_clock_(clock_.monotonic()) {}

void Collector::run_cycle(const std::vector<HistoryModel>& models, const std::optional<std::string>& tags_reply,
                          const core::TagCache::Map& cache) {
  const TagTables tables = build_tag_tables(tags_reply, cache);
  for (const auto& model : models) {
    if (model.tags.empty()) continue;
    // This key carries a model's state from cycle to cycle. With an id, the state survives a
    // rename; models without one are told apart by name alone.
    const std::string key = model.id.value_or(model.name);
    const fs::path folder = model_folder(model, options_.default_dir);
    std::error_code ec;
    // This overload reports failure in `ec` instead of throwing, so a folder that cannot be made
    // does not end the cycle for the remaining models.
    fs::create_directories(folder, ec);
    // One reading of the clock for the row time and the date, so a row and its file and month
    // table always agree, also across midnight.
    const auto wall = clock_.wall();
    const auto mono = clock_.monotonic();
    const std::string row_time = core::local_time_text(wall);
    std::vector<HistoryRow> rows = sample_model(model, key, tables, cache, row_time, mono);
    if (!rows.empty()) write_rows(model, key, folder, core::local_date_text(wall), rows);
  }
  const auto now = clock_.monotonic();
  // With the default of 3601 seconds, a cycle 3600 seconds after the last sweep does nothing and
  // one at 3601 sweeps. The interval is monotonic, so setting the system clock cannot trigger or
  // delay it.
  if (now - retention_clock_ >= options_.retention_every) {
    run_retention_sweep(models, options_.default_dir, clock_.wall());
    retention_clock_ = now;
  }
}

std::vector<HistoryRow> Collector::sample_model(const HistoryModel& model, const std::string& key,
                                                const TagTables& tables, const core::TagCache::Map& cache,
                                                const std::string& row_time,
                                                std::chrono::steady_clock::time_point mono) {
  std::vector<HistoryRow> rows;
  // A model without a method is sampled by interval; a method that is neither of the two known
  // ones gives no rows.
  const std::string method = model.method.value_or(kIntervalMethod);
  auto make_row = [&](std::string_view entry, double value) {
    rows.push_back({row_time, std::string(tag_key_of(entry)), entry_name(tables, entry), core::shortest_decimal(value)});
  };
  if (method == kIntervalMethod) {
    const std::uint64_t period = parse_interval_secs(model.interval.value_or(kDefaultInterval));
    auto last = due_.find(key);
    if (last != due_.end()) {
      // Whole seconds, cut off: with a period of 10, a model sampled at 100.0 is not due at 109.9
      // (9) but is at 110.0 (10).
      const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(mono - last->second).count();
      // The clamp to 0 comes before the cast, since a negative number made unsigned would be huge
      // and look overdue.
      if (static_cast<std::uint64_t>(std::max<std::int64_t>(elapsed, 0)) < period) return rows;
    }
    for (const auto& entry : model.tags) {
      // A tag nobody knows has no value to record; an invented 0 would read as a real sample.
      if (auto value = entry_value(tables, cache, entry)) make_row(entry, *value);
    }
    // Set even when no tag had a value, so the next try also waits a full period. Delays are not
    // made up: with a period of 10, a sample taken at 12 makes the next one due at 22.
    due_[key] = mono;
  } else if (method == kEventMethod) {
    for (const auto& entry : model.tags) {
      auto value = entry_value(tables, cache, entry);
      if (!value) continue;
      // The model is part of the key, so a tag used by two models has its changes tracked
      // separately in each.
      std::string state_key = key;
      state_key.append("_").append(tag_key_of(entry));
      // A tag seen for the first time is inserted and makes a row at once. After a recorded 5.0,
      // 5.0000005 makes no row and 5.000002 does.
      auto [it, inserted] = last_recorded_.try_emplace(std::move(state_key), *value);
      // Measured against the last recorded number, so a slow drift still makes a row in the end.
      if (!inserted && !(std::fabs(it->second - *value) > kEventDeadband)) continue;
      it->second = *value;
      make_row(entry, *value);
    }
  }
  return rows;
}

void Collector::write_rows(const HistoryModel& model, const std::string& key, const fs::path& folder,
                           const std::string& date, const std::vector<HistoryRow>& rows) {
  // The day file and the database are independent: a folder that cannot be written loses the
  // file's copy of the rows, never the database's.
  if (!is_safe_model_name(model.name)) {
    report_once("name:" + key, std::string(kCollectionPrefix) + " ❌ The history model name \"" + model.name +
                                   "\" cannot name a file in " + folder.string() +
                                   "; its samples go to the database only");
  } else {
    const fs::path file = folder / day_file_name(model.name, date);
    if (auto appended = append_day_rows(file, rows); !appended) {
      report_once("file:" + key, std::string(kCollectionPrefix) + " ❌ Cannot write the day file " +
                                     appended.error() + "; its samples go to the database only");
    } else {
      // Forgetting the problem after a successful append lets a later failure of the same model be
      // printed again.
      clear_report("file:" + key);
    }
  }
  std::vector<HistorySample> samples;
  samples.reserve(rows.size());
  // One reading for all rows, so they are judged against the same instant. It comes from the
  // freshness data's own clock, not from `clock_`.
  const auto now = core::TagFreshness::Clock::now();
  for (const auto& row : rows) {
    // The number is parsed from the text written to the day file, so both copies hold the same
    // value. Text that does not parse is left out of the database only.
    auto number = core::parse_f64(row.value_text);
    if (!number) continue;
    const bool stale = options_.freshness != nullptr &&
                       options_.freshness->state(row.tag_id, now) == core::TagFreshness::State::kStale;
    samples.push_back({row.time, row.tag_id, *number, stale ? kLastKnownValueQuality : kGoodQuality});
  }
  // One call carries all samples of the model. Unlike a day file problem, a failure here is
  // printed each time it happens, and the samples are not kept for another try.
  if (auto written = store_.write(samples); !written)
    core::console_line(std::string(kEngineLogPrefix) + kDbWriteErrorText + written.error());
}

void Collector::report_once(const std::string& what, const std::string& line) {
  // `insert` reports true only when the problem was not yet in the set, so a fault lasting many
  // cycles prints one line.
  if (reported_.insert(what).second) core::console_line(line);
}

void Collector::clear_report(const std::string& what) { reported_.erase(what); }

}  // namespace tavrix::engines::historian
