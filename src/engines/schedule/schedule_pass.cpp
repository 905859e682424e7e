/*
 * Carries out a schedule pass in three stages: read the rows, work out which targets TagCache does
 * not hold, then write those one by one. Each write looks its tag up and takes one of three ways:
 * an unknown tag is only cached, a virtual tag is cached, announced as an event and posted to the
 * ingest route, and a device tag goes out over Modbus. Results of virtual and device writes end in
 * WriteReports, the only memory carried from pass to pass, which keeps repeated failures off the
 * console.
 */
#include "engines/schedule/schedule_pass.h"

#include <fmt/format.h>

#include <cmath>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/json/record.h"
#include "core/json/writer.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "database/swappable_pool.h"
#include "engines/log_target.h"
#include "engines/schedule/schedule_texts.h"
#include "http/loopback_client.h"
#include "tags/control/control_target.h"
#include "tags/port_map.h"

namespace tavrix::engines::schedule {
namespace {

using database::text_of;

// A number is true unless it is zero. Anything else gives nullopt rather than false, which lets
// read_schedule_rows drop the row as unreadable.
std::optional<bool> bool_of(const database::Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
  if (const auto* d = std::get_if<double>(&v)) return *d != 0.0;
  return std::nullopt;
}

// [{"key","type","value"}] for the event, {"tags":[...]} for the ingest route.
std::string tag_update(const std::string& id, const std::string& type, const std::string& value, bool batch) {
  core::json::JsonWriter w;
  if (batch) w.begin_object().key("tags");
  w.begin_array().begin_object().field("key", id).field("type", type).field("value", value).end_object().end_array();
  if (batch) w.end_object();
  return w.take();
}

// `ports` is filled only for a device tag; a virtual one has no use for it.
struct TargetLookup {
  std::optional<TargetTag> tag;  // nullopt: no row, or the query failed
  tags::PortMap ports;
};

TargetLookup look_up_target(const database::SwappableDbPool& pool, const std::string& id) {
  TargetLookup out;
  auto guard = pool.read_pool();
  auto rows = guard->query(kTargetTagSql, {id});
  if (!rows) {
    log()->debug("{} tag query for {} failed: {}", kSchedulePrefix, id, rows.error());
    return out;
  }
  // The columns are read by position, so the count of 6 and the indexes below must follow the
  // column order of kTargetTagSql.
  if (rows->size() != 1 || rows->front().size() < 6) return out;
  const database::Row& row = rows->front();
  out.tag = TargetTag{text_of(row[0]), text_of(row[1]).value_or(""), text_of(row[2]).value_or(""),
                      text_of(row[3]).value_or(""), text_of(row[4]), tags::control::scale_of(row[5])};
  // Loaded through the guard already held, so the tag and its ports come from the same pool, and
  // no second guard is taken while the first one is open.
  if (!is_virtual_target(*out.tag)) out.ports = tags::load_port_map(guard.pool());
  return out;
}

// The steps run in order: cache, event, ingest call. A null sink or loopback client skips its step
// without counting as a failure; a failed request or a status outside 200 to 299 becomes the error
// that the caller reports.
Status virtual_write(const SchedulePassDeps& deps, const std::string& id, const std::string& type, double value) {
  const std::string text = core::shortest_decimal(value);
  core::console_line(fmt::format(kVirtualUpdateText, id, text));
  deps.tag_cache->insert(id, value);
  if (deps.events != nullptr) deps.events->emit(kTagUpdatesEvent, tag_update(id, type, text, false));
  if (deps.loopback == nullptr) return {};
  auto reply = deps.loopback->post_json(kRtuIngestPath, tag_update(id, type, text, true));
  if (!reply) return make_error("POST /api/rtu-ingest: " + reply.error());
  if (reply->status < 200 || reply->status > 299)
    return make_error("POST /api/rtu-ingest answered HTTP " + std::to_string(reply->status));
  return {};
}

}  // namespace

std::vector<ScheduleRow> read_schedule_rows(const database::SwappableDbPool& pool) {
  std::vector<ScheduleRow> out;
  auto guard = pool.read_pool();
  auto rows = guard->query(kSchedulesSql);
  if (!rows) {
    log()->debug("{} schedules query failed: {}", kSchedulePrefix, rows.error());
    return out;
  }
  for (const auto& row : *rows) {
    if (row.size() < 3) continue;
    auto id = text_of(row[0]);
    auto data = text_of(row[1]);
    auto enabled = bool_of(row[2]);
    if (!id || !data || !enabled) continue;
    out.push_back(ScheduleRow{std::move(*id), std::move(*data), *enabled});
  }
  return out;
}

// Compares the present target with the present value and keeps no memory of switching times. If a
// schedule calls for 1 and something sets the tag to 0 in TagCache, the next pass asks for 1
// again. A tag with no cached value is written too.
std::vector<ScheduleWrite> evaluate_schedules(const std::vector<ScheduleRow>& rows, const LocalMoment& moment,
                                              const core::TagCache& tag_cache) {
  std::vector<ScheduleWrite> writes;
  for (const auto& row : rows) {
    if (!row.enabled) continue;
    auto data = core::json::decode_document<database::records::ScheduleData>(row.data);
    if (!data) {
      log()->debug("{} schedule {} skipped: {}", kSchedulePrefix, row.id, data.error.text());
      continue;
    }
    const double target = schedule_target(*data.value, moment);
    const auto held = tag_cache.get(row.id);
    if (held && *held == target) continue;  // exact: 0.9999999 is not 1
    writes.push_back(ScheduleWrite{row.id, target});
  }
  return writes;
}

// Only the last value per tag is kept: 5, 5, 7, 5 announces the first, third and fourth.
bool WriteReports::should_announce(const std::string& id, double value) {
  auto it = fired_.find(id);
  if (it != fired_.end() && it->second == value) return false;
  fired_[id] = value;
  return true;
}

// Tracks one error text per tag. The results ok, A, A, B, ok print a failure for A, one for B and
// a single recovery line; a success with no failure before it prints nothing.
void WriteReports::outcome(const std::string& id, const Status& result) {
  auto it = failing_.find(id);
  if (result) {
    if (it == failing_.end()) return;
    failing_.erase(it);
    core::console_line(fmt::format(kWriteRecoveredText, id));
    return;
  }
  if (it != failing_.end() && it->second == result.error()) return;
  failing_[id] = result.error();
  core::console_line(fmt::format(kWriteFailedText, id, result.error()));
}

void carry_out_write(const SchedulePassDeps& deps, const ScheduleWrite& write, WriteReports& reports) {
  const TargetLookup target = look_up_target(*deps.pool, write.id);
  // No guard from here on: the loopback call and the device write may wait for seconds.
  if (!target.tag) {
    core::console_line(kTagNotFoundText + write.id);
    // Holding the value also quiets the line above: the next pass finds the target in TagCache and
    // asks for no write.
    deps.tag_cache->insert(write.id, write.value);
    return;
  }
  const TargetTag& tag = *target.tag;
  if (is_virtual_target(tag)) {
    reports.outcome(write.id, virtual_write(deps, write.id, tag.type, write.value));
    return;
  }
  auto device = device_write_for(tag, target.ports);
  if (!device) {
    reports.outcome(write.id, make_error(device.error()));
    return;
  }
  // The schedule's value is the tag's own, as a screen's set-point is: it reaches the device as
  // the control path sends one, through the tag's write expression or scale and its data type.
  const double value = tags::control::control_value(write.value, tag.write_expr, tag.scale).value;
  // Tests the converted value, since that is what goes to the device: a scale or write expression
  // can move a schedule's value out of the range the function code accepts.
  if (auto fits = check_device_value(device->fc, value); !fits) {
    reports.outcome(write.id, make_error(fits.error() + " (value " + core::shortest_decimal(value) + ")"));
    return;
  }
  // Announced before the write, so the line tells of an attempt and not of a success. The value
  // compared and printed is the converted one, not the schedule's.
  if (reports.should_announce(write.id, value)) {
    core::console_line(fmt::format(kFiringText, device->port, device->slave, device->fc, device->offset,
                                   core::shortest_decimal(value)));
  }
  // TagCache is left alone: the value arrives with the next poll, and until then the write is
  // tried again every pass.
  const devices::modbus::WriteValue typed{value, tag.data_type.empty() ? "Int16" : tag.data_type, "ABCD", write.id};
  auto written = devices::modbus::native_modbus_write(device->port, device->slave, device->fc, device->offset, typed,
                                                      deps.modbus);
  reports.outcome(write.id, written ? Status{} : Status(make_error(written.error())));
}

void run_schedule_pass(const SchedulePassDeps& deps, const LocalMoment& moment, WriteReports& reports) {
  const auto rows = read_schedule_rows(*deps.pool);
  // Every decision is made before the first write, so what one write puts into TagCache cannot
  // change another decision of the same pass.
  for (const auto& write : evaluate_schedules(rows, moment, *deps.tag_cache)) carry_out_write(deps, write, reports);
}

}  // namespace tavrix::engines::schedule
