// The whole Modbus road at plant scale: N Modbus TCP devices on loopback x M holding registers
// whose values change every second, polled by the native engine through the loopback API as the
// application runs it (the plan from GET /api/rtu-blocks, TagCache, POST /api/rtu-ingest into the
// project database). Beside it, in the same run and against the same devices, the baseline: a
// bare libmodbus loop reading the same blocks on kept connections at the same pace, plus a bare
// SQLite loop writing the same rows once per second in one transaction.
//
// Each side runs in a process of its own, forked from this one before it starts any thread, so
// CPU time and RSS are that side's alone; the devices run in a third process. Printed per size:
// CPU seconds per minute, RSS, requests and new connections per second as the devices saw them,
// and the longest time between two reads of a device's first block (one cycle).
// Targets: CPU at most 1.5x the baseline, RSS at most 60 MB, no new connections at steady state,
// no cycle over 600 ms.
//
// Then the store half alone, in a process of its own on a project database of the same rows: the
// intake's store of one flush (every row changed) beside a bare rowid-keyed batch of the same
// rows and the bare statement by id, the three taking turns, in thread CPU per flush. Target:
// the intake at most 1.2x the rowid batch.
//
// The sides take turns, each round a fresh process of each, so that a slower spell of the machine
// weighs on both alike; the figures are the rounds' means (RSS and cycles: the worst round).
// TAVRIX_BENCH_SECONDS sets each round's window (default 20 s, after a warm-up of 5 s);
// TAVRIX_BENCH_ROUNDS the rounds (default 3);
// TAVRIX_BENCH_SIZES picks sizes, e.g. "20x100" or "20x100,100x200" (default both).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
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
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <modbus/modbus.h>

#include "bench_support.h"
#include "modbus_farm.h"
#include "app/api_router.h"
#include "core/db_path.h"
#include "core/event_sink.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/pool.h"
#include "database/swappable_pool.h"
#include "devices/modbus/malloc_arenas.h"
#include "devices/modbus/native_engine.h"
#include "http/server.h"
#include "tags/rtu_ingest.h"
#include "tags/tag_csv_backup.h"

using namespace tavrix;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr int kMaxDevices = 100;
constexpr int kBlockSpan = 100;  // the plan's block span: registers 0-99, 100-199, ...
constexpr auto kCyclePause = 500ms;
constexpr auto kOverrun = 600ms;

// Written by the device process, read by the measured sides; lives in shared memory.
struct Shared {
  std::atomic<std::uint64_t> accepted{0};
  std::atomic<std::uint64_t> requests{0};
  std::atomic<std::int64_t> longest_cycle_us{0};
  std::atomic<std::uint64_t> overruns{0};
  std::atomic<bool> measuring{false};
  std::atomic<bool> ready{false};
  std::atomic<bool> stop{false};
  std::uint16_t ports[kMaxDevices]{};
  std::atomic<std::uint32_t> device_requests[kMaxDevices]{};
};

struct Figures {
  double cpu_seconds_per_minute = 0;
  double rss_mb = 0;
  double peak_rss_mb = 0;
  int threads = 0;
  double requests_per_second = 0;
  double new_connections_per_second = 0;
  std::uint64_t new_connections = 0;
  double longest_cycle_ms = 0;
  std::uint64_t overruns = 0;
  int devices_polled = 0;
  bool table_follows = false;
  bool ok = false;
};

int seconds_measured() {
  if (const char* t = std::getenv("TAVRIX_BENCH_SECONDS")) {
    int s = std::atoi(t);
    if (s > 0) return s;
  }
  return 20;
}

int rounds_measured() {
  if (const char* t = std::getenv("TAVRIX_BENCH_ROUNDS")) {
    int n = std::atoi(t);
    if (n > 0) return n;
  }
  return 3;
}

// "DxR" pairs separated by commas; anything unreadable or out of range leaves both sizes.
std::vector<std::pair<int, int>> sizes_measured() {
  const std::vector<std::pair<int, int>> both = {{20, 100}, {100, 200}};
  const char* t = std::getenv("TAVRIX_BENCH_SIZES");
  if (t == nullptr || *t == '\0') return both;
  std::vector<std::pair<int, int>> sizes;
  for (const char* p = t; *p != '\0';) {
    int d = 0, r = 0, used = 0;
    if (std::sscanf(p, "%dx%d%n", &d, &r, &used) != 2 || d < 1 || d > kMaxDevices || r < 1 || r > 10000) return both;
    sizes.emplace_back(d, r);
    p += used;
    if (*p == ',') ++p;
    else if (*p != '\0') return both;
  }
  return sizes;
}

