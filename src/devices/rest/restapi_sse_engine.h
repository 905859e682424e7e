// The REST/SSE source engine: while the project's "commType" is "restapi", follows the
// configured server-sent-event stream and writes every matched value to the `tags` table and
// TagCache, reconnecting after the configured interval. It works on the current project's pool
// (a read guard per configuration read and per message, never across the stream), so after a
// project switch values land in the new project.
//
// Threads: the engine owns one EngineLoop thread; each pass is one cycle (check, connect,
// stream, wait). Destroying the engine stops the thread, aborting an open stream within about a
// second, and joins it.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

#include "core/engine_loop.h"
#include "devices/rest/rest_text.h"
#include "devices/rest/sse_settings.h"
#include "devices/rest/sse_store.h"

namespace tavrix::core { class TagCache; }
namespace tavrix::http { class OutboundClient; }
namespace tavrix::database { class SwappableDbPool; }

namespace tavrix::devices::rest {

inline constexpr const char* kCommTypeSql = "SELECT value FROM configs WHERE key = 'commType'";
inline constexpr const char* kRestConfigSql = "SELECT value FROM configs WHERE key = 'restapiConfig'";
inline constexpr const char* kRestCommType = "restapi";

// True while this node stands by for an active peer (redundancy enabled, role "STANDBY").
using StandbyCheck = std::function<bool()>;

struct SseEngineOptions {
  std::chrono::milliseconds start_delay{5000};
  std::chrono::milliseconds standby_wait{1000};
  std::chrono::milliseconds unselected_wait{5000};  // not "restapi", no settings, no endpoint
  // A stream that sends nothing at all for this long is dropped and reconnected, so a silent
  // server cannot hold the engine (and a changed commType) for ever.
  std::chrono::seconds idle_timeout{120};
  std::size_t max_line_bytes = kMaxPeerReplyBytes;
  // Tests shorten the reconnect wait (the console line still names the configured interval).
  std::optional<std::chrono::milliseconds> interval_override;
};

struct SseEngineDeps {
  const database::SwappableDbPool* pool = nullptr;
  core::TagCache* tag_cache = nullptr;
  StandbyCheck is_standby;  // empty: never standing by
};


// One cycle: the checks, one connection and its stream, then the cycle's wait. Returns early
// when `stop` is requested.
void run_sse_cycle(std::stop_token stop, const SseEngineDeps& deps, const SseEngineOptions& options,
                   http::OutboundClient& client);

class RestApiSseEngine {
 public:
  RestApiSseEngine(SseEngineDeps deps, SseEngineOptions options = {});
  ~RestApiSseEngine();
  RestApiSseEngine(const RestApiSseEngine&) = delete;
  RestApiSseEngine& operator=(const RestApiSseEngine&) = delete;

 private:
  SseEngineDeps deps_;
  SseEngineOptions options_;
  std::unique_ptr<http::OutboundClient> client_;
  std::unique_ptr<core::EngineLoop> loop_;
};

// run_restapi_sse_engine: prints the start line and starts the engine; it runs until the
// returned object is destroyed.
std::unique_ptr<RestApiSseEngine> run_restapi_sse_engine(const database::SwappableDbPool& pool,
                                                         core::TagCache& tag_cache, StandbyCheck is_standby = {},
                                                         SseEngineOptions options = {});

}  // namespace tavrix::devices::rest
