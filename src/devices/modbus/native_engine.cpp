#include "devices/modbus/native_engine.h"

#include <atomic>
#include <map>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/text.h"
#include "devices/modbus/batch_channel.h"
#include "devices/modbus/flush_schedule.h"
#include "devices/modbus/latest_values.h"
#include "http/loopback_client.h"
#include "devices/modbus/reply_decoding.h"
#include "devices/modbus/value_decoding.h"

namespace tavrix::devices::modbus {
namespace {


std::string port_key(std::string_view port) { return core::ascii_upper(core::trim(port)); }

// The intake answers {"status":"success"} once the values are in the table.
Status intake_stored(const Result<http::HttpReply>& reply) {
  if (!reply) return make_error(reply.error());
  if (reply->status < 200 || reply->status > 299) return make_error("HTTP " + std::to_string(reply->status));
  const auto body = nlohmann::json::parse(reply->body, nullptr, false);
  if (body.is_object()) {
    if (const auto status = body.find("status"); status != body.end() && *status == "success") return {};
  }
  return make_error(reply->body);
}

using PortInputs = std::map<std::string, PortLoopInput>;

// The loop input of a port key; the first spelling seen is the one the device is opened by.
PortLoopInput& input_for(PortInputs& loops, std::string_view port) {
  auto& in = loops[port_key(port)];
  if (in.name.empty()) {
    in.name = port_key(port);
    in.open_name = std::string(core::trim(port));
  }
  return in;
}

// The polling plan; a failed fetch or an unreadable body is an empty plan.
std::vector<PollBlock> fetch_blocks(http::LoopbackClient& http) {
  engine_line("Fetching block definitions from API...");
  std::vector<PollBlock> blocks;
  if (auto reply = http.get("/api/rtu-blocks"); !reply) {
    engine_line(fmt::format("Failed to fetch blocks: {}", reply.error()));
  } else if (auto decoded = decode_blocks_reply(reply->body)) {
    blocks = std::move(decoded.value());
  } else {
    core::logger(kModbusLogTarget)->debug("block list unreadable: {}", decoded.error());
  }
  engine_line(fmt::format("Received {} blocks to poll", blocks.size()));
  return blocks;
}

// The serial settings; a failed fetch or an unreadable body is an empty list.
std::vector<SerialConfig> fetch_serial_configs(http::LoopbackClient& http) {
  engine_line("Fetching RTU configurations from API...");
  auto reply = http.get("/api/configs");
  if (!reply) {
    core::logger(kModbusLogTarget)->warn("fetching the serial settings failed: {}", reply.error());
    return {};
  }
  auto decoded = decode_configs_reply(reply->body);
  if (!decoded) {
    core::logger(kModbusLogTarget)->warn("serial settings unreadable: {}", decoded.error());
    return {};
  }
  return std::move(decoded.value());
}

// One loop per port of the plan and per configured port, each with every serial setting.
PortInputs plan_port_loops(std::vector<PollBlock> blocks, const std::vector<SerialConfig>& configs) {
  PortInputs loops;
  for (auto& b : blocks) {
    auto& in = input_for(loops, b.port);
    in.blocks.push_back(std::move(b));
  }
  for (const auto& c : configs) input_for(loops, c.port);
  for (auto& [key, in] : loops) in.serial_configs = configs;
  return loops;
}

}  // namespace

// The port loops' sink: each batch goes to "tag-updates" and TagCache and its values into the
// newest-value set at once, on the sending loop's thread. Only the newest-value set is shared
// under the lock, and it is double: a flush writes out one half while the loops fill the other,
// so no loop waits for the body to be built. Closed, it drops what comes.
class BatchPublisher final : public BatchSink {
 public:
  // `sources`: the run's ports; each sends from one thread at a time. `cycle_pause`: the
  // shortest poll period a port can have, its first guess before two batches have come.
  BatchPublisher(const EngineDeps& deps, std::size_t sources, std::chrono::milliseconds cycle_pause)
      : deps_(deps), scratch_(sources), cycle_pause_(cycle_pause) {}

  bool send(Batch batch, std::size_t source) override {
    if (closed_) return false;
    // The event body is built only for a window that would receive it.
    if (deps_.events != nullptr && deps_.events->has_subscribers())
      deps_.events->emit(kTagUpdatesEvent, database::records::tag_updates_json(batch));
    if (deps_.tag_cache != nullptr && source < scratch_.size()) {
      // Each port's own, kept from batch to batch: a port sends its tags in the same order every
      // cycle, so a value's position in its batch is its place in the cache, and the keys'
      // texts keep their room.
      Scratch& scratch = scratch_[source];
      stamp_read(scratch, batch);
      std::size_t n = 0;
      for (const auto& u : batch) {
        const auto v = core::parse_f64(u.value);
        if (!v) continue;
        if (n == scratch.numbers.size()) scratch.numbers.emplace_back();
        scratch.numbers[n].id.assign(u.key);
        scratch.numbers[n].value = *v;
        scratch.numbers[n].place = static_cast<std::uint32_t>(n);
        ++n;
      }
      scratch.numbers.resize(n);
      if (n > 0) deps_.tag_cache->insert_many(scratch.numbers, scratch.places);
    }
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    for (auto& u : batch) halves_[filling_].put(std::move(u));
    return true;
  }