double process_cpu_seconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A field of /proc/self/status in kB (VmRSS, VmHWM) or as a count (Threads).
long status_field(const char* name) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(name) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  }
  return 0;
}

std::uint16_t value_of(int device, int reg, std::uint64_t tick) {
  return static_cast<std::uint16_t>((device * 1000 + reg * 7 + tick) & 0x7FFF);
}

// ---- the devices: one process, one thread, every device a listening socket of its own ----

void run_devices(Shared& shared, int devices, int registers) {
  struct Device {
    int listen_fd;
    modbus_t* ctx;
    modbus_mapping_t* map;
  };
  std::vector<Device> all;
  for (int d = 0; d < devices; ++d) {
    const auto listener = bench::listen_on_loopback();
    shared.ports[d] = listener.port;
    all.push_back({listener.fd, modbus_new_tcp("127.0.0.1", shared.ports[d]), modbus_mapping_new(0, 0, registers, 0)});
  }
  struct Client {
    int fd;
    std::size_t device;
    Clock::time_point last_first_block{};
  };
  std::vector<Client> clients;
  std::uint64_t tick = 0;
  auto next_change = Clock::now();
  shared.ready = true;
  while (!shared.stop) {
    if (Clock::now() >= next_change) {
      ++tick;
      for (int d = 0; d < devices; ++d)
        for (int r = 0; r < registers; ++r) all[d].map->tab_registers[r] = value_of(d, r, tick);
      next_change += 1s;
    }
    bench::serve_modbus_turn(
        all, clients,
        [&](int fd, std::size_t device) {
          ++shared.accepted;
          return Client{fd, device, {}};
        },
        [&](Client& c, Device& d, const std::uint8_t* query, int rc) {
          ++shared.requests;
          ++shared.device_requests[c.device];
          // MBAP header (7 bytes), function code, then the start address.
          const int address = (query[8] << 8) | query[9];
          if (address == 0) {
            const auto now = Clock::now();
            if (shared.measuring && c.last_first_block != Clock::time_point{}) {
              const auto gap = std::chrono::duration_cast<std::chrono::microseconds>(now - c.last_first_block).count();
              std::int64_t longest = shared.longest_cycle_us;
              while (gap > longest && !shared.longest_cycle_us.compare_exchange_weak(longest, gap)) {
              }
              if (gap > std::chrono::duration_cast<std::chrono::microseconds>(kOverrun).count()) ++shared.overruns;
            }
            c.last_first_block = now;
          }
          modbus_reply(d.ctx, query, rc, d.map);
        });
  }
}

// ---- what both measured sides share ----

using bench::label_of;
using bench::tag_id;

// A project database as the application opens it, with one Modbus TCP port per device and one
// "AI" tag per register.
std::optional<database::Pool> make_project(const std::filesystem::path& dir, const Shared& shared, int devices,
                                           int registers) {
  std::filesystem::create_directories(dir);
  // The project database seeds its credentials under the app data folder: keep them here.
  ::setenv("HOME", dir.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (dir / "share").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  ::unsetenv("XDG_DOCUMENTS_DIR");
  core::db_path_set((dir / "project.db").string());
  auto pool = database::init_database();
  if (!pool) {
    std::fprintf(stderr, "database could not be opened: %s\n", pool.error().c_str());
    return std::nullopt;
  }
  std::string ports = "[";
  for (int d = 0; d < devices; ++d) {
    if (d > 0) ports += ",";
    ports += R"({"ip":"127.0.0.1","port":)" + std::to_string(shared.ports[d]) + R"(,"slaveId":1,"port_label":")" +
             label_of(d) + R"("})";
  }
  ports += "]";
  (void)pool->execute("INSERT OR REPLACE INTO configs (key, value) VALUES ('ui_commType', 'tcp')");
  (void)pool->execute("INSERT OR REPLACE INTO configs (key, value) VALUES ('tcpConfig', ?)", {ports});
  auto conn = pool->acquire();
  (void)(*conn)->exec("BEGIN");
  for (int d = 0; d < devices; ++d) {
    for (int r = 0; r < registers; ++r) {
      (void)(*conn)->execute(
          "INSERT INTO tags (id, name, type, address, data_type, comm_port, value) VALUES (?, ?, 'AI', ?, 'Int16', ?, '0')",
          {tag_id(d, r), tag_id(d, r), std::to_string(40001 + r), label_of(d)});
    }
  }
  (void)(*conn)->exec("COMMIT");
  return std::move(pool.value());
}

