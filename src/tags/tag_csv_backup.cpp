#include "tags/tag_csv_backup.h"

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/places.h"
#include "database/connection.h"
#include "database/swappable_pool.h"
#include "tags/tag_data.h"

namespace tavrix::tags {

namespace {

namespace fs = std::filesystem;

auto log() { return core::logger("tavrix_lib::tags"); }

// Column indexes in the select list of kSelectTagColumns.
constexpr int kId = 0, kName = 1, kType = 2, kAddress = 5, kScale = 7, kDescription = 9,
              kValue = 10, kRangeMin = 12, kRangeMax = 13;

void append_text_field(std::string& out, const database::Statement& row, int col) {
  out += csv_quote_field(text_column(row, col).value_or(std::string_view{}));
}

bool write_file_replacing(const fs::path& path, const std::string& content) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) log()->debug("[API] creating {} failed: {}", path.parent_path().string(), ec.message());
  // Written beside the target and renamed over it, so a reader never sees half a file.
  fs::path temp = path;
  temp += ".tmp." + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) {
      log()->debug("[API] writing {} failed", temp.string());
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    log()->debug("[API] replacing {} failed: {}", path.string(), ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

// One worker for every copy request of the process; it owns its thread, which stops with the
// process (a copy still waiting for its delay then is dropped: the table itself is intact).
class CsvBackupWorker {
 public:
  static CsvBackupWorker& instance() {
    static CsvBackupWorker worker;
    return worker;
  }

  void schedule(const database::SwappableDbPool& pool) {
    std::lock_guard lock(mutex_);
    if (!pending_) pending_since_ = std::chrono::steady_clock::now();
    pending_ = pool;
    if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
    wake_.notify_all();
  }

  void flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return !pending_ && !writing_; });
  }

 private:
  void run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
      wake_.wait(lock, stop, [&] { return pending_.has_value(); });
      if (stop.stop_requested()) break;
      const auto due = pending_since_ + kCsvBackupDelay;
      wake_.wait_until(lock, stop, due, [] { return false; });
      if (stop.stop_requested()) break;
      database::SwappableDbPool pool = std::move(*pending_);
      pending_.reset();
      writing_ = true;
      lock.unlock();
      write_tags_csv_backup(pool);
      lock.lock();
      writing_ = false;
      idle_.notify_all();
    }
    pending_.reset();
    writing_ = false;
    idle_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable_any idle_;
  std::optional<database::SwappableDbPool> pending_;
  std::chrono::steady_clock::time_point pending_since_{};
  bool writing_ = false;
  std::jthread thread_;  // last member: stopped and joined before the rest goes
};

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
  std::string out;
  out.reserve(field.size() + 2);
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}


std::string tags_csv_content(database::Connection& conn) {
  std::string content = header_only();
  const std::size_t header_size = content.size();
  auto st = conn.prepare(kSelectTagColumns);
  if (!st) {
    log()->debug("[API] tag backup query failed: {}", st.error());
    return content;
  }
  while (true) {
    auto more = (*st)->step();
    if (!more) {
      // A failed read gives the header alone rather than half a list.
      log()->debug("[API] tag backup query failed: {}", more.error());
      content.resize(header_size);
      break;
    }
    if (!*more) break;
    const database::Statement& row = **st;
    append_text_field(content, row, kId);
    content += ',';
    append_text_field(content, row, kName);
    content += ',';
    append_text_field(content, row, kType);
    content += ',';
    append_text_field(content, row, kAddress);
    content += ',';
    append_text_field(content, row, kValue);
    content += ',';
    append_text_field(content, row, kRangeMin);
    content += ',';
    append_text_field(content, row, kRangeMax);
    content += ',';
    content += core::shortest_decimal(number_column(row, kScale).value_or(1.0));
    content += ',';
    append_text_field(content, row, kDescription);
    content += '\n';
  }
  (*st)->reset();
  return content;
}

std::optional<fs::path> tags_csv_path() {
  auto product = core::product_dir();
  if (!product) return std::nullopt;
  return *product / "data" / kCsvFileName;
}

void write_tags_csv_backup(const database::SwappableDbPool& pool) {
  auto guard = pool.read_pool();
  std::string content;
  if (auto conn = guard->acquire()) {
    content = tags_csv_content(**conn);
  } else {
    log()->debug("[API] tag backup found no connection: {}", conn.error());
    content = header_only();
  }
  auto path = tags_csv_path();
  if (!path) {
    log()->debug("[API] no Documents folder; tag backup not written");
    return;
  }
  write_file_replacing(*path, content);
}

void schedule_tags_csv_backup(const database::SwappableDbPool& pool) {
  CsvBackupWorker::instance().schedule(pool);
}

void flush_tags_csv_backup() { CsvBackupWorker::instance().flush(); }

}  // namespace tavrix::tags
