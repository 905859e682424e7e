/*
 * Registers the Modbus set-up endpoints on the router, several of them under a general path and a
 * Modbus path that share one handler. A request with a body is decoded to JSON by a common
 * wrapper, passed to a handler that returns JSON, and wrapped again as the response. Writes take
 * the longest path: permission, port, addressing fields and value are settled in that order before
 * the device write is tried.
 */
#include "devices/modbus/modbus_routes.h"

#include <fmt/format.h>

#include "core/logging.h"
#include "http/body.h"
#include "devices/modbus/write_entry.h"
#include "devices/rest/tag_discovery.h"
#include "http/router.h"
#include "http/status_reply.h"

namespace tavrix::devices::modbus {
namespace {

using nlohmann::json;

// Each check returns early with a modbus_error reply, so native_modbus_write runs only after the
// permission, the port and the value have been accepted.
json modbus_write(const json& body, const http::Request& request, const WriteOptions& writes,
                  const http::WebControlAllowed& web_control_allowed) {
  if (http::web_write_refused(request.server_type, web_control_allowed, "modbus_write"))
    return modbus_error(http::kWebControlRefusedText);
  // Without a port the defaults would switch coil 0 of 127.0.0.1:502 off.
  if (!body.is_object() || !body.contains("port") || !body.at("port").is_string())
    return modbus_error(kWriteWithoutPortText);
  const std::string port = text_key(body, "port", "127.0.0.1:502");
  // Absent fields take the defaults: a body naming just a port and a value goes to slave 1,
  // function code 5, address 0. The last argument equals the bit width of the type cast to.
  const auto slave = static_cast<std::uint8_t>(integer_key(body, "slaveId", 1, 8));
  const auto fc = static_cast<std::uint8_t>(integer_key(body, "fc", 5, 8));
  const auto address = static_cast<std::uint16_t>(integer_key(body, "address", 0, 16));
  // An absent key yields JSON null. value() throws on a non-object, so this relies on the
  // is_object() check above.
  const auto member = [&body](const char* key) { return body.value(key, json()); };
  auto value = requested_write_value(member("value"), member("dataType"), member("byteOrder"), member("tag"), address);
  if (!value) return modbus_error(value.error());
  auto written = native_modbus_write(port, slave, fc, address, *value, writes);
  if (!written) return modbus_error(written.error());
  return modbus_success({{"message", "Modbus write successful"}, {"written", *written}});
}

}  // namespace

void register_modbus_routes(http::Router& router, WriteOptions writes, http::WebControlAllowed web_control_allowed,
                            ModbusRouteOptions options) {
  // Routes that read a body take it through the JSON body reader; a refused body never runs them.
  auto with_body = [](auto handler) {
    // The handler is captured by value because the route is called after with_body has returned.
    return [handler](http::Request& request) -> http::Response {
      auto body = http::decode_body<json>(request.header("content-type"), request.body);
      if (!body) return http::refusal(body);
      return http::Response::json(handler(*body.value, request));
    };
  };
  auto test = with_body([options](const json& body, const http::Request&) {
    return test_connection(body, options.test_connect_deadline);
  });
  router.post("/api/test-connection", test);
  router.post("/api/modbus/test-connection", test);

  // Acknowledges and logs the type; no device is opened here.
  auto connect = with_body([](const json& body, const http::Request&) {
    core::console_line(fmt::format("{} connect_native type={}", http::kApiLogPrefix, text_key(body, "type", "modbus")));
    return modbus_success({{"message", "Connected"}});
  });
  router.post("/api/connect", connect);
  router.post("/api/modbus/connect", connect);

  // Only this path looks at commType: "restapi" selects the REST source, while a missing or
  // different value goes to the native probe.
  router.post("/api/discover-tags", with_body([options](const json& body, const http::Request&) {
                if (text_key(body, "commType", "tcp") == "restapi") return rest::discover_tags_restapi(body);
                return discover_tags_native(body, options.deadlines);
              }));
  auto read = with_body([options](const json& body, const http::Request&) {
    return discover_tags_native(body, options.deadlines);
  });
  router.post("/api/modbus/read", read);
  router.post("/api/modbus/discover-tags", read);

  router.post("/api/modbus/write",
              with_body([writes, web_control_allowed](const json& body, const http::Request& request) {
                return modbus_write(body, request, writes, web_control_allowed);
              }));
  // Takes the request directly, without with_body, so the body is never decoded and cannot cause a
  // refusal.
  router.post("/api/modbus/disconnect",
              [](http::Request&) { return http::Response::json(modbus_success({{"message", "Disconnected"}})); });
  router.post("/api/modbus/force-poll",
              [](http::Request&) { return http::Response::json(modbus_success({{"message", "Poll forced"}})); });
}

}  // namespace tavrix::devices::modbus