// Runs `body` in a child process forked from this single-threaded one; its figures (a plain
// struct) come back through a pipe.
template <typename F, typename R = std::invoke_result_t<F>>
R in_child(F body) {
  static_assert(std::is_trivially_copyable_v<R>, "the figures cross the pipe as bytes");
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // The side's own console lines would bury the figures; its errors still show.
    if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) ::dup2(null, 1);
    R f = body();
    (void)!::write(fds[1], &f, sizeof f);
    ::_exit(0);
  }
  ::close(fds[1]);
  R f;
  if (::read(fds[0], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) f = {};
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);
  return f;
}

// Measures this process over the window while `shared` counts what the devices see. `stored`
// reads one stored value: it must have moved between the window's start and its end.
template <typename Probe>
Figures measure(Shared& shared, int seconds, Probe stored) {
  std::this_thread::sleep_for(5s);  // warm-up: every port connected and cycling
  Figures f;
  const std::string first = stored();
  shared.longest_cycle_us = 0;
  shared.overruns = 0;
  const auto accepted0 = shared.accepted.load();
  const auto requests0 = shared.requests.load();
  std::uint32_t per_device0[kMaxDevices];
  for (int d = 0; d < kMaxDevices; ++d) per_device0[d] = shared.device_requests[d];
  const double cpu0 = process_cpu_seconds();
  shared.measuring = true;
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
  shared.measuring = false;
  const double cpu = process_cpu_seconds() - cpu0;
  f.cpu_seconds_per_minute = cpu / elapsed * 60.0;
  f.rss_mb = static_cast<double>(status_field("VmRSS")) / 1024.0;
  f.peak_rss_mb = static_cast<double>(status_field("VmHWM")) / 1024.0;
  f.threads = static_cast<int>(status_field("Threads"));
  f.new_connections = shared.accepted - accepted0;
  f.new_connections_per_second = static_cast<double>(f.new_connections) / elapsed;
  f.requests_per_second = static_cast<double>(shared.requests - requests0) / elapsed;
  f.longest_cycle_ms = static_cast<double>(shared.longest_cycle_us) / 1000.0;
  f.overruns = shared.overruns;
  for (int d = 0; d < kMaxDevices; ++d) f.devices_polled += shared.device_requests[d] != per_device0[d] ? 1 : 0;
  const std::string second = stored();
  f.table_follows = !second.empty() && second != first;
  f.ok = true;
  return f;
}

// ---- the baseline: bare libmodbus on kept connections, bare SQLite once per second ----

Figures run_baseline(Shared& shared, int devices, int registers, int seconds, const std::filesystem::path& dir) {
  auto project = make_project(dir, shared, devices, registers);
  if (!project) return {};
  const std::string path = (dir / "project.db").string();
  project.reset();

  std::vector<std::uint16_t> values(static_cast<std::size_t>(devices) * registers);
  std::mutex values_mutex;
  std::atomic<bool> stop{false};
  std::atomic<int> commits{0};

  std::thread poll([&] {
    std::vector<modbus_t*> ctx;
    for (int d = 0; d < devices; ++d) {
      ctx.push_back(modbus_new_tcp("127.0.0.1", shared.ports[d]));
      modbus_connect(ctx.back());
      modbus_set_slave(ctx.back(), 1);
    }
    std::vector<std::uint16_t> words(kBlockSpan);
    while (!stop) {
      for (int d = 0; d < devices; ++d) {
        for (int first = 0; first < registers; first += kBlockSpan) {
          const int count = std::min(kBlockSpan, registers - first);
          if (modbus_read_registers(ctx[d], first, count, words.data()) != count) continue;
          std::lock_guard lock(values_mutex);
          std::copy_n(words.begin(), count, values.begin() + static_cast<std::ptrdiff_t>(d * registers + first));
        }
      }
      std::this_thread::sleep_for(kCyclePause);
    }
    for (auto* c : ctx) {
      modbus_close(c);
      modbus_free(c);
    }
  });

  std::thread store([&] {
    sqlite3* db = nullptr;
    // The project database's own connection flags and settings: one thread at a time uses a
    // connection, so neither side pays for SQLite's per-connection mutex.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    for (const char* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL",
                               "PRAGMA temp_store = MEMORY", "PRAGMA mmap_size = 268435456",
                               "PRAGMA busy_timeout = 5000"}) {
      sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, "UPDATE tags SET value = ? WHERE id = ?", -1, &update, nullptr);
    std::vector<std::string> ids;
    for (int d = 0; d < devices; ++d)
      for (int r = 0; r < registers; ++r) ids.push_back(tag_id(d, r));
    std::vector<std::uint16_t> copy;
    auto next = Clock::now();
    while (!stop) {
      next += 1s;
      {
        std::lock_guard lock(values_mutex);
        copy = values;
      }
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      char text[8];
      for (std::size_t i = 0; i < ids.size(); ++i) {
        auto end = std::to_chars(text, text + sizeof text, copy[i]).ptr;
        sqlite3_bind_text(update, 1, text, static_cast<int>(end - text), SQLITE_TRANSIENT);
        sqlite3_bind_text(update, 2, ids[i].c_str(), static_cast<int>(ids[i].size()), SQLITE_STATIC);
        sqlite3_step(update);
        sqlite3_reset(update);
      }
      if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) ++commits;
      std::this_thread::sleep_until(next);
    }
    sqlite3_finalize(update);
    sqlite3_close(db);
  });

  Figures f = measure(shared, seconds, [&] { return std::to_string(commits.load()); });
  stop = true;
  poll.join();
  store.join();
  return f;
}

