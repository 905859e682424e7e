/*
 * Renders the tag table as CSV text and rewrites the copy on disk from a background thread. A
 * request puts a pool in the worker's one pending slot; the worker waits out the delay, takes the
 * pool, then reads the table and replaces the file with the mutex released. Which columns enter a
 * record, and in what order, follows the column table, while the header is a fixed text, so a
 * change of the csv_field numbers needs the header changed with it. The pending slot and the
 * writing and poked flags are shared under the one mutex.
 */
#include "tags/tag_csv_backup.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

#include "core/file_write.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/places.h"
#include "core/text.h"
#include "database/connection.h"
#include "database/swappable_pool.h"
#include "http/status_reply.h"
#include "tags/log_target.h"
#include "tags/tag_columns.h"
#include "tags/tag_data.h"

namespace tavrix::tags {

namespace {

namespace fs = std::filesystem;


struct CsvField {
  int column;     // index in the select list
  bool is_number;  // written as decimal text, never quoted
  double fallback;
};

// The file's fields in their order, from the column table.
const std::vector<CsvField>& csv_fields() {
  // Built once, on the first call. Each field keeps its select index while the sort goes by
  // csv_field: columns 3 and 7 with csv_field 2 and 1 come out in the order 7, 3.
  static const std::vector<CsvField> fields = [] {
    std::vector<std::pair<int, CsvField>> placed;
    const auto columns = tag_columns();
    const TagData defaults;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i].csv_field == 0) continue;
      CsvField field{static_cast<int>(i), false, 0.0};
      if (const auto* m = std::get_if<double TagData::*>(&columns[i].member)) {
        field.is_number = true;
        // Here m points at a member pointer, so this reads as defaults .* (*m): the fallback is
        // TagData's own default for that column.
        field.fallback = defaults.**m;
      }
      placed.emplace_back(columns[i].csv_field, field);
    }
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CsvField> out;
    for (const auto& p : placed) out.push_back(p.second);
    return out;
  }();
  return fields;
}

void append_record(std::string& out, const database::Statement& row) {
  bool first = true;
  for (const CsvField& field : csv_fields()) {
    if (!first) out += ',';
    first = false;
    if (field.is_number) {
      out += core::shortest_decimal(number_column(row, field.column).value_or(field.fallback));
    } else {
      // No row is skipped here: a column that is NULL, not text or not valid UTF-8 becomes an
      // empty field, so each record keeps the same number of fields.
      out += csv_quote_field(text_column(row, field.column).value_or(std::string_view{}));
    }
  }
  out += '\n';
}

std::string header_only() {
  std::string content;
  content.reserve(kCsvBom.size() + kCsvHeader.size() + 1);
  content.append(kCsvBom);
  content.append(kCsvHeader);
  content.push_back('\n');
  return content;
}

}  // namespace

std::string csv_quote_field(std::string_view field) {
  if (field.find_first_of(",\"\n") == std::string_view::npos) return std::string(field);
  return core::double_quoted(field);
}

std::string tags_csv_content(database::Connection& conn) {
  std::string content = header_only();
  // Marks where the records begin, so that a read that fails midway can drop the rows already
  // appended.
  const std::size_t header_size = content.size();
  auto walked = conn.for_each_row(select_tag_columns_sql(), {},
                                  [&](const database::Statement& row) { append_record(content, row); });
  if (!walked) {
    // A failed read gives the header alone rather than half a list.
    log()->warn("{} tag backup query failed: {}", http::kApiLogPrefix, walked.error());
    content.resize(header_size);
  }
  return content;
}

std::optional<fs::path> tags_csv_path() {
  auto product = core::product_dir();
  if (!product) return std::nullopt;
  return *product / "data" / kCsvFileName;
}

