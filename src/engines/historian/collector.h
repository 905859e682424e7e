// One historian cycle as a plain function over its state: sample the due models, append their
// rows to the day files, hand the samples to the store, and now and then sweep the day files.
// The state lives for the life of the engine and is used by its one thread only.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/clock.h"
#include "core/tag_cache.h"
#include "database/records/automation_records.h"
#include "engines/historian/day_file.h"
#include "engines/historian/history_store.h"
#include "engines/historian/tag_tables.h"

namespace tavrix::engines::historian {

inline constexpr const char* kEngineLogPrefix = "[Engine]";  // shared with the loopback server's lines
inline constexpr const char* kCollectionPrefix = "[Collection]";
inline constexpr const char* kStartingText = " Starting Data Collection Engine...";
inline constexpr const char* kDbWriteErrorText = " DB Write Error: ";
inline constexpr const char* kIntervalMethod = "INTERVAL";
inline constexpr const char* kEventMethod = "EVENT";
inline constexpr double kEventDeadband = 1e-6;

// Wall time for row times, dates and file ages; monotonic time for periods. Tests set both.
struct HistorianClock {
  core::SteadyClock monotonic = core::steady_now;
  core::WallClock wall = core::wall_now;
};

struct CollectorOptions {
  std::filesystem::path default_dir;                   // default_log_dir() in the application
  std::chrono::seconds retention_every{3601};          // more than an hour between sweeps
  // When the polled tags were last read; a sample of a tag no longer read is stored with the
  // quality of a last known value, never as good. None: every sample is good.
  const core::TagFreshness* freshness = nullptr;
};

// The models of "historyModels"; a text that does not decode gives none.
std::vector<database::records::HistoryModel> decode_history_models(const std::optional<std::string>& text);

class Collector {
 public:
  Collector(HistoryStore& store, CollectorOptions options, HistorianClock clock = {});

  // One cycle after the tag list was fetched (`tags_reply` nullopt: the request failed) and the
  // models were read. `cache` is the TagCache copy of this cycle.
  void run_cycle(const std::vector<database::records::HistoryModel>& models,
                 const std::optional<std::string>& tags_reply, const core::TagCache::Map& cache);

 private:
  std::vector<HistoryRow> sample_model(const database::records::HistoryModel& model, const std::string& key,
                                       const TagTables& tables, const core::TagCache::Map& cache,
                                       const std::string& row_time, std::chrono::steady_clock::time_point mono);
  void write_rows(const database::records::HistoryModel& model, const std::string& key,
                  const std::filesystem::path& folder, const std::string& date, const std::vector<HistoryRow>& rows);
  void report_once(const std::string& what, const std::string& line);
  void clear_report(const std::string& what);

  HistoryStore& store_;
  CollectorOptions options_;
  HistorianClock clock_;
  std::unordered_map<std::string, std::chrono::steady_clock::time_point> due_;  // model key -> last sample
  std::unordered_map<std::string, double> last_recorded_;  // "<model key>_<tag key>" -> number
  std::chrono::steady_clock::time_point retention_clock_;
  std::set<std::string> reported_;  // problems already on the console, until they go away
};

}  // namespace tavrix::engines::historian
