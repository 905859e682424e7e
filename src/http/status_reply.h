// StatusReply: {"status": "success"|"error", optional "message", route fields}; always HTTP 200.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "http/request.h"

namespace tavrix::http {

// The one bracketed prefix of the console lines of the API handlers and the control path.
inline constexpr const char* kApiLogPrefix = "[API]";

// extra: route fields merged beside "status" and "message" (an object, or null for none).
Response status_success(const nlohmann::json& extra = nullptr);
Response status_success_message(const std::string& message, const nlohmann::json& extra = nullptr);
Response status_error(const std::string& message, const nlohmann::json& extra = nullptr);

}  // namespace tavrix::http
