/*
 * Decides whether a control write may pass and logs each refusal.
 */
#include "http/web_control.h"

#include <fmt/format.h>

#include "core/logging.h"
#include "http/status_reply.h"

namespace tavrix::http {

bool web_write_refused(ServerType server, const WebControlAllowed& allowed, std::string_view caller) {
  // Loopback is tested first, so its writes never consult the callback; an empty callback is not
  // called.
  if (server == ServerType::kLoopback || (allowed && allowed())) return false;
  const char* which = server == ServerType::kMobile ? "Mobile" : "Web";
  core::console_line(
      fmt::format("{} {}: {} server write rejected (allow_control is false)", kApiLogPrefix, caller, which));
  return true;
}

}  // namespace tavrix::http
