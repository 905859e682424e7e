#include "devices/modbus/native_engine.h"

#include <map>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/text.h"
#include "devices/modbus/batch_channel.h"
#include "http/loopback_client.h"
#include "devices/modbus/reply_decoding.h"
#include "devices/modbus/value_decoding.h"

namespace tavrix::devices::modbus {
namespace {

void say(const std::string& line) { engine_line(line); }

std::string port_key(std::string_view port) { return core::ascii_upper(core::trim(port)); }

// Each tag keeps only its newest value of the period, at the place of its first value.
Batch newest_per_tag(Batch updates) {
  Batch out;
  std::unordered_map<std::string, std::size_t> index;
  for (auto& u : updates) {
    std::string id = u.type + "_" + u.key;
    auto [it, fresh] = index.try_emplace(std::move(id), out.size());
    if (fresh) {
      out.push_back(std::move(u));
    } else {
      out[it->second] = std::move(u);
    }
  }
  return out;
}

}  // namespace

struct NativeModbusEngine::Run {
  std::thread thread;
  bool done = false;
};

NativeModbusEngine::NativeModbusEngine(EngineDeps deps, EngineOptions options)
    : deps_(deps), options_(std::move(options)) {}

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
  auto generation = state_.try_start();
  if (!generation) return true;
  say("Starting Native Modbus TCP Engine...");
  auto run = std::make_shared<Run>();
  RunToken token(state_, *generation);
  run->thread = std::thread([this, run, token] {
    try {
      run_native_engine(token);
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
  say("Native Engine stopped.");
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

void NativeModbusEngine::run_native_engine(RunToken token) {
  http::LoopbackClient http(options_.base_url, options_.http_connect_timeout, options_.http_request_timeout);

  say("Fetching block definitions from API...");
  std::vector<PollBlock> blocks;
  if (auto reply = http.get("/api/rtu-blocks"); !reply) {
    say(fmt::format("Failed to fetch blocks: {}", reply.error()));
  } else if (auto decoded = decode_blocks_reply(reply->body)) {
    blocks = std::move(decoded.value());
  } else {
    core::logger("tavrix::modbus")->debug("block list unreadable: {}", decoded.error());
  }
  say(fmt::format("Received {} blocks to poll", blocks.size()));

  // Port key -> the loop's input; the first spelling seen is the one the device is opened by.
  std::map<std::string, PortLoopInput> loops;
  for (auto& b : blocks) {
    auto& in = loops[port_key(b.port)];
    if (in.name.empty()) {
      in.name = port_key(b.port);
      in.open_name = std::string(core::trim(b.port));
    }
    in.blocks.push_back(std::move(b));
  }

  say("Fetching RTU configurations from API...");
  std::vector<SerialConfig> configs;
  if (auto reply = http.get("/api/configs"); reply) {
    if (auto decoded = decode_configs_reply(reply->body)) configs = std::move(decoded.value());
  }
  for (const auto& c : configs) {
    auto& in = loops[port_key(c.port)];
    if (in.name.empty()) {
      in.name = port_key(c.port);
      in.open_name = std::string(core::trim(c.port));
    }
  }
  std::set<std::string> ports;
  for (auto& [key, in] : loops) {
    ports.insert(key);
    in.serial_configs = configs;
  }

  BatchChannel channel(options_.channel_capacity);
  PortLoopDeps loop_deps{&channel, deps_.writes, deps_.connector};
  std::vector<std::thread> threads;
  for (auto& [key, in] : loops) {
    threads.emplace_back([this, token, &loop_deps, key = key, input = std::move(in)] {
      if (!slots_.acquire(key, token)) return;
      try {
        run_port_loop(input, token, loop_deps, options_.loop);
      } catch (const std::exception& e) {
        core::console_error_line(fmt::format("{} loop for {} ended by an error: {}", kLogPrefix, key, e.what()));
      }
      slots_.release(key);
    });
  }

  Batch pending;
  auto last_flush = std::chrono::steady_clock::now();
  while (token.alive()) {
    if (auto batch = channel.receive(options_.turn_wait); batch && !batch->empty()) {
      if (deps_.events != nullptr) deps_.events->emit(kTagUpdatesEvent, database::records::tag_updates_json(*batch));
      if (deps_.tag_cache != nullptr) {
        std::vector<std::pair<std::string, double>> numbers;
        for (const auto& u : *batch) {
          if (auto v = core::parse_f64(u.value)) numbers.emplace_back(u.key, *v);
        }
        if (!numbers.empty()) deps_.tag_cache->insert_many(numbers);
      }
      pending.insert(pending.end(), std::make_move_iterator(batch->begin()), std::make_move_iterator(batch->end()));
    }

    for (auto& w : deps_.writes->take([&](const PendingWrite& w) { return ports.count(port_key(w.port)) == 0; })) {
      if (w.begin()) w.answer(make_error(fmt::format("Port {} is not configured in SCADA settings", w.port)));
    }

    if (!pending.empty() && std::chrono::steady_clock::now() - last_flush >= options_.flush_period) {
      const std::string body = database::records::tag_updates_json(newest_per_tag(std::move(pending)));
      pending.clear();
      if (auto reply = http.post_json("/api/rtu-ingest", body); !reply) {
        core::logger("tavrix::modbus")->debug("flush failed: {}", reply.error());
      }
      last_flush = std::chrono::steady_clock::now();
    }
  }

  // Values not yet flushed are dropped with the run; late batches of the loops find the
  // channel closed.
  channel.close();
  for (auto& t : threads) t.join();
}

}  // namespace tavrix::devices::modbus
