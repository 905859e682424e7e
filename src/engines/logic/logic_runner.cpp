#include "engines/logic/logic_runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>
#include <algorithm>

#include "core/clock.h"
#include "core/json/record.h"
#include "core/json/writer.h"
#include "core/logging.h"
#include "database/records/reply_records.h"
#include "engines/log_target.h"
#include "http/loopback_client.h"

namespace tavrix::engines::logic {
namespace {

namespace fs = std::filesystem;
using database::records::WirePages;

constexpr std::int64_t kSettledAfterNs = 2'000'000'000;

// POSIX reads, so a folder in the file's place fails with its own reason ("Is a directory").
Result<std::string> read_whole_file(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return make_error(std::strerror(errno));
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      return make_error(std::strerror(saved));
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

std::string control_body(const LogicWrite& w) {
  core::json::JsonWriter body;
  body.begin_object().field("type", w.type).field("id", w.tag_id).field_f64("value", w.value).end_object();
  return body.take();
}

}  // namespace

std::string quoted_path(const fs::path& path) {
  std::string out = "\"";
  for (char c : path.string()) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

LogicRunner::LogicRunner(core::TagCache& tag_cache, core::EventSink& events, const LogicClock& clock,
                         LogicRunnerOptions options)
    : tag_cache_(tag_cache), events_(events), clock_(clock), options_(std::move(options)) {}

LogicRunner::~LogicRunner() = default;

const LogicPage* LogicRunner::page(const std::string& page_id) const {
  auto it = pages_.find(page_id);
  return it == pages_.end() ? nullptr : &it->second;
}

const Result<WirePages>* LogicRunner::load(const fs::path& file) {
  struct stat meta {};
  if (::stat(file.c_str(), &meta) != 0) return nullptr;  // no sheet in this project: nothing to do
  const std::int64_t mtime_ns = static_cast<std::int64_t>(meta.st_mtim.tv_sec) * 1'000'000'000 + meta.st_mtim.tv_nsec;
  // The same file unchanged since the last turn: its decoded pages (or its error) still hold.
  if (cache_.pages && cache_.settled && cache_.path == file && cache_.device == meta.st_dev &&
      cache_.inode == meta.st_ino && cache_.size == static_cast<std::uint64_t>(meta.st_size) &&
      cache_.mtime_ns == mtime_ns) {
    return &*cache_.pages;
  }
  const std::int64_t read_at_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      core::wall_now().time_since_epoch())
                                      .count();
  auto text = read_whole_file(file);
  if (!text) {
    core::console_error_line(std::string(kReadFailedText) + quoted_path(file) + ": " + text.error());
    cache_.pages.reset();
    return nullptr;
  }
  cache_.path = file;
  cache_.device = meta.st_dev;
  cache_.inode = meta.st_ino;
  cache_.size = static_cast<std::uint64_t>(meta.st_size);
  cache_.mtime_ns = mtime_ns;
  // File times tick coarsely: a second write of the same size soon after this read could keep
  // the same time stamp. Until the file has been quiet for a while it is read again every turn.
  cache_.settled = read_at_ns - mtime_ns > kSettledAfterNs;
  cache_.pages.emplace(core::json::decode<WirePages>(*text));
  cache_.generation = next_generation_++;
  return &*cache_.pages;
}

void LogicRunner::run_turn(const fs::path& project_dir, std::stop_token stop) {
  const fs::path file = project_dir / kWiresheetFileName;
  const Result<WirePages>* pages = load(file);
  if (pages == nullptr) return;
  if (!pages->ok()) {
    core::console_error_line(std::string(kParseFailedText) + quoted_path(file) + ": " + pages->error());
    return;
  }
  if ((*pages)->empty()) return;

  const core::TagCache::Map tags = tag_cache_.snapshot();
  std::vector<LogicWrite> writes;
  for (const auto& [page_id, wire_data] : **pages) {
    auto page_writes = pages_[page_id].run_pass(wire_data, tags, clock_, cache_.generation);
    writes.insert(writes.end(), std::make_move_iterator(page_writes.begin()), std::make_move_iterator(page_writes.end()));
  }
  post_writes(writes, stop);
  publish();
}

void LogicRunner::post_writes(const std::vector<LogicWrite>& writes, std::stop_token stop) {
  for (const auto& w : writes) {
    if (stop.stop_requested()) return;
    if (w.type.empty()) continue;  // blocks the engine does not know never reach a device
    if (!std::isfinite(w.value)) {
      // A device must not get a value nobody can mean; said once per tag, not every 3 s.
      if (non_finite_logged_.insert(w.tag_id).second) {
        core::logger(kEnginesLogTarget)->error("{} Not writing tag '{}': the value is not a finite number", kLogicLogPrefix,
                                        w.tag_id);
      }
      continue;
    }
    if (!client_) {
      client_ = std::make_unique<http::LoopbackClient>(options_.base_url, options_.connect_timeout,
                                                       options_.request_timeout, kLogicEngineUser);
    }
    // The answer is not read: a refused or failed write is repeated by its block on the next
    // change or periodic repeat.
    auto reply = client_->post_json(kControlRoute, control_body(w));
    if (!reply) {
      core::logger(kEnginesLogTarget)->debug("{} POST {} for '{}' failed: {}", kLogicLogPrefix, kControlRoute, w.tag_id,
                                      reply.error());
    } else if (reply->status != 200) {
      core::logger(kEnginesLogTarget)->debug("{} POST {} for '{}' answered {}", kLogicLogPrefix, kControlRoute, w.tag_id,
                                      reply->status);
    }
  }
}

// Written straight from the page states (the shape of LogicUpdate: node ids and pins in byte
// order, non-finite numbers as null) instead of copying 2,000 output maps into one first.
void LogicRunner::publish() {
  using Entry = std::pair<std::string_view, const NodeRecord*>;
  std::vector<Entry> merged;
  const std::vector<Entry>* records = &merged;
  std::map<std::string_view, double> memory;
  if (pages_.size() == 1) {
    records = &pages_.begin()->second.records_by_id();
  } else {
    std::map<std::string_view, const NodeRecord*> by_id;  // where pages share an id, the later page wins
    for (const auto& [page_id, page] : pages_)
      for (const auto& [node_id, record] : page.records_by_id()) by_id.insert_or_assign(node_id, record);
    merged.assign(by_id.begin(), by_id.end());
  }
  for (const auto& [page_id, page] : pages_)
    for (const auto& [tag, value] : page.virtual_memory()) memory.insert_or_assign(tag, value);

  core::json::JsonWriter w;
  w.begin_object().key("logic_outputs").begin_object();
  std::vector<const std::pair<std::string, double>*> pins;
  for (const auto& [node_id, record] : *records) {
    if (!record->evaluated) continue;
    pins.clear();
    for (const auto& pin : record->outputs) pins.push_back(&pin);
    std::sort(pins.begin(), pins.end(), [](auto* a, auto* b) { return a->first < b->first; });
    w.key(node_id).begin_object();
    for (const auto* pin : pins) w.field_f64(pin->first, pin->second);
    w.end_object();
  }
  w.end_object().key("virtual_memory").begin_object();
  for (const auto& [tag, value] : memory) w.field_f64(tag, value);
  w.end_object().end_object();
  events_.emit(database::records::kLogicUpdatedEvent, w.take());
}

}  // namespace tavrix::engines::logic
