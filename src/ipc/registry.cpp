/*
 * Turns a named call into one self-contained task: decode the arguments, run the body, hand the
 * outcome to a OnceReply. The command's kind only decides where that task runs, on the calling
 * thread under sync_mutex_ or on the Executor's threads. The future-based entry point is a thin
 * layer over the same path. commands_ has no lock of its own, so registration must be complete
 * before calls arrive from several threads.
 */
#include "ipc/registry.h"

#include <atomic>
#include <stdexcept>

#include "core/logging.h"
#include "ipc/executor.h"
#include "ipc/log_target.h"

namespace tavrix::ipc {

namespace {

// Guards the one-reply rule: a second answer is a bug, logged and dropped.
class OnceReply {
 public:
  OnceReply(std::string name, Reply reply) : name_(std::move(name)), reply_(std::move(reply)) {}
  void operator()(Result<nlohmann::json> result) {
    // exchange reads and sets the flag in one step, so of two threads answering together exactly
    // one sees false and reaches reply_.
    if (done_.exchange(true)) {
      core::logger(kIpcLogTarget)->error("command `{}` answered twice; the second answer is dropped", name_);
      return;
    }
    reply_(std::move(result));
  }

 private:
  std::string name_;
  Reply reply_;
  std::atomic<bool> done_{false};
};

}  // namespace

std::string not_found_text(std::string_view name) { return "command " + std::string(name) + " not found"; }

Registry::Registry(std::size_t max_async_threads) : workers_(std::make_unique<Executor>(max_async_threads)) {}

Registry::~Registry() { workers_.reset(); }

void Registry::add(std::string name, Kind kind, std::vector<ArgSpec> args, Body body) {
  auto command = std::make_shared<const Command>(Command{kind, std::move(args), std::move(body)});
  if (!commands_.emplace(name, std::move(command)).second) {
    throw std::logic_error("IPC command registered twice: " + name);
  }
}

bool Registry::contains(std::string_view name) const { return commands_.count(std::string(name)) > 0; }

bool Registry::invoke(Call call, Reply reply) {
  auto found = commands_.find(call.name);
  if (found == commands_.end()) return false;
  auto command = found->second;
  // Shared because std::function needs a copyable callable, and the atomic flag makes OnceReply
  // itself uncopyable.
  auto once = std::make_shared<OnceReply>(call.name, std::move(reply));
  auto task = [command, once, call = std::move(call)] {
    Result<Args> args = decode_args(call.name, command->args, call.args);
    if (!args) {
      (*once)(make_error(args.error()));
      return;
    }
    // If reply_ itself throws, done_ is already set, so the error answer sent from the handlers
    // below is dropped rather than delivered second.
    try {
      (*once)(command->body(args.value(), call.context));
    } catch (const std::exception& e) {
      core::logger(kIpcLogTarget)->error("command `{}` failed: {}", call.name, e.what());
      (*once)(make_error(std::string(e.what())));
    } catch (...) {
      core::logger(kIpcLogTarget)->error("command `{}` failed with an unknown exception", call.name);
      (*once)(make_error("command " + call.name + " failed"));
    }
  };
  if (command->kind == Kind::kSync) {
    std::lock_guard lock(sync_mutex_);
    task();
  } else {
    workers_->post(std::move(task));
  }
  return true;
}

std::future<Result<nlohmann::json>> Registry::call(std::string name, nlohmann::json args, CallContext context) {
  auto promise = std::make_shared<std::promise<Result<nlohmann::json>>>();
  auto future = promise->get_future();
  Call c{name, std::move(args), std::move(context)};
  const bool known = invoke(std::move(c), [promise](Result<nlohmann::json> result) { promise->set_value(std::move(result)); });
  // invoke does not touch the reply for an unknown name, so the promise is still unset; a second
  // set_value would throw.
  if (!known) promise->set_value(make_error(not_found_text(name)));
  return future;
}

}  // namespace tavrix::ipc
