// Outbound HTTP over libcurl: one easy handle per caller (the loopback client, the REST source,
// the updater, the redundancy heartbeat), with the rules they all keep in one place: libcurl's
// process-wide initialisation done once, no signals, bounded times, TLS peers always verified,
// only the schemes asked for, and no redirect followed unless asked.
//
// A client is used by one thread at a time; a caller keeps one for a series of requests so the
// connection can be reused.
#pragma once
#include <chrono>
#include <string>
#include <string_view>

#include "core/result.h"

typedef void CURL;
struct curl_slist;

namespace tavrix::http {

struct OutboundOptions {
  std::chrono::milliseconds connect_timeout{0};  // 0: libcurl's own bound
  std::chrono::milliseconds total_timeout{0};    // 0: none (a stream bounds itself by idle time)
  const char* protocols = "http,https";          // the schemes the address (and a redirect) may name
  long max_redirects = 0;                        // 0: a redirect answer is returned, not followed
  bool direct = false;                           // true: never through a proxy from the environment
  const char* ca_file = nullptr;                 // trust only this certificate file (tests)
};

class OutboundClient {
 public:
  OutboundClient();
  ~OutboundClient();
  OutboundClient(const OutboundClient&) = delete;
  OutboundClient& operator=(const OutboundClient&) = delete;

  bool valid() const { return curl_ != nullptr; }
  // For the settings a caller adds after prepare (its own write or header callback).
  CURL* handle() const { return curl_; }

  // Back to libcurl's defaults, then `url`, `options` and the shared rules. Drops the headers
  // and body of the previous request.
  void prepare(const std::string& url, const OutboundOptions& options = {});
  void add_header(const std::string& line);
  // POSTs `body`, which must outlive perform.
  void set_post_body(std::string_view body);
  // The answer's body is appended to `out` (which must outlive perform), or dropped.
  void collect_body(std::string& out);
  void discard_body();

  // The answer's status, or why there was none: the error buffer's text without its line ends
  // when libcurl wrote one, else libcurl's text for the code.
  Result<long> perform();
  // The status of the last answer (0 before one), also after a failed perform.
  long status() const;
  // The last perform's reason text as perform gives it ("No error" after a success).
  std::string error_text() const;

 private:
  CURL* curl_ = nullptr;
  curl_slist* headers_ = nullptr;
  int last_code_ = 0;
  char error_[256] = {};  // CURL_ERROR_SIZE
};

}  // namespace tavrix::http
