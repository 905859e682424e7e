// The periodic engine thread: runs a pass, then sleeps for its period, until stopped. A pass that
// throws is logged and the loop goes on after a back-off, so one bad pass never ends the engine.
#pragma once
#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

namespace tavrix::core {

// Sleeps for `duration` or until stop is requested; returns false when stopped.
bool interruptible_sleep(std::stop_token stop, std::chrono::milliseconds duration);

class EngineLoop {
 public:
  struct Options {
    std::string name;                                  // console prefix, e.g. "[Alarm Engine]"
    std::chrono::milliseconds period{1000};
    std::chrono::milliseconds first_delay{0};          // before the first pass
    std::chrono::milliseconds max_backoff{30000};      // after repeated throwing passes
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
