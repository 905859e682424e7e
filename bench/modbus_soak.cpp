// A soak of the value road at plant scale: N Modbus TCP devices on loopback x M holding registers
// whose values change every second, polled by the native engine into the project database through
// the loopback API, while a browser's tag poller reads GET /api/tags?all=true every 2 s, the
// historian samples every tag every 5 s into the monthly history table, and the alarm engine runs
// a rule on the first register of every device, which raises and clears every 10 s.
//
// Printed: the batches dropped (flushes the store refused; must be 0), the values missing from
// the table at the end once the devices stand still (must be 0), and the time of a flush (the
// engine's POST /api/rtu-ingest until answered, mean and longest) beside a bare batch of the same
// rows in one transaction on a connection of its own, taken after 5 s and then every 30 s in the same run under the
// same load (mean and longest). A progress line comes every minute.
//
// Usage: bench_modbus_soak [duration]   duration "1800", "90s", "5m" or "1h" (default 30 minutes)
// TAVRIX_BENCH_SIZES picks the size, e.g. "20x100" (default "100x200").
// The exit status is 1 when a batch was dropped or a value is missing.
#include <fcntl.h>
#include <poll.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <modbus/modbus.h>

#include "app/api_router.h"
#include "bench_support.h"
#include "modbus_farm.h"
#include "core/db_path.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/pool.h"
#include "database/swappable_pool.h"
#include "devices/modbus/native_engine.h"
#include "engines/alarm/alarm_engine.h"
#include "engines/historian/collection_engine.h"
#include "http/loopback_client.h"
#include "http/server.h"
#include "tags/tag_csv_backup.h"

using namespace tavrix;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr auto kBrowserPoll = 2s;
constexpr auto kBareEvery = 30s;
constexpr auto kProgressEvery = 60s;
constexpr auto kAlarmFlip = 10;  // seconds between the alarm register's flips

// "1800", "90s", "5m", "1h"; nullopt for anything else.
std::optional<int> parse_duration(const char* text) {
  int n = 0;
  const char* end = text + std::strlen(text);
  auto [rest, ec] = std::from_chars(text, end, n);
  if (ec != std::errc() || n <= 0) return std::nullopt;
  const std::string unit(rest, end);
  if (unit.empty() || unit == "s") return n;
  if (unit == "m") return n * 60;
  if (unit == "h") return n * 3600;
  return std::nullopt;
}

std::pair<int, int> size_measured() {
  int d = 100, r = 200;
  if (const char* t = std::getenv("TAVRIX_BENCH_SIZES")) {
    int dd = 0, rr = 0;
    if (std::sscanf(t, "%dx%d", &dd, &rr) == 2 && dd >= 1 && dd <= 1000 && rr >= 1 && rr <= 10000) {
      d = dd;
      r = rr;
    }
  }
  return {d, r};
}

using bench::label_of;
using bench::tag_id;

// Register 0 of every device flips between 0 and 1 (its alarm raises and clears); the others
// count up by one every second.
std::uint16_t value_of(int device, int reg, std::uint64_t tick) {
  if (reg == 0) return static_cast<std::uint16_t>((tick / kAlarmFlip) % 2);
  return static_cast<std::uint16_t>((device * 1000 + reg * 7 + tick) & 0x7FFF);
}

// The devices: one thread, every device a listening socket of its own; the values change every
// second until `frozen`.
class DeviceFarm {
 public:
  DeviceFarm(int devices, int registers) : registers_(registers) {
    for (int d = 0; d < devices; ++d) {
      const auto listener = bench::listen_on_loopback();
      devices_.push_back({listener.fd, listener.port, modbus_new_tcp("127.0.0.1", listener.port),
                          modbus_mapping_new(0, 0, registers, 0)});
    }
    set_values(0);
    thread_ = std::thread([this] { run(); });
  }
  ~DeviceFarm() {
    stop_ = true;
    thread_.join();
    for (auto& d : devices_) {
      modbus_mapping_free(d.map);
      modbus_free(d.ctx);
      ::close(d.listen_fd);
    }
  }
  std::uint16_t port(int device) const { return devices_[device].port; }
  void freeze() { frozen_ = true; }
  // The value a register holds now (read after freeze, when nothing changes it any more).
  std::uint16_t value(int device, int reg) {
    std::lock_guard lock(mutex_);
    return devices_[device].map->tab_registers[reg];
  }

