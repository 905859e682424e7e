// The IPC command registry: commands are registered by the subsystems that own them; the
// registry matches names exactly, decodes arguments before any body runs and answers every call
// exactly once. A synchronous command runs one at a time on the thread that delivers it and has
// replied when invoke returns; an asynchronous one runs concurrently with every other, so a
// command that waits (a serial write) never holds back the next. Usable from C++ and tests
// without any window.
#pragma once
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "ipc/args.h"

namespace tavrix::ipc {

class Executor;

enum class Kind { kSync, kAsync };

// What the shell injects besides the JSON arguments.
struct CallContext {
  std::string window_label;  // empty when the caller is not a window (C++, tests)
};

struct Call {
  std::string name;
  nlohmann::json args = nlohmann::json::object();
  CallContext context;
};

// Resolves with a JSON value or rejects with an error text; called exactly once per call.
using Reply = std::function<void(Result<nlohmann::json>)>;
using Body = std::function<Result<nlohmann::json>(const Args&, const CallContext&)>;

std::string not_found_text(std::string_view name);

class Registry {
 public:
  // Asynchronous commands running at once before further ones queue: far above what the
  // windows ever have pending, so only a runaway caller ever queues.
  static constexpr std::size_t kDefaultMaxAsyncThreads = 64;

  explicit Registry(std::size_t max_async_threads = kDefaultMaxAsyncThreads);
  ~Registry();  // lets queued calls finish, then stops its threads
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Registering a name twice is a programming error (throws std::logic_error).
  void add(std::string name, Kind kind, std::vector<ArgSpec> args, Body body);
  void add_sync(std::string name, std::vector<ArgSpec> args, Body body) {
    add(std::move(name), Kind::kSync, std::move(args), std::move(body));
  }
  void add_async(std::string name, std::vector<ArgSpec> args, Body body) {
    add(std::move(name), Kind::kAsync, std::move(args), std::move(body));
  }

  bool contains(std::string_view name) const;
  std::size_t size() const { return commands_.size(); }

  // false when the name is not a command (the reply is then not called; the caller answers the
  // not-found rejection). Otherwise true: a synchronous command has run and replied by then, an
  // asynchronous one is started and replies later.
  bool invoke(Call call, Reply reply);

  // For C++ callers and tests: the reply as a future; an unknown name rejects with
  // not_found_text().
  std::future<Result<nlohmann::json>> call(std::string name, nlohmann::json args = nlohmann::json::object(),
                                           CallContext context = {});

 private:
  struct Command {
    Kind kind;
    std::vector<ArgSpec> args;
    Body body;
  };
  std::unordered_map<std::string, std::shared_ptr<const Command>> commands_;
  // One synchronous command at a time; recursive so that a body may call another one.
  std::recursive_mutex sync_mutex_;
  std::unique_ptr<Executor> workers_;
};

}  // namespace tavrix::ipc