Status write_tags_csv_backup(const database::SwappableDbPool& pool) {
  std::string content;
  {
    // The inner block ends the guard and the connection before the file is written, so neither is
    // held during disk work.
    auto guard = pool.read_pool();
    if (auto conn = guard->acquire()) {
      content = tags_csv_content(**conn);
    } else {
      log()->warn("{} tag backup found no connection: {}", http::kApiLogPrefix, conn.error());
      content = header_only();
    }
  }
  auto path = tags_csv_path();
  if (!path) {
    log()->debug("{} no Documents folder; tag backup not written", http::kApiLogPrefix);
    return {};
  }
  return core::write_file_atomically(*path, content, core::kSharedFileMode);
}

struct TagCsvBackup::Worker {
  Worker(std::chrono::milliseconds d, Clock c) : delay(d), now(std::move(c)) {}

  void schedule(const database::SwappableDbPool& pool) {
    std::lock_guard lock(mutex);
    // Only the request that opens a pending copy sets the time, so later ones cannot push it back:
    // with a 200 ms delay, requests at 0 and 150 ms are both served by the copy due at 200 ms. The
    // newest pool replaces the earlier one.
    if (!pending) pending_since = now();
    pending = pool;
    // Started under the lock, so run() cannot look at pending until this call has let the mutex
    // go.
    if (!thread.joinable()) thread = std::jthread([this](std::stop_token stop) { run(stop); });
    wake.notify_all();
  }

  void flush() {
    std::unique_lock lock(mutex);
    poked = true;
    wake.notify_all();
    // A poke does not shorten the delay: if the clock has not passed it, the worker goes back to
    // waiting and so does this call. With nothing pending or being written it returns at once.
    idle.wait(lock, [&] { return !pending && !writing; });
  }

  // Until the delay has passed on the clock; flush() makes it look again at once.
  void wait_out_delay(std::unique_lock<std::mutex>& lock, std::stop_token stop) {
    while (!stop.stop_requested()) {
      const auto left = pending_since + delay - now();
      if (left <= std::chrono::steady_clock::duration::zero()) return;
      // No poke is lost by clearing the flag, as the clock was read just above under the same
      // lock. The wait itself runs in real time, so after a wake the loop asks the clock again.
      poked = false;
      wake.wait_for(lock, stop, left, [&] { return poked; });
    }
  }

  void run(std::stop_token stop) {
    std::unique_lock lock(mutex);
    while (!stop.stop_requested()) {
      // This wait also ends on a stop request with pending still empty, so the stop check has to
      // come before pending is dereferenced.
      wake.wait(lock, stop, [&] { return pending.has_value(); });
      if (stop.stop_requested()) break;
      wait_out_delay(lock, stop);
      if (stop.stop_requested()) break;
      database::SwappableDbPool pool = std::move(*pending);
      // Moving the value out leaves the optional engaged, hence the reset; a request during the
      // write then opens a new pending copy with its own delay. Setting writing in the same locked
      // stretch keeps flush() from seeing a moment with neither set.
      pending.reset();
      writing = true;
      lock.unlock();
      if (auto written = write_tags_csv_backup(pool); !written)
        log()->error("{} tag backup not written: {}", http::kApiLogPrefix, written.error());
      lock.lock();
      writing = false;
      idle.notify_all();
    }
    // A stop drops the waiting copy; clearing both and notifying releases a flush() that would
    // otherwise wait for a worker that has ended.
    pending.reset();
    writing = false;
    idle.notify_all();
  }

  const std::chrono::milliseconds delay;
  const Clock now;
  std::mutex mutex;
  std::condition_variable_any wake;
  std::condition_variable_any idle;
  std::optional<database::SwappableDbPool> pending;
  std::chrono::steady_clock::time_point pending_since{};
  bool writing = false;
  bool poked = false;
  std::jthread thread;  // last member: stopped and joined before the rest goes
};

TagCsvBackup::TagCsvBackup(std::chrono::milliseconds delay, Clock now)
    : worker_(std::make_unique<Worker>(delay, std::move(now))) {}
// Defined here because unique_ptr needs the complete Worker type to destroy it.
TagCsvBackup::~TagCsvBackup() = default;

void TagCsvBackup::schedule(const database::SwappableDbPool& pool) { worker_->schedule(pool); }

void TagCsvBackup::flush() { worker_->flush(); }

}  // namespace tavrix::tags
