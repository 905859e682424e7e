// Native Modbus engine against a libmodbus TCP server on loopback holding 2,000 registers in 20
// blocks: the port loop's cycle without its pause beside a bare libmodbus loop reading the same
// blocks in the same run (target: within 1.2x), then the time from a register change at the
// server to the new value in TagCache and in the tags table with the production periods.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <modbus/modbus.h>

#include "../tests/testing/application_api.h"
#include "bench_support.h"
#include "core/event_sink.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/pool.h"
#include "database/schema.h"
#include "database/swappable_pool.h"
#include "devices/modbus/native_engine.h"
#include "devices/modbus/port_loop.h"

using namespace tavrix;
using namespace tavrix::devices::modbus;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRegisters = 2000;
constexpr int kBlocks = 20;
constexpr int kPerBlock = kRegisters / kBlocks;

class Server {
 public:
  Server() {
    const auto listener = bench::listen_on_loopback();
    fd_ = listener.fd;
    port_ = listener.port;
    ctx_ = modbus_new_tcp("127.0.0.1", port_);
    map_ = modbus_mapping_new(0, 0, kRegisters, 0);
    for (int i = 0; i < kRegisters; ++i) map_->tab_registers[i] = static_cast<std::uint16_t>(i);
    thread_ = std::thread([this] { serve(); });
  }
  ~Server() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
    modbus_mapping_free(map_);
    modbus_free(ctx_);
  }
  std::uint16_t port() const { return port_; }
  void set(int address, std::uint16_t v) {
    std::lock_guard lock(mutex_);
    map_->tab_registers[address] = v;
  }

 private:
  // One client at a time, served with blocking reads: each side of the comparison holds one
  // connection for its whole round, and a poll loop with time-outs would add its own wake-up
  // jitter.
  void serve() {
    std::uint8_t q[MODBUS_TCP_MAX_ADU_LENGTH];
    while (!stop_) {
      pollfd listening{fd_, POLLIN, 0};
      if (::poll(&listening, 1, 50) <= 0) continue;
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      modbus_set_socket(ctx_, client);
      while (true) {
        const int rc = modbus_receive(ctx_, q);
        if (rc == -1) break;  // the client closed its connection
        if (rc == 0) continue;  // a request for another unit
        std::lock_guard lock(mutex_);
        modbus_reply(ctx_, q, rc, map_);
      }
      ::close(client);
    }
  }
  int fd_;
  std::uint16_t port_;
  modbus_t* ctx_;
  modbus_mapping_t* map_;
  std::mutex mutex_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

std::vector<PollBlock> plan(const std::string& endpoint) {
  std::vector<PollBlock> blocks;
  for (int b = 0; b < kBlocks; ++b) {
    PollBlock block{endpoint, 1, 3, static_cast<std::uint16_t>(b * kPerBlock), kPerBlock, "AI", {}};
    for (int i = 0; i < kPerBlock; ++i) {
      block.mapping.push_back({std::to_string(i), {PollTag{"T" + std::to_string(b * kPerBlock + i), "AI", "Int16", "ABCD", {}, {}}}});
    }
    blocks.push_back(std::move(block));
  }
  return blocks;
}

