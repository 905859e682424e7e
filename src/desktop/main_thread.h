// Carries work to the GTK main thread. GTK and WebKit may only be touched there, while window
// commands, engines and the crash detector call from their own threads. call() runs inline on
// the main thread and otherwise waits for the result; post() never waits (engines emitting
// events must not stall on a busy window). Once the loop has ended, work is no longer run: call()
// answers nullopt at once, so no caller waits forever on a loop that will not come back.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace tavrix::desktop {

class MainThread {
 public:
  MainThread();  // on the main thread: the thread that runs the GTK loop
  ~MainThread();
  MainThread(const MainThread&) = delete;
  MainThread& operator=(const MainThread&) = delete;

  bool on_main_thread() const { return std::this_thread::get_id() == main_id_; }

  // false when the loop has ended and the work was dropped.
  bool post(std::function<void()> work);

  // The work's result, or nullopt when it could not run (loop ended).
  template <typename F>
  auto call(F&& work) -> std::optional<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    if (on_main_thread()) return std::optional<R>(work());
    auto result = std::make_shared<std::optional<R>>();
    auto ran = run_and_wait([&work, result] { result->emplace(work()); });
    if (!ran) return std::nullopt;
    return std::move(*result);
  }

  // Work queued but not yet run is dropped and every waiting call() released. Called when the
  // loop ends.
  void stop();

 private:
  struct Queue;
  bool run_and_wait(std::function<void()> work);

  std::thread::id main_id_;
  std::shared_ptr<Queue> queue_;
};

}  // namespace tavrix::desktop
