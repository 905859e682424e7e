/*
 * Runs engine work so that neither an exception nor a long sleep can stall or end the process. A
 * periodic loop and a one-shot task share the same failure path: the exception in flight is turned
 * into text, logged, then passed to an optional reporter. A stop token reaches both the pass and
 * the sleeps between passes, so a stop request cuts any wait short.
 */
#include "core/engine_loop.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "core/logging.h"
#include "core/system_log.h"

namespace tavrix::core {

bool interruptible_sleep(std::stop_token stop, std::chrono::milliseconds duration) {
  // Checked before the duration, so a zero sleep still reports a stop that is already pending.
  if (stop.stop_requested()) return false;
  if (duration <= std::chrono::milliseconds::zero()) return true;
  std::mutex mutex;
  std::condition_variable_any cv;
  std::unique_lock lock(mutex);
  // Nothing notifies cv and the predicate stays false, so only the timeout or the stop token ends
  // the wait.
  cv.wait_for(lock, stop, duration, [] { return false; });
  return !stop.stop_requested();
}

void record_task_failure(const std::string& task, const std::string& failure) {
  // A log that cannot be written (no Documents folder) leaves the console line as the record.
  (void)append_system_log(task + kTaskFailedText + failure, failure, task);
}

namespace {

// Call only inside a catch handler: a bare throw with no active exception terminates the process.
std::string current_failure() {
  try {
    throw;
  } catch (const std::exception& e) {
    std::string text = e.what();
    // The text must not be empty, because run_loop reads an empty failure as a pass that
    // succeeded.
    return text.empty() ? std::string("exception without message") : text;
  } catch (...) {
    return "unknown exception";
  }
}

void report(const FailureReport& report_failure, const std::string& task, const std::string& failure) {
  if (!report_failure) return;
  try {
    report_failure(task, failure);
  } catch (...) {
    logger(kCoreLogTarget)->error("{} ❌ failure report failed", task);
  }
}

}  // namespace

bool run_task_guarded(const std::string& task, const std::function<void()>& body, const FailureReport& report_failure) {
  std::string failure;
  try {
    body();
    return true;
  } catch (...) {
    failure = current_failure();
  }
  logger(kCoreLogTarget)->error("{}{}{}", task, kTaskFailedText, failure);
  report(report_failure, task, failure);
  return false;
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
    } catch (...) {
      failure = current_failure();
    }
    milliseconds wait = options.period;
    if (failure.empty()) {
      backoff = milliseconds(0);
    } else {
      if (backoff.count() == 0) report(options.report_failure, options.name, failure);
      // Each failure in a row doubles the wait up to the cap, so a broken pass cannot spin.
      backoff = std::min(backoff.count() == 0 ? base * 2 : backoff * 2, options.max_backoff);
      // With a 1000 ms period and a 30000 ms cap, failures wait 2000, 4000, 8000, 16000, then
      // 30000 ms.
      wait = std::max(backoff, options.period);
      logger(kCoreLogTarget)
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
