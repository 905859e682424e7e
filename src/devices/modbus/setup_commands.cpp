/*
 * Registers the Modbus set-up commands and turns each call into either a POST to the loopback API
 * or direct work on a serial line. A forwarded call runs through forward, which yields a parsed
 * reply or an error text, then through result_of, which builds the answer, and copy_member, which
 * adds a payload member where the command has one. The config type, the port or the commType
 * decides whether a call takes the serial path instead. Connect and disconnect record their effect
 * in one ModbusState that the handlers share, and the status command answers from it.
 */
#include "devices/modbus/setup_commands.h"

#include "core/json/reader.h"

#include <fmt/format.h>

#include "core/result.h"
#include "devices/modbus/modbus_client.h"
#include "devices/modbus/native_engine.h"
#include "devices/modbus/probe_client.h"
#include "devices/modbus/serial_discovery.h"
#include "http/loopback_client.h"
#include "ipc/registry.h"

namespace tavrix::devices::modbus {
namespace {

using nlohmann::json;

// When failure is set, reply is a null JSON value, so callers test failure before they read the
// reply.
struct Forwarded {
  std::optional<std::string> failure;  // the client's text, or "Invalid response"
  json reply;                          // the parsed reply when there is no failure
};

// Each call builds its own client, so concurrent commands share no connection state here. A null
// body is posted as the JSON text "null", which is what disconnect and force_tags_update send.
// Transport errors and unparsable replies both come back as failure and do not surface as an error
// Result.
Forwarded forward(const SetupCommandOptions& options, const std::string& path, const json* body) {
  http::LoopbackClient client(options.base_url, options.connect_timeout, options.request_timeout);
  auto reply = client.post_json(path, body != nullptr ? body->dump() : std::string("null"));
  if (!reply) return {reply.error(), {}};
  auto parsed = core::json::parse_limited(reply->body);  // a peer's reply: depth-limited
  if (!parsed) return {std::string(kInvalidResponseText), {}};
  return {std::nullopt, std::move(*parsed)};
}

// "success" and "message" of a forwarded reply, as every forwarding command reports them.
json result_of(const Forwarded& f) {
  if (f.failure) return json{{"success", false}, {"message", *f.failure}};
  // Only a JSON boolean true counts as success. A reply of {"success": 1}, {"success": "true"} or
  // a bare array is reported as false, and the type check before get<bool>() keeps such a reply
  // from throwing.
  json out{{"success", f.reply.is_object() && f.reply.contains("success") && f.reply["success"].is_boolean() &&
                           f.reply["success"].get<bool>()}};
  // A message that is missing or not a string is left out of the answer, so callers can't rely on
  // the key being there.
  if (f.reply.is_object())
    if (auto it = f.reply.find("message"); it != f.reply.end() && it->is_string()) out["message"] = *it;
  return out;
}

// Leaves out untouched when the call failed, the reply is no object or the member is absent. The
// value is taken with whatever type it has, null included, and regardless of the reply's success
// flag.
void copy_member(const Forwarded& f, const char* from, json& out, const char* to) {
  if (f.failure || !f.reply.is_object()) return;
  if (auto it = f.reply.find(from); it != f.reply.end()) out[to] = *it;
}

json test_serial_open(const json& config, Connector& connector) {
  const std::string port = text_key(config, "port", "COM1");
  auto opened = connector.open_serial(port, serial_settings_of(config));
  // With no port in the config and an error text of E, the message ends in "(COM1): E".
  if (!opened) return json{{"success", false}, {"message", fmt::format(kSerialOpenFailedText, port, opened.error())}};
  return json{{"success", true}, {"message", fmt::format(kSerialOpenedText, port)}};
}

}  // namespace

void ModbusState::set_connected(bool connected) {
  std::lock_guard lock(connected_mutex_);
  connected_ = connected;
}
bool ModbusState::connected() const {
  std::lock_guard lock(connected_mutex_);
  return connected_;
}
void ModbusState::set_configs(std::vector<json> configs) {
  std::lock_guard lock(configs_mutex_);
  configs_ = std::move(configs);
}
// The copy is made while the lock is held, so the caller can use the list after a later
// set_configs has replaced it.
std::vector<json> ModbusState::configs() const {
  std::lock_guard lock(configs_mutex_);
  return configs_;
}

// The handlers outlive this call, so they hold options by value and the state through a
// shared_ptr. The engine is held by reference, which is why it has to live longer than the
// handlers.
void register_modbus_commands(ipc::Registry& registry, NativeModbusEngine& engine, SetupCommandOptions options) {
  auto shared_state = std::make_shared<ModbusState>();
  using ipc::ArgType;
  const auto any = [](const char* key) { return ipc::required(key, ArgType::kAny); };

  registry.add_async("modbus_rtu_test_connection", {any("config")},
                     [options, &engine](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       const json& config = args.value("config");
                       // Only the exact text "rtu" selects the local test. A missing type reads as
                       // "" and is forwarded along with the whole config.
                       if (text_key(config, "type", "") == "rtu")
                         return test_serial_open(config, *engine.write_options().connector);
                       return result_of(forward(options, "/api/modbus/test-connection", &config));
                     });

  registry.add_async("modbus_rtu_connect", {any("config")},
                     [options, state = shared_state](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       const json& config = args.value("config");
                       const Forwarded f = forward(options, "/api/modbus/connect", &config);
                       json out = result_of(f);
                       copy_member(f, "results", out, "results");
                       // result_of sets "success" as a boolean on both of its paths, so
                       // get<bool>() can't throw here. A refused or failed connect leaves the
                       // state of the last accepted one in place.
                       if (out["success"].get<bool>()) {
                         state->set_connected(true);
                         // An array is stored as one entry per element and anything else as a
                         // single entry: [a, b] gives two configs, {..} gives one.
                         state->set_configs(config.is_array() ? config.get<std::vector<json>>()
                                                             : std::vector<json>{config});
                       }
                       return out;
                     });

  registry.add_async("modbus_rtu_disconnect", {}, [options, state = shared_state](const ipc::Args&, const ipc::CallContext&) -> Result<json> {
    // The state is cleared before the request goes out, so modbus_rtu_status already reports
    // disconnected while the forward is still waiting, which can last until its time-outs.
    state->set_connected(false);
    state->set_configs({});
    (void)forward(options, "/api/modbus/disconnect", nullptr);  // its outcome does not matter
    return json{{"success", true}, {"message", "Disconnected"}};
  });

  // A serial port is read over the serial line itself (the TCP probe cannot reach it); "data"
  // then holds the values read. Anything else goes to the probe route.
  registry.add_async("modbus_rtu_read", {any("request")},
                     [options, &engine](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       const json& request = args.value("request");
                       const std::string port = text_key(request, "port", "");
                       if (is_serial_port(port)) {
                         SerialRead read;
                         read.port = std::string(port);
                         read.settings = serial_settings_of(request);
                         // The widths passed here, 8 and 16, match the fields of SerialRead, so
                         // the casts drop nothing.
                         read.slave = static_cast<std::uint8_t>(integer_or_text_key(request, "slaveId", 1, 8));
                         read.fc = static_cast<std::uint8_t>(integer_or_text_key(request, "fc", 3, 8));
                         read.offset = static_cast<std::uint16_t>(integer_or_text_key(request, "startAddress", 0, 16));
                         // A request without a count reads one item, not the 20 that SerialRead
                         // starts with.
                         read.length = static_cast<std::uint16_t>(integer_or_text_key(request, "count", 1, 16));
                         auto values = read_serial_pausing_engine(read, engine, options.serial);
                         // The error is already the complete message for the user, so it is passed
                         // on without a prefix.
                         if (!values) return json{{"success", false}, {"message", values.error()}};
                         return json{{"success", true}, {"data", *values}};
                       }
                       const Forwarded f = forward(options, "/api/modbus/read", &request);
                       json out = result_of(f);
                       copy_member(f, "data", out, "data");
                       return out;
                     });

  registry.add_async("modbus_rtu_write", {any("request")},
                     [options](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       return result_of(forward(options, "/api/modbus/write", &args.value("request")));
                     });

  registry.add_async("force_tags_update", {}, [options](const ipc::Args&, const ipc::CallContext&) -> Result<json> {
    const Forwarded f = forward(options, "/api/modbus/force-poll", nullptr);
    // Success is assumed until the reply says otherwise. A failed request therefore answers
    // {"success": true} without "results", while a reply of {"success": false} turns the flag to
    // false and is also returned whole under "results".
    json out{{"success", true}};
    if (!f.failure) {
      if (f.reply.is_object() && f.reply.contains("success") && f.reply["success"].is_boolean())
        out["success"] = f.reply["success"];
      out["results"] = f.reply;
    }
    return out;
  });

  // Answers from memory without any request. The two getters lock one after the other, never
  // nested, in keeping with the lock rule of ModbusState.
  registry.add_sync("modbus_rtu_status", {}, [state = shared_state](const ipc::Args&, const ipc::CallContext&) -> Result<json> {
    const bool connected = state->connected();
    return json{{"configs", state->configs()}, {"connected", connected}};
  });

  registry.add_async("modbus_rtu_discover_tags", {any("params")},
                     [options, &engine](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       const json& params = args.value("params");
                       if (text_key(params, "commType", "tcp") == "rtu")
                         return discover_serial_tags(params, engine, options.serial);
                       const Forwarded f = forward(options, "/api/modbus/discover-tags", &params);
                       json out = result_of(f);
                       // The route's "tags" are renamed to "data", the key under which the serial
                       // discovery returns its points, so the caller reads both kinds of answer
                       // alike.
                       copy_member(f, "tags", out, "data");
                       return out;
                     });
}

}  // namespace tavrix::devices::modbus