// ---- Tavrix: the API, the project database and the engine, as the application runs them ----

Figures run_tavrix(Shared& shared, int devices, int registers, int seconds, const std::filesystem::path& dir) {
  // First, as at the application's start: before any thread.
  devices::modbus::bound_malloc_arenas();
  auto project = make_project(dir, shared, devices, registers);
  if (!project) return {};
  database::SwappableDbPool pool(*project);
  core::TagCache cache;
  core::NullEventSink events;  // the application's sink while no window shows events
  tags::TagCsvBackup csv_backup;
  devices::modbus::PendingWriteList writes;
  devices::modbus::LibmodbusConnector connector;
  auto router = std::make_shared<const http::Router>(
      app::build_api_router(cache, pool, csv_backup, {&writes, &connector}));
  http::ServerOptions so;
  so.port = 0;
  http::Server api(so, router);
  if (!api.start()) {
    std::fprintf(stderr, "the loopback API did not start\n");
    return {};
  }
  devices::modbus::EngineOptions eo;
  eo.base_url = "http://127.0.0.1:" + std::to_string(api.port());
  devices::modbus::NativeModbusEngine engine({&cache, &events, &writes, &connector}, eo);
  engine.start();
  const std::string last = tag_id(devices - 1, registers - 1);
  const auto deadline = Clock::now() + 60s;
  while (!cache.get(last) && Clock::now() < deadline) std::this_thread::sleep_for(10ms);

  auto stored = [&] {
    auto rows = project->query("SELECT value FROM tags WHERE id = ?", {last});
    if (!rows || rows->empty() || rows->front().empty()) return std::string();
    auto* s = std::get_if<std::string>(&rows->front()[0]);
    return s ? *s : std::string();
  };
  Figures f = measure(shared, seconds, stored);
  engine.stop();
  engine.wait_idle(10s);
  api.stop();
  return f;
}

// ---- the store half: one flush of every row, three ways, in one process ----

struct StoreFigures {
  double intake_ms = 0;  // thread CPU per flush
  double rowid_ms = 0;
  double by_id_ms = 0;
  int flushes = 0;
  bool ok = false;
};