 private:
  struct Device {
    int listen_fd;
    std::uint16_t port;
    modbus_t* ctx;
    modbus_mapping_t* map;
  };
  void set_values(std::uint64_t tick) {
    std::lock_guard lock(mutex_);
    for (std::size_t d = 0; d < devices_.size(); ++d)
      for (int r = 0; r < registers_; ++r) devices_[d].map->tab_registers[r] = value_of(static_cast<int>(d), r, tick);
  }
  void run() {
    struct Client {
      int fd;
      std::size_t device;
    };
    std::vector<Client> clients;
    std::uint64_t tick = 0;
    auto next_change = Clock::now() + 1s;
    while (!stop_) {
      if (!frozen_ && Clock::now() >= next_change) {
        set_values(++tick);
        next_change += 1s;
      }
      bench::serve_modbus_turn(
          devices_, clients, [](int fd, std::size_t device) { return Client{fd, device}; },
          [&](Client&, Device& d, const std::uint8_t* query, int length) {
            std::lock_guard lock(mutex_);
            modbus_reply(d.ctx, query, length, d.map);
          });
    }
    for (const auto& c : clients) ::close(c.fd);
  }

  int registers_;
  std::vector<Device> devices_;
  std::mutex mutex_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> frozen_{false};
  std::thread thread_;
};

// The project database as the application opens it: a Modbus TCP port per device, an "AI" tag
// per register, a history model of every tag at 5 s, and the alarm rules in the project folder.
std::optional<database::Pool> make_project(const std::filesystem::path& dir, const DeviceFarm& farm, int devices,
                                           int registers) {
  core::db_path_set((dir / "project.db").string());
  auto pool = database::init_database();
  if (!pool) {
    std::fprintf(stderr, "database could not be opened: %s\n", pool.error().c_str());
    return std::nullopt;
  }
  std::string ports = "[";
  std::string model_tags = "[";
  std::string rules = "[";
  for (int d = 0; d < devices; ++d) {
    if (d > 0) {
      ports += ",";
      rules += ",";
    }
    ports += R"({"ip":"127.0.0.1","port":)" + std::to_string(farm.port(d)) + R"(,"slaveId":1,"port_label":")" +
             label_of(d) + R"("})";
    rules += R"({"id":"alarm_)" + std::to_string(d) + R"(","enabled":true,"tagName":")" + tag_id(d, 0) +
             R"(","condition":"==","threshold":1,"name":"Trip )" + label_of(d) + R"(","severity":"경고"})";
    for (int r = 0; r < registers; ++r) {
      if (model_tags.size() > 1) model_tags += ",";
      model_tags += "\"AI:" + tag_id(d, r) + "\"";
    }
  }
  ports += "]";
  model_tags += "]";
  rules += "]";
  const std::string models = R"([{"name":"Soak","method":"INTERVAL","interval":"5","tags":)" + model_tags +
                             R"(,"savePath":")" + (dir / "logs").string() + R"("}])";
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"ui_commType", "tcp"},
                                   {"tcpConfig", ports},
                                   {"historyModels", models}}) {
    if (auto done = pool->execute("INSERT OR REPLACE INTO configs (key, value) VALUES (?, ?)", {key, value}); !done) {
      std::fprintf(stderr, "configs: %s\n", done.error().c_str());
      return std::nullopt;
    }
  }
  std::ofstream(dir / "alarms.alrm") << rules;
  auto conn = pool->acquire();
  if (!conn) return std::nullopt;
  (void)(*conn)->exec("BEGIN IMMEDIATE");
  for (int d = 0; d < devices; ++d)
    for (int r = 0; r < registers; ++r)
      (void)(*conn)->execute(
          "INSERT INTO tags (id, name, type, address, data_type, comm_port, value) VALUES (?, ?, 'AI', ?, 'Int16', ?, '0')",
          {tag_id(d, r), tag_id(d, r), std::to_string(40001 + r), label_of(d)});
  (void)(*conn)->exec("COMMIT");
  return std::move(pool.value());
}

