/*
 * Turns a clock time and a schedule's data into a target value, and a tag's columns into the
 * Modbus write that carries it. The moment from local_moment feeds schedule_on, whose answer
 * schedule_target maps to a number; the function code chosen by device_write_for is what
 * check_device_value tests the number against. Nothing is kept between calls.
 */
#include "engines/schedule/schedule_rules.h"

#include <cmath>
#include <ctime>

#include "core/text.h"
#include "core/time_text.h"
#include "engines/schedule/schedule_texts.h"
#include "tags/port_map.h"
#include "tags/rtu_blocks.h"

namespace tavrix::engines::schedule {

LocalMoment local_moment(std::chrono::system_clock::time_point now) {
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  // 13:29 gives slot 26 and 13:30 gives slot 27.
  return LocalMoment{tm.tm_wday, tm.tm_hour * 2 + (tm.tm_min >= 30 ? 1 : 0), core::local_date_text(now)};
}

bool schedule_on(const database::records::ScheduleData& data, const LocalMoment& moment) {
  bool cell = false;
  const auto day = static_cast<std::size_t>(moment.weekday);
  const auto slot = static_cast<std::size_t>(moment.slot);
  // A missing row or a row too short for the slot reads as off. A negative index becomes huge in
  // the cast and fails the same test.
  if (day < data.grid.size() && slot < data.grid[day].size()) cell = data.grid[day][slot];
  // Dates are compared as texts: "%Y-%m-%d" with zero-padded fields orders like the days.
  const bool started = !data.effective_start || data.effective_start->empty() || moment.date >= *data.effective_start;
  // The end date is inclusive: the schedule can still be on throughout that day.
  const bool not_ended = !data.effective_end || data.effective_end->empty() || moment.date <= *data.effective_end;
  bool on = cell && (!data.exclude_weekend || moment.is_weekday()) && started && not_ended;
  // Inversion comes last, so it also flips the weekend and date limits: an inverted schedule is on
  // outside its date range.
  if (data.inverted) on = !on;
  return on;
}

double schedule_target(const database::records::ScheduleData& data, const LocalMoment& moment) {
  return schedule_on(data, moment) ? data.active_value.value_or(1.0) : data.inactive_value.value_or(0.0);
}

bool is_virtual_target(const TargetTag& tag) {
  if (tag.type == "VD" || tag.type == "VA") return true;
  return !tag.comm_port || core::trim(*tag.comm_port).empty();
}

Result<DeviceWrite> device_write_for(const TargetTag& tag, const tags::PortMap& ports) {
  const auto reg = tags::register_number(tag.address);
  if (!reg) return make_error(kNoRegisterText);
  const auto place = tags::plan_place(*reg, tag.type);
  if (!place) return make_error(kNoRegisterText);
  std::uint8_t fc = 0;
  // The read function picks the write: coils (1) are written with 5, holding registers (3) with 6.
  if (place->fc == 1) {
    fc = 5;
  } else if (place->fc == 3) {
    fc = 6;
  } else {
    return make_error(kReadOnlyRegisterText);
  }
  std::optional<std::string> label;
  if (tag.comm_port) label = std::string(core::trim(*tag.comm_port));
  const tags::PortTarget& target = ports.resolve(label);
  if (target.endpoint.empty()) return make_error(kNoPortText);
  return DeviceWrite{target.endpoint, target.slave_id, fc, place->offset};
}

Status check_device_value(std::uint8_t fc, double value) {
  // NaN differs from both numbers, so a coil refuses it too.
  if (fc == 5 && value != 0.0 && value != 1.0) return make_error(kCoilValueText);
  return {};
}

}  // namespace tavrix::engines::schedule
