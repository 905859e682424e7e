/*
 * Carries out one control write from request to stored value. logic_control applies the web gate,
 * loads the tag, computes the device value and then picks one route: REST, BACnet, Modbus or the
 * database alone. The order of those checks matters, since a tag can satisfy more than one. The
 * REST and BACnet routes store the value only after the device write succeeded, and the result is
 * the value written, not the one requested.
 */
#include "tags/control/logic_control.h"

#include <cmath>

#include <fmt/format.h>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/tag_cache.h"
#include "core/text.h"
#include "database/pool.h"
#include "database/swappable_pool.h"
#include "database/tag_values.h"
#include "devices/modbus/modbus_routes.h"
#include "http/status_reply.h"
#include "tags/control/control_target.h"
#include "tags/port_map.h"
#include "tags/tag_columns.h"

namespace tavrix::tags::control {
namespace {

// A BACnet object instance has 22 bits; a larger number would address another object.
constexpr std::int64_t kMaxObjectInstance = (1 << 22) - 1;

// The tag's columns as the write needs them. The defaults also replace NULL columns in load_tag:
// an address of "0" gives register 0, which under the default "tcp" type and a port key not
// starting with "bacnet" ends in the database-only route.
struct TagFields {
  std::string address = "0";
  std::optional<std::string> comm_port;  // as stored
  std::string type = "AO";
  std::optional<std::string> write_expr;
  std::optional<double> scale;
  std::optional<std::string> priority;
  std::string data_type;  // empty: Int16, as the polling plan reads it
};

using database::text_of;

// A failed query, a missing row and a row of unexpected width all give nullopt, so the caller
// reports each of them as a tag that was not found.
std::optional<TagFields> load_tag(const database::Pool& pool, const std::string& id) {
  // The statement and the column positions are worked out on the first call and reused. The
  // positions index the row directly, which is why its width is compared with tag_columns below.
  static const std::string sql = select_tag_columns_sql() + " WHERE id = ?";
  static const std::size_t address = tag_column_index("address"), comm_port = tag_column_index("comm_port"),
                           type = tag_column_index("type"), write_expr = tag_column_index("write_expr"),
                           scale = tag_column_index("scale"), priority = tag_column_index("priority"),
                           data_type = tag_column_index("data_type");
  auto rows = pool.query(sql, {id});
  if (!rows || rows->empty() || rows->front().size() != tag_columns().size()) return std::nullopt;
  const database::Row& row = rows->front();
  TagFields tag;
  tag.address = text_of(row[address]).value_or("0");
  tag.comm_port = text_of(row[comm_port]);
  tag.type = text_of(row[type]).value_or("AO");
  tag.write_expr = text_of(row[write_expr]);
  tag.scale = scale_of(row[scale]);
  tag.priority = text_of(row[priority]);
  tag.data_type = text_of(row[data_type]).value_or("");
  return tag;
}

// Reads the installation-wide communication type on every call, so a changed setting applies to
// the next write. A failed query, a missing row or a NULL value counts as "tcp".
std::string comm_type(const database::Pool& pool) {
  auto rows = pool.query("SELECT value FROM configs WHERE key = 'commType'");
  if (!rows || rows->empty() || rows->front().empty()) return "tcp";
  return text_of(rows->front().front()).value_or("tcp");
}

void api_line(const std::string& text) { core::console_line(std::string(http::kApiLogPrefix) + " " + text); }

// Prints the text behind its prefix and returns the same text without the prefix as the error, so
// the console and the client see the same reason.
Error failed(const std::string& line, std::string text) {
  api_line(line + text);
  return make_error(std::move(text));
}

// Turns the outcome of storing into logic_control's result: the written value, or the storage
// error even when the device has already taken the value.
Result<double> value_if_stored(const Status& status, double value) {
  if (!status) return make_error(status.error());
  return value;
}

}  // namespace

// Stores a single number on a pooled connection, with the cache handed to the store as its mirror.
// Failing to get a connection and failing to store end in the same logged error, so callers need
// to check only the returned status.
Status store_control_value(const database::Pool& pool, core::TagCache& cache, const std::string& id, double value) {
  auto conn = pool.acquire();
  Status stored = conn ? Status() : Status(make_error(conn.error()));
  if (conn) {
    database::StoreRules rules;
    rules.number_text = database::NumberText::kShortest;
    rules.on_failure = database::BatchFailure::kStoresNothing;
    rules.mirror = &cache;
    stored = database::store_tag_numbers(**conn, {{id, value}}, rules);
  }
  if (!stored) return failed("logic_control: storing failed: ", fmt::format(fmt::runtime(kStoreFailedText), stored.error()));
  return {};
}

Result<double> logic_control(const database::SwappableDbPool& shared, core::TagCache& cache,
                             const ControlRequest& request, const ControlOptions& options) {
  // The gate comes first, so a refused web request touches neither the database nor a device.
  if (http::web_write_refused(request.server_type, options.web_control_allowed, "logic_control"))
    return make_error(http::kWebControlRefusedText);

  auto guard = shared.read_pool();
  const database::Pool& pool = guard.pool();
  api_line(fmt::format("logic_control [{}] {} = {}", request.tag_group, request.id,
                       core::shortest_decimal(request.value)));

  const auto tag = load_tag(pool, request.id);
  if (!tag) {
    api_line(fmt::format("logic_control: Tag {} not found in DB", request.id));
    return make_error(kTagNotFoundText);
  }
  const std::string key = port_key(tag->comm_port);

  // From here on the converted value counts. A request of 25 on a tag with scale 0.5 and no
  // expression sends 50, and on the REST, BACnet and database-only routes 50 is also what is
  // stored and returned.
  const ControlValue control = control_value(request.value, tag->write_expr, tag->scale);
  if (control.scaled) {
    api_line(fmt::format("Scale inverse applied: {} / {} = {}", core::shortest_decimal(control.before_scale),
                         core::shortest_decimal(*tag->scale), core::shortest_decimal(control.value)));
  }
  // An expression such as x/0 gives no value any device or screen could hold.
  if (!std::isfinite(control.value)) return failed("logic_control: ", kNonFiniteValueText);
  const double value = control.value;

  // Parsed once for the routes below, which treat a missing number differently: REST and BACnet
  // refuse it, while the last check takes it as 0.
  const std::optional<std::int32_t> reg = control_register(tag->address);
  const std::string type_of_comm = comm_type(pool);

  // Tested before the port key, so with this setting even a tag whose port starts with "bacnet" is
  // written over REST.
  if (type_of_comm == "restapi") {
    if (!reg) return failed("logic_control: ", fmt::format(fmt::runtime(kNoRestRegisterText), tag->address));
    auto written = devices::rest::rest_control_write(pool, request.id, tag->type, *reg, value, options.rest);
    if (!written) return make_error(written.error());
    return value_if_stored(store_control_value(pool, cache, request.id, value), value);
  }

  // Either the tag's own port or the installation-wide type selects BACnet, so single BACnet tags
  // can live in an otherwise Modbus installation.
  if (key.starts_with("bacnet") || type_of_comm == "bacnet_ip" || type_of_comm == "bacnet_mstp") {
    // The range check also makes the cast to an unsigned number below exact: 4194303 is the last
    // instance accepted, 4194304 and -1 are refused.
    if (!reg || *reg < 0 || *reg > kMaxObjectInstance)
      return failed("logic_control BACnet Write Failed: ",
                    fmt::format(fmt::runtime(kNoObjectInstanceText), tag->address));
    devices::bacnet::BacnetWriteRequest write{tag->comm_port, tag->type, tag->priority,
                                              static_cast<std::uint32_t>(*reg), value};
    auto written = devices::bacnet::bacnet_write_property(pool, write, options.bacnet);
    if (!written) return make_error(written.error());
    return value_if_stored(store_control_value(pool, cache, request.id, value), value);
  }

  // The number only selects the Modbus route. modbus_target works the register out again from the
  // address as polling does, and can still refuse it.
  if (reg.value_or(0) >= 1) {
    auto target = modbus_target({request.id, tag->address, tag->type, tag->comm_port}, load_port_map(pool));
    if (!target) return failed("logic_control Modbus Write Failed: ", target.error());
    api_line(fmt::format("Sending Modbus Write: port={}, slave={}, fc={}, offset={}, value={}", target->endpoint,
                         target->slave_id, target->fc, target->offset, core::shortest_decimal(value)));
    // An empty data type is sent as Int16, so the written width agrees with how polling reads the
    // tag.
    const devices::modbus::WriteValue typed{value, tag->data_type.empty() ? "Int16" : tag->data_type, "ABCD",
                                            request.id};
    auto written = devices::modbus::native_modbus_write(target->endpoint, target->slave_id, target->fc,
                                                        target->offset, typed, options.modbus);
    if (!written) return failed("logic_control Modbus Write Failed: ", written.error());
    // This route does not call store_control_value itself; it returns the figure reported by the
    // Modbus write, which the caller then puts in the audit row.
    return *written;
  }

  // Reached when the register is missing, zero or negative and neither REST nor BACnet applied. No
  // device is contacted; the value goes to the database and its cache.
  api_line(fmt::format("logic_control: Non-Modbus address '{}', updating DB directly for tag {}", tag->address,
                       request.id));
  return value_if_stored(store_control_value(pool, cache, request.id, value), value);
}

}  // namespace tavrix::tags::control
