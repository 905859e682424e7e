/*
 * Carries closures from other threads to the GLib main loop and runs them there in posting order.
 * Each post queues its closure and schedules one idle callback, which takes the oldest entry.
 * After stop(), queued closures are dropped and waiters wake.
 */
#include "desktop/main_thread.h"

#include <glib.h>

namespace tavrix::desktop {

// Shared with every scheduled idle callback, so a callback that fires late still finds it.
struct MainThread::Queue {
  std::mutex mutex;
  std::condition_variable changed;
  bool stopped = false;
  std::deque<std::function<void()>> work;
};

namespace {

struct Dispatch {
  // Keeps the queue alive for the raw pointer captured in `run`, even once the MainThread is gone.
  std::shared_ptr<void> keep;
  std::function<void()> run;
};

gboolean run_one(gpointer data) {
  static_cast<Dispatch*>(data)->run();
  return G_SOURCE_REMOVE;
}

void free_dispatch(gpointer data) { delete static_cast<Dispatch*>(data); }

}  // namespace

MainThread::MainThread() : main_id_(std::this_thread::get_id()), queue_(std::make_shared<Queue>()) {}

MainThread::~MainThread() { stop(); }

bool MainThread::post(std::function<void()> work) {
  {
    std::lock_guard lock(queue_->mutex);
    if (queue_->stopped) return false;
    queue_->work.push_back(std::move(work));
  }
  auto* dispatch = new Dispatch;
  dispatch->keep = queue_;
  dispatch->run = [queue = queue_.get()] {
    std::function<void()> next;
    {
      std::lock_guard lock(queue->mutex);
      if (queue->stopped || queue->work.empty()) return;
      next = std::move(queue->work.front());
      queue->work.pop_front();
    }
    // Called with the mutex released, so the work can itself post.
    next();
  };
  // Always queued, also from the main thread, so posted work never runs inside its poster.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_one, dispatch, free_dispatch);
  return true;
}

// Returns false if posting was refused or stop() came before the work finished. Call it off the
// main thread, since waiting there blocks the loop that runs the work.
bool MainThread::run_and_wait(std::function<void()> work) {
  struct Done {
    bool ran = false;
    bool finished = false;
  };
  auto done = std::make_shared<Done>();
  auto queue = queue_;
  const bool posted = post([queue, done, work = std::move(work)] {
    work();
    std::lock_guard lock(queue->mutex);
    done->ran = true;
    done->finished = true;
    queue->changed.notify_all();
  });
  if (!posted) return false;
  std::unique_lock lock(queue->mutex);
  queue->changed.wait(lock, [&] { return done->finished || queue->stopped; });
  return done->ran;
}

void MainThread::stop() {
  // Declared outside the locked block so the dropped closures are destroyed after unlocking; their
  // destructors may then take the mutex.
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(queue_->mutex);
    queue_->stopped = true;
    dropped.swap(queue_->work);
    queue_->changed.notify_all();
  }
}

}  // namespace tavrix::desktop
