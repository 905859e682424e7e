/*
 * Builds the JSON body shared by the success and error replies of the routes.
 */
#include "http/status_reply.h"

#include "http/status_codes.h"

namespace tavrix::http {

namespace {

Response reply(const char* status, const std::string* message, const nlohmann::json& extra) {
  nlohmann::json body = nlohmann::json::object();
  // The extra fields go in first, so "status" and a given "message" overwrite entries of the same
  // name. Anything but an object adds no fields.
  if (extra.is_object()) body = extra;
  body["status"] = status;
  if (message) body["message"] = *message;
  return Response::json(body, kStatusOk);
}

}  // namespace

Response status_success(const nlohmann::json& extra) { return reply("success", nullptr, extra); }

Response status_success_message(const std::string& message, const nlohmann::json& extra) {
  return reply("success", &message, extra);
}

Response status_error(const std::string& message, const nlohmann::json& extra) {
  return reply("error", &message, extra);
}

}  // namespace tavrix::http
