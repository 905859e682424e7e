#include "http/web_control.h"

#include <fmt/format.h>

#include "core/logging.h"
#include "http/status_reply.h"

namespace tavrix::http {

bool web_write_refused(ServerType server, const WebControlAllowed& allowed, std::string_view caller) {
  if (server != ServerType::kWeb || (allowed && allowed())) return false;
  core::console_line(fmt::format("{} {}: Web server write rejected (allow_control is false)", kApiLogPrefix, caller));
  return true;
}

}  // namespace tavrix::http