  // The intake body of the values put since the last take; empty when there are none. One
  // taker at a time (the supervisor).
  std::string take_json() {
    {
      std::lock_guard lock(mutex_);
      if (halves_[filling_].empty()) return {};
      taken_ = &halves_[filling_];
      filling_ ^= 1;
    }
    return taken_->take_json();
  }

  // The body last taken did not reach the table: its values wait for the next flush, each
  // unless its tag was polled again meanwhile.
  void keep_taken() {
    std::lock_guard lock(mutex_);
    if (taken_ == nullptr) return;
    taken_->give_back_taken(halves_[filling_]);
    taken_ = nullptr;
  }

  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }

 private:
  struct Scratch {
    std::vector<core::TagCache::PlacedValue> numbers;
    core::TagCache::Places places;
    std::vector<std::string_view> ids;
    std::chrono::steady_clock::time_point last_batch{};
    std::chrono::steady_clock::duration period{};
  };

  // Every tag of the batch was read now. The port's poll period is the time since its previous
  // batch; after a gap (the device silent for a while) it grows back by at most a doubling, so
  // one long outage does not make the next reads count as live for as long.
  void stamp_read(Scratch& scratch, const Batch& batch) {
    const auto now = std::chrono::steady_clock::now();
    if (scratch.last_batch == std::chrono::steady_clock::time_point{}) {
      scratch.period = cycle_pause_;
    } else {
      scratch.period = std::min<std::chrono::steady_clock::duration>(now - scratch.last_batch, 2 * scratch.period);
    }
    scratch.last_batch = now;
    scratch.ids.clear();
    for (const auto& u : batch) scratch.ids.push_back(u.key);
    deps_.tag_cache->freshness().read(scratch.ids, scratch.period, now);
  }

  const EngineDeps& deps_;
  std::vector<Scratch> scratch_;
  std::chrono::milliseconds cycle_pause_;
  std::mutex mutex_;
  LatestValues halves_[2];
  int filling_ = 0;
  LatestValues* taken_ = nullptr;  // the half of the last take, the supervisor's
  std::atomic<bool> closed_{false};
};

struct NativeModbusEngine::Run {
  std::thread thread;
  bool done = false;
};

NativeModbusEngine::NativeModbusEngine(EngineDeps deps, EngineOptions options)
    : deps_(deps), options_(std::move(options)) {
  if (deps_.writes == nullptr || deps_.connector == nullptr)
    throw std::invalid_argument("the Modbus engine needs a pending-write list and a connector");
}

NativeModbusEngine::~NativeModbusEngine() {
  state_.stop();
  std::list<std::shared_ptr<Run>> runs;
  {
    std::lock_guard lock(runs_mutex_);
    runs.swap(runs_);
  }
  for (auto& r : runs) {
    if (r->thread.joinable()) r->thread.join();
  }
}

bool NativeModbusEngine::start() {
  reap_finished();
  auto stop = state_.try_start();
  if (!stop) return true;
  engine_line("Starting Native Modbus TCP Engine...");
  auto run = std::make_shared<Run>();
  run->thread = std::thread([this, run, stop = *stop] {
    try {
      run_native_engine(stop);
    } catch (const std::exception& e) {
      core::console_error_line(fmt::format("{} supervisor ended by an error: {}", kLogPrefix, e.what()));
    }
    {
      std::lock_guard lock(runs_mutex_);
      run->done = true;
    }
    runs_cv_.notify_all();
  });
  std::lock_guard lock(runs_mutex_);
  runs_.push_back(std::move(run));
  return true;
}
bool NativeModbusEngine::stop() {
  state_.stop();
  engine_line("Native Engine stopped.");
  return true;
}

bool NativeModbusEngine::wait_idle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(runs_mutex_);
  const bool idle = runs_cv_.wait_for(lock, timeout, [&] {
    return std::all_of(runs_.begin(), runs_.end(), [](const auto& r) { return r->done; });
  });
  lock.unlock();
  if (idle) reap_finished();
  return idle;
}

