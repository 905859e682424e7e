#include "core/engine_loop.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "core/logging.h"

namespace tavrix::core {

bool interruptible_sleep(std::stop_token stop, std::chrono::milliseconds duration) {
  if (stop.stop_requested()) return false;
  if (duration <= std::chrono::milliseconds::zero()) return true;
  std::mutex mutex;
  std::condition_variable_any cv;
  std::unique_lock lock(mutex);
  cv.wait_for(lock, stop, duration, [] { return false; });
  return !stop.stop_requested();
}

namespace {

void run_loop(std::stop_token stop, const EngineLoop::Options& options, const EngineLoop::Pass& pass) {
  using std::chrono::milliseconds;
  if (!interruptible_sleep(stop, options.first_delay)) return;
  const milliseconds base = std::max(options.period, milliseconds(1));
  milliseconds backoff{0};
  while (!stop.stop_requested()) {
    std::string failure;
    try {
      pass(stop);
    } catch (const std::exception& e) {
      failure = e.what();
      if (failure.empty()) failure = "exception without message";
    } catch (...) {
      failure = "unknown exception";
    }
    milliseconds wait = options.period;
    if (failure.empty()) {
      backoff = milliseconds(0);
    } else {
      // Each failure in a row doubles the wait up to the cap, so a broken pass cannot spin.
      backoff = std::min(backoff.count() == 0 ? base * 2 : backoff * 2, options.max_backoff);
      wait = std::max(backoff, options.period);
      logger("tavrix_lib::engine")
          ->error("{} ❌ pass failed: {} (next try in {} ms)", options.name, failure, wait.count());
    }
    if (!interruptible_sleep(stop, wait)) return;
  }
}

}  // namespace

EngineLoop::EngineLoop(Options options, Pass pass)
    : thread_([options = std::move(options), pass = std::move(pass)](std::stop_token stop) {
        run_loop(stop, options, pass);
      }) {}

EngineLoop::~EngineLoop() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void EngineLoop::request_stop() { thread_.request_stop(); }

}  // namespace tavrix::core