double thread_cpu_ms() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A bare loop of one statement over the rows, in one transaction, on a connection with the
// project database's own flags and settings; `key` binds parameter 2 of row i.
template <typename Key>
void bare_flush(sqlite3* db, sqlite3_stmt* update, const std::vector<std::string>& texts, Key key) {
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    sqlite3_bind_text(update, 1, texts[i].data(), static_cast<int>(texts[i].size()), SQLITE_STATIC);
    key(update, i);
    sqlite3_step(update);
    sqlite3_reset(update);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

StoreFigures run_store_half(Shared& shared, int devices, int registers, int flushes, const std::filesystem::path& dir) {
  StoreFigures f;
  auto project = make_project(dir, shared, devices, registers);
  if (!project) return f;
  const std::string path = (dir / "project.db").string();
  std::vector<std::string> ids;
  for (int d = 0; d < devices; ++d)
    for (int r = 0; r < registers; ++r) ids.push_back(tag_id(d, r));

  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  for (const char* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", "PRAGMA temp_store = MEMORY",
                             "PRAGMA mmap_size = 268435456", "PRAGMA busy_timeout = 5000"}) {
    sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
  }
  std::vector<sqlite3_int64> rowids(ids.size());
  {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM tags WHERE id = ?", -1, &q, nullptr);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      sqlite3_bind_text(q, 1, ids[i].c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(q) == SQLITE_ROW) rowids[i] = sqlite3_column_int64(q, 0);
      sqlite3_reset(q);
    }
    sqlite3_finalize(q);
  }
  sqlite3_stmt* by_rowid = nullptr;
  sqlite3_stmt* by_id = nullptr;
  sqlite3_prepare_v2(db, "UPDATE tags SET value = ? WHERE rowid = ?", -1, &by_rowid, nullptr);
  sqlite3_prepare_v2(db, "UPDATE tags SET value = ? WHERE id = ?", -1, &by_id, nullptr);

  database::TagRowids intake_rowids;  // the route's own, kept from flush to flush
  std::uint64_t tick = 0;
  // Every flush stores new texts for every row, as when every register changed in the second.
  auto next_texts = [&] {
    ++tick;
    std::vector<std::string> texts;
    texts.reserve(ids.size());
    for (int d = 0; d < devices; ++d)
      for (int r = 0; r < registers; ++r) texts.push_back(std::to_string(value_of(d, r, tick)));
    return texts;
  };
  // The write-ahead log is folded back between flushes, outside the measured time: otherwise the
  // side whose commit happens to fill it pays every checkpoint.
  auto checkpoint = [&] { sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr); };
  bool stored_all = true;
  for (int round = -1; round < flushes; ++round) {  // round -1 warms every side up
    {
      auto texts = next_texts();
      tags::IngestBatch batch;
      batch.values.reserve(ids.size());
      for (std::size_t i = 0; i < ids.size(); ++i) batch.values.push_back({ids[i], std::move(texts[i])});
      const double t0 = thread_cpu_ms();
      stored_all = tags::ingest_values(*project, batch, &intake_rowids).ok() && stored_all;
      if (round >= 0) f.intake_ms += thread_cpu_ms() - t0;
      checkpoint();
    }
    {
      const auto texts = next_texts();
      const double t0 = thread_cpu_ms();
      bare_flush(db, by_rowid, texts, [&](sqlite3_stmt* s, std::size_t i) { sqlite3_bind_int64(s, 2, rowids[i]); });
      if (round >= 0) f.rowid_ms += thread_cpu_ms() - t0;
      checkpoint();
    }
    {
      const auto texts = next_texts();
      const double t0 = thread_cpu_ms();
      bare_flush(db, by_id, texts, [&](sqlite3_stmt* s, std::size_t i) {
        sqlite3_bind_text(s, 2, ids[i].data(), static_cast<int>(ids[i].size()), SQLITE_STATIC);
      });
      if (round >= 0) f.by_id_ms += thread_cpu_ms() - t0;
      checkpoint();
    }
  }
  sqlite3_finalize(by_rowid);
  sqlite3_finalize(by_id);
  sqlite3_close(db);
  f.flushes = flushes;
  f.intake_ms /= flushes;
  f.rowid_ms /= flushes;
  f.by_id_ms /= flushes;
  f.ok = stored_all;
  return f;
}

// One side's rounds as one figure: CPU, rates and threads averaged, the worst RSS and cycle.
Figures combined(const std::vector<Figures>& rounds) {
  Figures c;
  c.ok = !rounds.empty();
  c.table_follows = true;
  for (const Figures& f : rounds) {
    c.ok = c.ok && f.ok;
    c.table_follows = c.table_follows && f.table_follows;
    c.cpu_seconds_per_minute += f.cpu_seconds_per_minute / static_cast<double>(rounds.size());
    c.requests_per_second += f.requests_per_second / static_cast<double>(rounds.size());
    c.new_connections_per_second += f.new_connections_per_second / static_cast<double>(rounds.size());
    c.new_connections += f.new_connections;
    c.rss_mb = std::max(c.rss_mb, f.rss_mb);
    c.peak_rss_mb = std::max(c.peak_rss_mb, f.peak_rss_mb);
    c.threads = std::max(c.threads, f.threads);
    c.longest_cycle_ms = std::max(c.longest_cycle_ms, f.longest_cycle_ms);
    c.overruns += f.overruns;
    c.devices_polled = std::max(c.devices_polled, f.devices_polled);
  }
  return c;
}

