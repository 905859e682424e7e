/*
 * Follows one event stream per cycle and stores what it delivers. A cycle reads the settings from
 * the current project's database, sets up libcurl and then blocks in perform() while the callbacks
 * run. Body bytes pass through the line splitter to Transfer::message, which extracts the values
 * and hands them to the store step under a short read guard. The callbacks leave their findings in
 * the Transfer flags, and the cycle reads these afterwards to choose its console line. It then
 * waits, and the loop thread starts the next cycle.
 */
#include "devices/rest/restapi_sse_engine.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include "core/logging.h"
#include "core/tag_cache.h"
#include "database/swappable_pool.h"
#include "devices/log_target.h"
#include "devices/rest/sse_lines.h"
#include "devices/rest/sse_values.h"
#include "http/outbound_client.h"

namespace tavrix::devices::rest {
namespace {

using std::chrono::milliseconds;

void say(const std::string& text) { core::console_line(fmt::format("{} {}", kSsePrefix, text)); }

// The first column of the one row of `sql`, when it is text.
std::optional<std::string> config_text(const database::Pool& pool, const char* sql) {
  auto rows = pool.query(sql);
  if (!rows) {
    // A failed query looks like a missing setting to the caller, so the cycle waits and asks again
    // later.
    core::logger(kDevicesLogTarget)->debug("{} {} failed: {}", kSsePrefix, sql, rows.error());
    return std::nullopt;
  }
  if (rows->empty() || rows->front().empty()) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&rows->front().front())) return *text;
  return std::nullopt;
}

// The configured source, or nullopt when the project does not follow one now.
std::optional<SseSettings> selected_source(const database::SwappableDbPool& shared) {
  // One guard covers both reads, so the type and the settings come from the same project. It is
  // released on return, before any connection is opened.
  auto guard = shared.read_pool();
  if (!guard->valid()) return std::nullopt;
  const auto comm_type = config_text(guard.pool(), kCommTypeSql);
  if (!comm_type || *comm_type != kRestCommType) return std::nullopt;
  const auto stored = config_text(guard.pool(), kRestConfigSql);
  if (!stored) return std::nullopt;
  SseSettings settings = decode_sse_settings(*stored);
  // Unreadable settings end here too, because decoding them yields defaults with an empty
  // endpoint.
  if (settings.endpoint_url.empty()) return std::nullopt;
  return settings;
}

// What the callbacks of one transfer share.
struct Transfer {
  // The pointers below are borrowed: the Transfer lives on the stack of run_sse_cycle and must
  // outlast perform().
  std::stop_token stop;
  const SseEngineDeps* deps = nullptr;
  CURL* curl = nullptr;
  SseLineSplitter splitter;
  bool connected = false;
  bool error_status = false;
  std::optional<std::string> stream_error;  // our own reason to drop the stream

  explicit Transfer(std::size_t max_line_bytes) : splitter(max_line_bytes) {}

  void message(const std::string& payload) {
    // The explicit view picks the overload that parses text; a std::string could also convert to a
    // JSON string value, which would make the call ambiguous.
    auto values = extract_sse_values(std::string_view(payload));
    if (!values) {
      // One unreadable message is reported and skipped; the stream goes on.
      say(fmt::format("JSON parse failed: {} for data: {}", values.error(), payload));
      return;
    }
    if (values->empty()) return;
    // The guard is held for this message's statements only, never while the stream waits.
    auto guard = deps->pool->read_pool();
    if (!guard->valid()) return;
    store_sse_message(guard.pool(), *deps->tag_cache, *values);
  }
};

// libcurl calls this once per header line and takes any return value other than the byte count as
// an order to abort.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  const std::string_view line(data, n);
  if (line != "\r\n" && line != "\n") return n;
  // The end of one header block: its status decides.
  long status = 0;
  curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 100 && status < 200) return n;  // an interim answer; the real one follows
  if (status >= 200 && status <= 299) {
    // The flag keeps the line from being printed twice when another header block or trailers end
    // in a blank line.
    if (!t->connected) say("Connected successfully. Streaming data...");
    t->connected = true;
    return n;
  }
  // Redirects land here as well: a 302 prints "302 Found" and ends the transfer.
  say(fmt::format("Server returned error status: {}", status_text(status)));
  t->error_status = true;
  return 0;  // the answer is dropped
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Returning 0 for a chunk that holds bytes makes libcurl end the transfer.
  if (t->stop.stop_requested()) return 0;
  // A chunk may hold several lines or a piece of one. Each payload is stored before this call
  // returns, so a slow database also slows the reading.
  auto fed = t->splitter.feed(std::string_view(data, n), [t](const std::string& payload) { t->message(payload); });
  if (!fed) {
    // libcurl would report just a write error for this abort, so the real reason is kept for the
    // cycle's console line.
    t->stream_error = fed.error();
    return 0;
  }
  return n;
}