// The bare batch: the same rows as texts into a table of their own, one statement per row in one
// transaction, on a connection of its own with the project database's settings.
class BareBatch {
 public:
  BareBatch(const std::string& path, std::vector<std::string> ids) : ids_(std::move(ids)) {
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", "PRAGMA temp_store = MEMORY",
                            "PRAGMA mmap_size = 268435456", "PRAGMA busy_timeout = 5000",
                            "CREATE TABLE IF NOT EXISTS bench_bare (id TEXT PRIMARY KEY, value TEXT)"}) {
      sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO bench_bare (id, value) VALUES (?, '0')", -1, &insert, nullptr);
    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const auto& id : ids_) {
      sqlite3_bind_text(insert, 1, id.c_str(), static_cast<int>(id.size()), SQLITE_STATIC);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    sqlite3_prepare_v2(db_, "UPDATE bench_bare SET value = ? WHERE id = ?", -1, &update_, nullptr);
  }
  ~BareBatch() {
    sqlite3_finalize(update_);
    sqlite3_close(db_);
  }
  // Wall time of one batch, every row a new text; nullopt when it did not commit.
  std::optional<std::chrono::microseconds> run(std::uint64_t round) {
    const auto t0 = Clock::now();
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return std::nullopt;
    char text[24];
    for (std::size_t i = 0; i < ids_.size(); ++i) {
      const auto end = std::to_chars(text, text + sizeof text, (round * 7 + i) & 0x7FFF).ptr;
      sqlite3_bind_text(update_, 1, text, static_cast<int>(end - text), SQLITE_TRANSIENT);
      sqlite3_bind_text(update_, 2, ids_[i].c_str(), static_cast<int>(ids_[i].size()), SQLITE_STATIC);
      sqlite3_step(update_);
      sqlite3_reset(update_);
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return std::nullopt;
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0);
  }

 private:
  std::vector<std::string> ids_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* update_ = nullptr;
};

struct Span {
  double total_ms = 0;
  double longest_ms = 0;
  std::uint64_t count = 0;
  void add(double ms) {
    total_ms += ms;
    longest_ms = std::max(longest_ms, ms);
    ++count;
  }
  double mean() const { return count == 0 ? 0 : total_ms / static_cast<double>(count); }
};

double ms(std::chrono::microseconds us) { return static_cast<double>(us.count()) / 1000.0; }

}  // namespace