void NativeModbusEngine::reap_finished() {
  std::list<std::shared_ptr<Run>> finished;
  {
    std::lock_guard lock(runs_mutex_);
    for (auto it = runs_.begin(); it != runs_.end();) {
      if ((*it)->done) {
        finished.push_back(*it);
        it = runs_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& r : finished) {
    if (r->thread.joinable()) r->thread.join();
  }
}

void NativeModbusEngine::run_native_engine(std::stop_token stop) {
  http::LoopbackClient http(options_.base_url, options_.http_connect_timeout, options_.http_request_timeout);
  std::vector<PollBlock> blocks = fetch_blocks(http);
  const std::vector<SerialConfig> configs = fetch_serial_configs(http);
  PortInputs loops = plan_port_loops(std::move(blocks), configs);
  std::set<std::string> ports;
  for (const auto& [key, in] : loops) ports.insert(key);

  std::size_t source = 0;
  for (auto& [key, in] : loops) in.source = source++;
  // From now on the plan's tags are polled: one that no read reaches in its period is stale.
  if (deps_.tag_cache != nullptr) {
    std::vector<std::string_view> planned;
    for (const auto& [key, in] : loops)
      for (const auto& block : in.blocks)
        for (const auto& [position, tags] : block.mapping)
          for (const auto& tag : tags) planned.push_back(tag.key);
    deps_.tag_cache->freshness().expect(planned, options_.loop.cycle_pause);
  }
  BatchPublisher published(deps_, loops.size(), options_.loop.cycle_pause);
  PortLoopDeps loop_deps{&published, deps_.writes, deps_.connector};
  // A thread per serial line, whose reads block; one thread for all TCP endpoints.
  std::vector<std::thread> threads;
  std::vector<PortLoopInput> tcp;
  for (auto& [key, in] : loops) {
    if (!is_serial_port(key)) {
      tcp.push_back(std::move(in));
      continue;
    }
    threads.emplace_back([this, stop, &loop_deps, key = key, input = std::move(in)] {
      if (!slots_.acquire(key, stop)) return;
      try {
        run_port_loop(input, stop, loop_deps, options_.loop);
      } catch (const std::exception& e) {
        core::console_error_line(fmt::format("{} loop for {} ended by an error: {}", kLogPrefix, key, e.what()));
      }
      slots_.release(key);
    });
  }
  if (!tcp.empty()) {
    threads.emplace_back([this, stop, &loop_deps, inputs = std::move(tcp)] {
      std::vector<std::string> held;
      for (const auto& in : inputs) {
        if (!slots_.acquire(in.name, stop)) break;
        held.push_back(in.name);
      }
      if (held.size() == inputs.size()) {
        try {
          run_tcp_ports(inputs, stop, loop_deps, options_.loop);
        } catch (const std::exception& e) {
          core::console_error_line(fmt::format("{} TCP loop ended by an error: {}", kLogPrefix, e.what()));
        }
      }
      for (const auto& key : held) slots_.release(key);
    });
  }

  supervise(stop, published, http, ports);

  // Values not yet flushed are dropped with the run; late batches of the loops find the
  // publisher closed.
  published.close();
  for (auto& t : threads) t.join();
}

void NativeModbusEngine::supervise(std::stop_token stop, BatchPublisher& published, http::LoopbackClient& http,
                                   const std::set<std::string>& ports) {
  using Clock = std::chrono::steady_clock;
  FlushSchedule schedule(Clock::now(), options_.flush_period, options_.turn_wait);
  std::uint64_t writes_seen = 0;
  while (!stop.stop_requested()) {
    for (auto& w : deps_.writes->take([&](const PendingWrite& w) { return ports.count(port_key(w.port)) == 0; })) {
      if (w.begin()) w.answer(make_error(fmt::format("Port {} is not configured in SCADA settings", w.port)));
    }

    if (const auto now = Clock::now(); schedule.is_due(now)) {
      if (const std::string body = published.take_json(); !body.empty()) {
        schedule.flush_began(now);
        flushes_.fetch_add(1, std::memory_order_relaxed);
        const Status stored = intake_stored(http.post_json("/api/rtu-ingest", body));
        const std::int64_t took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - now).count();
        flush_micros_.fetch_add(took, std::memory_order_relaxed);
        if (took > longest_flush_micros_.load(std::memory_order_relaxed))
          longest_flush_micros_.store(took, std::memory_order_relaxed);  // the supervisor alone writes it
        if (!stored) {
          // A store that could not write (its write lock not had within the busy time-out, the
          // API down) keeps the values for the next flush rather than losing them.
          published.keep_taken();
          refused_flushes_.fetch_add(1, std::memory_order_relaxed);
          core::logger(kModbusLogTarget)->debug("the polled values wait for the next flush: {}", stored.error());
        }
      } else {
        schedule.nothing_to_flush(now);  // nothing came in the period: look again soon
      }
    }
    // Every wake-up costs: the supervisor sleeps to the next flush unless a write is queued.
    deps_.writes->wait_queued(stop, writes_seen, schedule.due());
  }
}

}  // namespace tavrix::devices::modbus