// libcurl also calls this while no data arrives, so a stop request gets through on a silent
// stream. A non-zero result aborts the transfer.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
}

}  // namespace

void run_sse_cycle(std::stop_token stop, const SseEngineDeps& deps, const SseEngineOptions& options,
                   http::OutboundClient& client) {
  // The first test is needed because calling an empty std::function throws.
  if (deps.is_standby && deps.is_standby()) {
    core::interruptible_sleep(stop, options.standby_wait);
    return;
  }
  // Settings are read anew in each cycle, so a change takes effect at the next connect.
  const std::optional<SseSettings> settings = selected_source(*deps.pool);
  if (!settings) {
    core::interruptible_sleep(stop, options.unselected_wait);
    return;
  }
  const milliseconds interval = options.interval_override.value_or(settings->interval);
  const std::string url = stream_url(*settings);
  say(fmt::format("Connecting to stream: {}...", redact_url(url)));

  if (!client.valid()) {
    say(fmt::format("Connection failed ({}): {}", redact_url(url), "HTTP client could not be created"));
    core::interruptible_sleep(stop, interval);
    return;
  }
  // No total bound: the stream lasts; it is given up when it stays idle (below).
  client.prepare(url);
  CURL* curl = client.handle();
  // The client outlives this object, so the callback pointers below must be set again in each
  // cycle; otherwise they would point to the Transfer of an earlier one.
  Transfer transfer(options.max_line_bytes);
  transfer.stop = stop;
  transfer.deps = &deps;
  transfer.curl = curl;
  client.add_header("Accept: text/event-stream");
  // The token is the whole header value and no scheme is added: "Bearer abc" must be stored with
  // its "Bearer".
  if (!settings->token.empty()) client.add_header("Authorization: " + settings->token);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Without this libcurl does not call the progress function, and a stop would have to wait for
  // data.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  // Together these two end a transfer that stays below 1 byte per second for idle_timeout, 120
  // seconds by default. The cast matters because curl_easy_setopt is variadic and reads a long.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.idle_timeout.count()));
  const auto performed = client.perform();
  // A stop makes perform() fail too; leaving here keeps that from being printed as a connection
  // error.
  if (stop.stop_requested()) return;

  if (transfer.error_status) {
    // the status line was written by the header callback
  } else if (!transfer.connected) {
    say(fmt::format("Connection failed ({}): {}", redact_url(url), client.error_text()));
  } else {
    // The splitter's own reason goes before libcurl's general one. A stream the server closes
    // normally prints just the next line.
    if (!performed) say(fmt::format("Stream read error: {}", transfer.stream_error.value_or(performed.error())));
    say(fmt::format("Stream disconnected. Reconnecting in {}s...", settings->interval.count() / 1000));
  }
  core::interruptible_sleep(stop, interval);
}

RestApiSseEngine::RestApiSseEngine(SseEngineDeps deps, SseEngineOptions options)
    : deps_(std::move(deps)), options_(std::move(options)), client_(std::make_unique<http::OutboundClient>()) {
  say("Starting...");
  // The loop is created last because its thread uses deps_, options_ and client_ through this.
  loop_ = std::make_unique<core::EngineLoop>(
      core::EngineLoop::Options{kSsePrefix, milliseconds(0), options_.start_delay},
      [this](std::stop_token stop) { run_sse_cycle(stop, deps_, options_, *client_); });
}

// The loop goes first, so its thread has ended before the client and the dependencies it uses are
// destroyed.
RestApiSseEngine::~RestApiSseEngine() { loop_.reset(); }

std::unique_ptr<RestApiSseEngine> run_restapi_sse_engine(const database::SwappableDbPool& pool,
                                                         core::TagCache& tag_cache, StandbyCheck is_standby,
                                                         SseEngineOptions options) {
  // The engine keeps the addresses of the pool and the cache, so both must outlive the returned
  // object.
  return std::make_unique<RestApiSseEngine>(SseEngineDeps{&pool, &tag_cache, std::move(is_standby)},
                                            std::move(options));
}

}  // namespace tavrix::devices::rest