void print(const char* side, const Figures& f) {
  if (!f.ok) {
    std::printf("  %-9s failed to run\n", side);
    return;
  }
  std::printf("  %-9s CPU %6.2f s/min (%5.2f %% of a core), RSS %5.1f MB (peak %5.1f MB), %3d threads, "
              "%6.1f requests/s from %d devices, new connections %.2f/s (%llu), longest cycle %4.0f ms, cycles over 600 ms: %llu\n",
              side, f.cpu_seconds_per_minute, f.cpu_seconds_per_minute / 60.0 * 100.0, f.rss_mb, f.peak_rss_mb,
              f.threads, f.requests_per_second, f.devices_polled, f.new_connections_per_second,
              static_cast<unsigned long long>(f.new_connections), f.longest_cycle_ms,
              static_cast<unsigned long long>(f.overruns));
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int seconds = seconds_measured();
  const int rounds = rounds_measured();
  const std::vector<std::pair<int, int>> sizes = sizes_measured();
  const auto root = std::filesystem::temp_directory_path() / ("tavrix-bench-road-" + std::to_string(::getpid()));
  for (const auto& [devices, registers] : sizes) {
    void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return 1;
    auto* shared = new (memory) Shared;
    const pid_t farm = ::fork();
    if (farm == 0) {
      run_devices(*shared, devices, registers);
      ::_exit(0);
    }
    while (!shared->ready) std::this_thread::sleep_for(10ms);

    std::printf("modbus road, %d devices x %d registers changing every second, %d rounds of %d s each side after "
                "5 s warm-up, the sides taking turns:\n",
                devices, registers, rounds, seconds);
    std::vector<Figures> base, ours;
    for (int r = 0; r < rounds; ++r) {
      const std::string n = std::to_string(r);
      base.push_back(in_child([&] { return run_baseline(*shared, devices, registers, seconds, root / ("base" + n)); }));
      ours.push_back(in_child([&] { return run_tavrix(*shared, devices, registers, seconds, root / ("tavrix" + n)); }));
      std::printf("  round %d: CPU baseline %.2f, tavrix %.2f s/min\n", r + 1, base.back().cpu_seconds_per_minute,
                  ours.back().cpu_seconds_per_minute);
    }
    const Figures b = combined(base), o = combined(ours);
    print("baseline", b);
    print("tavrix", o);
    if (b.ok && o.ok) {
      const double cpu = o.cpu_seconds_per_minute / b.cpu_seconds_per_minute;
      std::printf("  CPU ratio %.2f (target <= 1.50)%s, RSS %.1f MB (target <= 60)%s, new connections %.2f/s (target 0)%s, "
                  "longest cycle %.0f ms (target <= 600)%s, stored values follow the devices: %s%s\n",
                  cpu, bench::judge(cpu, 1.5), o.rss_mb, bench::judge(o.rss_mb, 60), o.new_connections_per_second,
                  bench::judge(o.new_connections_per_second, 0), o.longest_cycle_ms, bench::judge(o.longest_cycle_ms, 600),
                  o.table_follows ? "yes" : "NO", bench::judge(o.table_follows ? 0 : 1, 0));
    } else {
      std::printf("  a side failed to run\n");
      bench::judge(1, 0);
    }
    const StoreFigures store = in_child(
        [&] { return run_store_half(*shared, devices, registers, 10 * rounds, root / "store"); });
    if (store.ok) {
      std::printf("  store half, %d rows per flush, all changed, mean of %d flushes (thread CPU): intake %.1f ms, "
                  "bare rowid batch %.1f ms, bare statement by id %.1f ms; intake / rowid batch %.2f (target <= 1.20)%s, "
                  "intake / by id %.2f\n",
                  devices * registers, store.flushes, store.intake_ms, store.rowid_ms, store.by_id_ms,
                  store.intake_ms / store.rowid_ms, bench::judge(store.intake_ms / store.rowid_ms, 1.2),
                  store.intake_ms / store.by_id_ms);
    } else {
      std::printf("  store half failed to run\n");
      bench::judge(1, 0);
    }
    shared->stop = true;
    ::waitpid(farm, nullptr, 0);
    ::munmap(memory, sizeof(Shared));
    std::filesystem::remove_all(root);
  }
  return bench::exit_status();
}
