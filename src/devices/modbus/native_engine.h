// The native Modbus engine: start_native_modbus / stop_native_modbus and the supervisor
// run_native_engine. A run fetches the polling plan once from the loopback API, starts one port
// loop per serial line and one loop for all TCP endpoints, publishes every batch at once ("tag-updates" and TagCache), answers queued
// writes whose port has no loop, and posts the newest value of each tag to POST
// /api/rtu-ingest at most once per flush period. A batch is published by the loop that read it,
// as it hands the batch over: the supervisor wakes to flush and for queued writes, not per batch.
//
// Threads: the engine owns one supervisor thread per run; the supervisor owns its loop threads
// (one per serial line, one for TCP) and joins them before it ends. stop() only requests stop; the destructor stops and
// joins everything. Each run has its own stop source (NativeEngineState), so a quick stop-start
// never lets the loops of the old run poll beside the new one.
#pragma once
#include <atomic>
#include <chrono>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>
#include <thread>

#include "core/event_sink.h"
#include "core/tag_cache.h"
#include "devices/modbus/engine_state.h"
#include "devices/modbus/modbus_client.h"
#include "devices/modbus/pending_writes.h"
#include "devices/modbus/port_loop.h"
#include "devices/modbus/write_entry.h"

namespace tavrix::http { class LoopbackClient; }

namespace tavrix::devices::modbus {

class BatchPublisher;

using database::records::kTagUpdatesEvent;

struct EngineOptions {
  std::string base_url = "http://127.0.0.1:5001";
  // How soon the supervisor looks again for values to flush when a flush period brought none.
  std::chrono::milliseconds turn_wait{100};
  std::chrono::milliseconds flush_period{1000};
  std::chrono::milliseconds http_connect_timeout{2000};
  // Longer than the store's busy time-out (5 s) and the write of a full batch after it: a flush
  // that waits its turn for the write lock is answered, not given up while the store completes it.
  std::chrono::milliseconds http_request_timeout{15000};
  PortLoopOptions loop;
};

struct EngineDeps {
  core::TagCache* tag_cache = nullptr;
  core::EventSink* events = nullptr;
  PendingWriteList* writes = nullptr;  // required
  Connector* connector = nullptr;      // required
};

class NativeModbusEngine {
 public:
  NativeModbusEngine(EngineDeps deps, EngineOptions options = {});
  ~NativeModbusEngine();
  NativeModbusEngine(const NativeModbusEngine&) = delete;
  NativeModbusEngine& operator=(const NativeModbusEngine&) = delete;

  // start_native_modbus: starts a run unless one runs; always true.
  bool start();
  // stop_native_modbus: clears the flag without waiting; always true.
  bool stop();
  bool running() const { return state_.running(); }
  // Waits until every task of every run has ended (tests, shutdown); false on time-out.
  bool wait_idle(std::chrono::milliseconds timeout);

  const NativeEngineState& state() const { return state_; }
  // Flushes posted to the intake, those it did not store (their values went with a later one),
  // and the time the posts took until answered, in all and the longest.
  struct FlushCounts {
    std::uint64_t flushes = 0;
    std::uint64_t refused = 0;
    std::chrono::microseconds total_time{0};
    std::chrono::microseconds longest{0};
  };
  FlushCounts flush_counts() const {
    return {flushes_.load(std::memory_order_relaxed), refused_flushes_.load(std::memory_order_relaxed),
            std::chrono::microseconds(flush_micros_.load(std::memory_order_relaxed)),
            std::chrono::microseconds(longest_flush_micros_.load(std::memory_order_relaxed))};
  }
  // native_modbus_write through this engine's pending-write list and connector.
  WriteOptions write_options() const {
    WriteOptions o;
    o.writes = deps_.writes;
    o.connector = deps_.connector;
    return o;
  }

 private:
  struct Run;
  // One run: fetch the plan and the serial settings, start the port loops, supervise, join.
  void run_native_engine(std::stop_token stop);
  // Until stop: answers writes for ports without a loop as they are queued, flushes.
  void supervise(std::stop_token stop, BatchPublisher& published, http::LoopbackClient& http,
                 const std::set<std::string>& ports);
  void reap_finished();

  EngineDeps deps_;
  EngineOptions options_;
  NativeEngineState state_;
  PortSlots slots_;
  std::mutex runs_mutex_;
  std::condition_variable runs_cv_;
  std::list<std::shared_ptr<Run>> runs_;
  std::atomic<std::uint64_t> flushes_{0};
  std::atomic<std::uint64_t> refused_flushes_{0};
  std::atomic<std::int64_t> flush_micros_{0};
  std::atomic<std::int64_t> longest_flush_micros_{0};
};

}  // namespace tavrix::devices::modbus