// On one kept connection, as the engine's TCP loop holds its own from cycle to cycle.
double bare_cycles(std::uint16_t port, int cycles) {
  std::vector<std::uint16_t> words(kPerBlock);
  modbus_t* ctx = modbus_new_tcp("127.0.0.1", port);
  modbus_connect(ctx);
  modbus_set_slave(ctx, 1);
  const auto t0 = Clock::now();
  for (int c = 0; c < cycles; ++c) {
    for (int b = 0; b < kBlocks; ++b) modbus_read_registers(ctx, b * kPerBlock, kPerBlock, words.data());
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / cycles;
  modbus_close(ctx);
  modbus_free(ctx);
  return ms;
}

double engine_cycles(std::uint16_t port, int cycles) {
  std::stop_source stop;
  BatchChannel channel(1000);
  PendingWriteList writes;
  LibmodbusConnector connector;
  PortLoopInput in;
  in.name = "127.0.0.1:" + std::to_string(port);
  in.blocks = plan(in.name);
  PortLoopOptions options;
  options.cycle_pause = std::chrono::milliseconds(0);
  std::thread loop([&] { run_port_loop(in, stop.get_token(), {&channel, &writes, &connector}, options); });
  channel.receive(std::chrono::seconds(5));  // warm-up cycle
  const auto t0 = Clock::now();
  for (int c = 0; c < cycles; ++c) channel.receive(std::chrono::seconds(5));
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / cycles;
  stop.request_stop();
  channel.close();
  loop.join();
  return ms;
}

void latency(Server& server) {
  const auto dir = bench::make_run_folder();
  if (dir.empty()) {
    std::printf("latency: no run folder\n");
    return;
  }
  // The project database seeds its credentials under the app data folder: keep them in the
  // bench's own folder, never in the user's.
  bench::use_as_home(dir);
  if (auto vec = database::register_vec0(); !vec) std::printf("latency: %s\n", vec.error().c_str());
  auto pool = database::Pool::create((dir / "scada.db").string());
  if (!pool || !database::prepare_schema(*pool)) {
    std::printf("latency: database could not be opened\n");
    return;
  }
  (void)pool->execute("INSERT INTO configs (key, value) VALUES ('ui_commType', 'tcp')");
  (void)pool->execute("INSERT INTO configs (key, value) VALUES ('tcpConfig', ?)",
                      {R"({"ip":"127.0.0.1","port":)" + std::to_string(server.port()) + R"(,"port_label":"PLC1"})"});
  {
    auto conn = pool->acquire();
    (void)(*conn)->exec("BEGIN");
    for (int i = 0; i < kRegisters; ++i) {
      (void)(*conn)->execute("INSERT INTO tags (id, name, type, address, comm_port) VALUES (?, ?, 'AI', ?, 'PLC1')",
                             {"T" + std::to_string(i), "T" + std::to_string(i), std::to_string(40001 + i)});
    }
    (void)(*conn)->exec("COMMIT");
  }
  database::SwappableDbPool shared(*pool);
  core::TagCache cache;
  core::NullEventSink sink;
  tavrix::testing::ApplicationApi api(cache, shared);
  if (!api.start()) return;
  EngineOptions eo;
  eo.base_url = api.base_url();
  PendingWriteList writes;
  LibmodbusConnector connector;
  NativeModbusEngine engine(EngineDeps{&cache, &sink, &writes, &connector}, eo);  // production periods
  engine.start();
  auto wait_for = [](auto done) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  wait_for([&] { return cache.get("T1999").has_value(); });
  for (int sample = 0; sample < 3; ++sample) {
    const std::uint16_t v = static_cast<std::uint16_t>(20000 + sample);
    const auto t0 = Clock::now();
    server.set(1234, v);
    wait_for([&] { return cache.get("T1234") == v; });
    const auto t_cache = Clock::now();
    wait_for([&] {
      auto rows = pool->query("SELECT value FROM tags WHERE id = 'T1234'");
      return rows && !rows->empty() && rows->front()[0] == database::Value(std::to_string(v));
    });
    const auto t_table = Clock::now();
    std::printf("register change -> TagCache %.0f ms, -> tags table %.0f ms\n",
                std::chrono::duration<double, std::milli>(t_cache - t0).count(),
                std::chrono::duration<double, std::milli>(t_table - t0).count());
  }
  engine.stop();
  engine.wait_idle(std::chrono::seconds(5));
  std::filesystem::remove_all(dir);
}

}  // namespace

int main() {
  Server server;
  // Alternating rounds, best of each: the machine's other load hits both sides alike.
  constexpr int kRounds = 9;
  constexpr int kCycles = 60;
  std::vector<double> bare, engine;
  for (int r = 0; r < kRounds; ++r) {
    bare.push_back(bare_cycles(server.port(), kCycles));
    engine.push_back(engine_cycles(server.port(), kCycles));
  }
  std::sort(bare.begin(), bare.end());
  std::sort(engine.begin(), engine.end());
  std::printf("modbus cycle, %d registers in %d blocks (best / median of %d rounds): engine %.3f / %.3f ms, "
              "bare libmodbus %.3f / %.3f ms, ratio %.2f / %.2f (target <= 1.20)%s\n",
              kRegisters, kBlocks, kRounds, engine.front(), engine[kRounds / 2], bare.front(), bare[kRounds / 2],
              engine.front() / bare.front(), engine[kRounds / 2] / bare[kRounds / 2],
              bench::judge(engine[kRounds / 2] / bare[kRounds / 2], 1.20));
  latency(server);
  return bench::exit_status();
}
