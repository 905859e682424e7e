// The periodic engine thread: runs a pass, then sleeps for its period, until stopped. A pass that
// throws is logged, reported (to the system log by default) and the loop goes on after a
// back-off, so one bad pass never ends the engine.
#pragma once
#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

namespace tavrix::core {

// Sleeps for `duration` or until stop is requested; returns false when stopped.
bool interruptible_sleep(std::stop_token stop, std::chrono::milliseconds duration);

// Where a task's failure goes besides the console: the engine's name ("[Alarm Engine]") and the
// exception's text.
using FailureReport = std::function<void(const std::string& task, const std::string& failure)>;
// The production report: one entry in the shared system log.
void record_task_failure(const std::string& task, const std::string& failure);
inline constexpr const char* kTaskFailedText = " ❌ task failed: ";

// Runs a one-shot task; an exception is logged and reported instead of ending the process.
// Returns false when the task threw.
bool run_task_guarded(const std::string& task, const std::function<void()>& body,
                      const FailureReport& report = record_task_failure);

class EngineLoop {
 public:
  struct Options {
    std::string name;                                  // console prefix, e.g. "[Alarm Engine]"
    std::chrono::milliseconds period{1000};
    std::chrono::milliseconds first_delay{0};          // before the first pass
    std::chrono::milliseconds max_backoff{30000};      // after repeated throwing passes
    // Called for the first failure of a run of failing passes, so a pass that fails for hours
    // leaves one entry, not one per try.
    FailureReport report_failure = record_task_failure;
  };
  using Pass = std::function<void(std::stop_token)>;

  // Starts the thread at once. The destructor requests stop and joins.
  EngineLoop(Options options, Pass pass);
  ~EngineLoop();
  void request_stop();
  EngineLoop(const EngineLoop&) = delete;
  EngineLoop& operator=(const EngineLoop&) = delete;

 private:
  std::jthread thread_;
};

}  // namespace tavrix::core