int main(int argc, char** argv) {
  // The figures go to the original standard output; the application's own console lines, which
  // would bury them, to /dev/null. Errors still show.
  std::FILE* report = ::fdopen(::dup(1), "w");
  if (report == nullptr) return 1;
  std::setvbuf(report, nullptr, _IOLBF, 0);
  if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) {
    std::fflush(stdout);
    ::dup2(null, 1);
    ::close(null);
  }
  int seconds = 1800;
  if (argc > 1) {
    const auto parsed = parse_duration(argv[1]);
    if (!parsed) {
      std::fprintf(stderr, "usage: %s [duration: 1800, 90s, 5m, 1h]\n", argv[0]);
      return 2;
    }
    seconds = *parsed;
  }
  const auto [devices, registers] = size_measured();
  const auto dir = bench::make_run_folder("tavrix-soak");
  if (dir.empty()) return 1;
  bench::use_as_home(dir);

  DeviceFarm farm(devices, registers);
  auto project = make_project(dir, farm, devices, registers);
  if (!project) return 1;
  std::vector<std::string> ids;
  for (int d = 0; d < devices; ++d)
    for (int r = 0; r < registers; ++r) ids.push_back(tag_id(d, r));

  database::SwappableDbPool pool(*project);
  core::TagCache cache;
  core::NullEventSink events;
  tags::TagCsvBackup csv_backup;
  devices::modbus::PendingWriteList writes;
  devices::modbus::LibmodbusConnector connector;
  auto router =
      std::make_shared<const http::Router>(app::build_api_router(cache, pool, csv_backup, {&writes, &connector}));
  http::ServerOptions so;
  so.port = 0;
  http::Server api(so, router);
  if (!api.start()) {
    std::fprintf(stderr, "the loopback API did not start\n");
    return 1;
  }
  const std::string base_url = "http://127.0.0.1:" + std::to_string(api.port());

  devices::modbus::EngineOptions eo;
  eo.base_url = base_url;
  devices::modbus::NativeModbusEngine engine({&cache, &events, &writes, &connector}, eo);
  engines::alarm::AlarmEngineOptions ao;
  ao.project_dir = [dir] { return dir; };
  auto alarms = engines::alarm::start_alarm_engine(cache, pool, events, ao);
  engines::historian::CollectionEngineOptions ho;
  ho.base_url = base_url;
  ho.default_dir = dir / "logs";
  auto historian = engines::historian::start_collection_engine(pool, cache, {}, ho);
  engine.start();

  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> browser_reads{0}, browser_failures{0};
  std::thread browser([&] {
    http::LoopbackClient client(base_url, 2s, 30s);
    auto next = Clock::now();
    while (!stop) {
      auto reply = client.get("/api/tags?all=true");
      if (reply && reply->status == 200) ++browser_reads;
      else ++browser_failures;
      next += kBrowserPoll;
      while (!stop && Clock::now() < next) std::this_thread::sleep_for(50ms);
    }
  });

  std::fprintf(report, "modbus soak, %d devices x %d registers changing every second, browser poller every 2 s, historian "
              "every 5 s, %d alarm rules, for %d s:\n",
              devices, registers, devices, seconds);
  BareBatch bare((dir / "project.db").string(), ids);
  Span bare_span;
  std::uint64_t bare_failures = 0;
  const auto t0 = Clock::now();
  const auto end = t0 + std::chrono::seconds(seconds);
  auto next_bare = t0 + 5s;  // once early, so that a short run has one too
  auto next_progress = t0 + kProgressEvery;
  std::uint64_t round = 0;
  while (Clock::now() < end) {
    std::this_thread::sleep_for(100ms);
    const auto now = Clock::now();
    if (now >= next_bare) {
      if (auto took = bare.run(++round)) bare_span.add(ms(*took));
      else ++bare_failures;
      next_bare += kBareEvery;
    }
    if (now >= next_progress) {
      const auto c = engine.flush_counts();
      std::fprintf(report, "  %4.0f min: %llu flushes, batches dropped %llu, flush mean %.1f ms (longest %.1f), bare batch mean "
                  "%.1f ms (longest %.1f), browser reads %llu\n",
                  std::chrono::duration<double>(now - t0).count() / 60.0, static_cast<unsigned long long>(c.flushes),
                  static_cast<unsigned long long>(c.refused),
                  c.flushes == 0 ? 0.0 : ms(c.total_time) / static_cast<double>(c.flushes), ms(c.longest),
                  bare_span.mean(), bare_span.longest_ms, static_cast<unsigned long long>(browser_reads.load()));
      next_progress += kProgressEvery;
    }
  }

  // The devices stand still: every stored value must reach what they hold.
  farm.freeze();
  auto missing = [&] {
    std::size_t n = 0;
    auto rows = project->query("SELECT id, value FROM tags");
    if (!rows) return ids.size();
    std::unordered_map<std::string, std::string> stored;
    for (const auto& row : *rows) {
      const auto* id = std::get_if<std::string>(&row[0]);
      const auto* value = std::get_if<std::string>(&row[1]);
      if (id && value) stored[*id] = *value;
    }
    for (int d = 0; d < devices; ++d)
      for (int r = 0; r < registers; ++r) {
        const auto it = stored.find(tag_id(d, r));
        if (it == stored.end() || it->second != std::to_string(farm.value(d, r))) ++n;
      }
    return n;
  };
  std::size_t lost = missing();
  for (const auto settle = Clock::now() + 30s; lost > 0 && Clock::now() < settle; lost = missing())
    std::this_thread::sleep_for(500ms);

  stop = true;
  browser.join();
  engine.stop();
  engine.wait_idle(10s);
  alarms.reset();
  historian.reset();
  const auto c = engine.flush_counts();
  const auto alarm_rows = project->query("SELECT COUNT(*), SUM(status = 'Cleared') FROM alarm_history");
  std::int64_t raised = 0, cleared = 0;
  if (alarm_rows && !alarm_rows->empty()) {
    if (const auto* v = std::get_if<std::int64_t>(&alarm_rows->front()[0])) raised = *v;
    if (const auto* v = std::get_if<std::int64_t>(&alarm_rows->front()[1])) cleared = *v;
  }
  api.stop();

  std::fprintf(report, "  batches dropped: %llu (must be 0); values missing from the table at the end: %zu (must be 0)\n",
              static_cast<unsigned long long>(c.refused), lost);
  std::fprintf(report, "  flush (%d rows, POST /api/rtu-ingest until answered): mean %.1f ms, longest %.1f ms over %llu "
              "flushes; bare batch of the same rows: mean %.1f ms, longest %.1f ms over %llu (%llu failed); "
              "flush / bare %.2f\n",
              devices * registers, c.flushes == 0 ? 0.0 : ms(c.total_time) / static_cast<double>(c.flushes),
              ms(c.longest), static_cast<unsigned long long>(c.flushes), bare_span.mean(), bare_span.longest_ms,
              static_cast<unsigned long long>(bare_span.count), static_cast<unsigned long long>(bare_failures),
              bare_span.mean() == 0 || c.flushes == 0
                  ? 0.0
                  : ms(c.total_time) / static_cast<double>(c.flushes) / bare_span.mean());
  std::fprintf(report, "  browser reads %llu (%llu failed), alarm rows %lld (%lld ended)\n",
              static_cast<unsigned long long>(browser_reads.load()),
              static_cast<unsigned long long>(browser_failures.load()), static_cast<long long>(raised),
              static_cast<long long>(cleared));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return c.refused == 0 && lost == 0 ? 0 : 1;
}
