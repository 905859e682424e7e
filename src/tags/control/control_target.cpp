/*
 * Works out what value a control write sends and where it lands. control_value turns the requested
 * figure into the device's figure, and control_register reads a plain number from the address.
 * modbus_target takes its register from the polling plan and its device from the port map, and
 * refuses when either gives no writable place.
 */
#include "tags/control/control_target.h"

#include <fmt/format.h>

#include "core/expr/tag_expr.h"
#include "core/number_text.h"
#include "core/text.h"
#include "devices/modbus/write_entry.h"
#include "tags/rtu_blocks.h"

namespace tavrix::tags::control {

ControlValue control_value(double requested, const std::optional<std::string>& write_expr,
                           std::optional<double> scale) {
  ControlValue out{requested, false};
  const std::string result = core::expr::apply_read_expr(core::shortest_decimal(requested), write_expr);
  // A result that does not read as a number leaves the requested value in place.
  if (auto number = core::parse_f64(result)) out.value = *number;
  const bool has_expr = write_expr && !write_expr->empty();
  // A non-empty expression rules the scale out, so the two are not combined. With no expression, a
  // request of 25 and a scale of 0.5 give value 50 and before_scale 25.
  if (!has_expr && scale && *scale > 0 && *scale != 1) {
    out.before_scale = out.value;
    out.value /= *scale;
    out.scaled = true;
  }
  return out;
}

std::optional<double> scale_of(const database::Value& column) {
  if (const auto* d = std::get_if<double>(&column)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&column)) return static_cast<double>(*i);
  if (const auto* s = std::get_if<std::string>(&column)) return core::parse_f64(core::trim(*s));
  return std::nullopt;
}

std::optional<std::int32_t> control_register(std::string_view address) {
  std::string text(address);
  // Must come before the colon search: "AV:5:virtual" becomes "AV:5" and reads as 5, while
  // otherwise the text after the last colon would be "virtual".
  for (std::size_t p; (p = text.find(":virtual")) != std::string::npos;) text.erase(p, 8);
  // Once a colon is found there is no fallback; a tail that is not a number gives nullopt even if
  // the address also has an underscore.
  if (const auto colon = text.rfind(':'); colon != std::string::npos) return core::parse_i32(text.substr(colon + 1));
  if (auto whole = core::parse_i32(text)) return whole;
  const auto underscore = text.rfind('_');
  if (underscore == std::string::npos) return std::nullopt;
  return core::parse_i32(text.substr(underscore + 1));
}

// Only an absent port becomes "default"; a blank one gives an empty key.
std::string port_key(const std::optional<std::string>& comm_port) {
  if (!comm_port) return "default";
  return std::string(core::trim(*comm_port));
}

Result<ModbusTarget> modbus_target(const ModbusTag& tag, const PortMap& ports) {
  const auto r = register_number(tag.address);
  const auto place = r ? plan_place(*r, tag.type) : std::nullopt;
  if (!place) return make_error(fmt::format(fmt::runtime(kNoPolledRegisterText), tag.address));

  ModbusTarget target;
  target.offset = place->offset;
  // The plan holds the function code that reads the tag, and this maps it to the single write for
  // the same table: 3 to 6 for holding registers, 1 to 5 for coils.
  switch (place->fc) {
    case 3: target.fc = 6; break;
    case 1: target.fc = 5; break;
    case 2: return make_error(kDiscreteInputText);
    default: return make_error(devices::modbus::kUnsupportedWriteFcText);  // input registers
  }

  // The plan's port choice: comm_port, else a serial port named inside the tag id.
  std::optional<std::string> label;
  if (tag.comm_port && !core::trim(*tag.comm_port).empty()) {
    label = std::string(core::trim(*tag.comm_port));
  } else {
    label = comm_port_of_address(tag.id);
  }
  const PortTarget& port = ports.resolve(label);
  if (port.endpoint.empty()) return make_error(kNoModbusPortText);
  // In serial Modbus, a write to address 0 goes to the whole line and no device answers it.
  if (port.slave_id == 0) return make_error(kBroadcastSlaveText);
  target.endpoint = port.endpoint;
  target.slave_id = port.slave_id;
  return target;
}

}  // namespace tavrix::tags::control
