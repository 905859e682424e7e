// The pure rules of the schedule engine: the local clock values of a pass, whether a schedule
// is on, its target value, and where a device tag's write goes.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "database/records/automation_records.h"

namespace tavrix::tags { struct PortMap; }

namespace tavrix::engines::schedule {

// The local date and time of one pass.
struct LocalMoment {
  int weekday = 0;   // 0 = Sunday ... 6 = Saturday
  int slot = 0;      // half hour of the day, 0..47
  std::string date;  // "%Y-%m-%d"
  bool is_weekday() const { return weekday >= 1 && weekday <= 5; }
};

LocalMoment local_moment(std::chrono::system_clock::time_point now);

bool schedule_on(const database::records::ScheduleData& data, const LocalMoment& moment);
// activeValue (1) when on, inactiveValue (0) when off.
double schedule_target(const database::records::ScheduleData& data, const LocalMoment& moment);

// The columns of the target tag that decide its write.
struct TargetTag {
  std::optional<std::string> comm_port;
  std::string type;
  std::string address;
  std::string data_type;  // empty: Int16
  std::optional<std::string> write_expr;
  std::optional<double> scale;
};

// VD/VA tags and tags without a port get their value directly, every other tag by Modbus.
bool is_virtual_target(const TargetTag& tag);

struct DeviceWrite {
  std::string port;  // endpoint of the port map: "COM3", "/dev/ttyUSB0" or "host:port"
  std::uint8_t slave = 1;
  std::uint8_t fc = 0;       // 5 or 6 (16 for a wide data type, chosen by the write)
  std::uint16_t offset = 0;  // zero-based, as on the wire
};

// The register the polling plan reads the tag at, on the port and slave the plan uses, turned
// into its write; or why the tag cannot be written.
Result<DeviceWrite> device_write_for(const TargetTag& tag, const tags::PortMap& ports);

// A coil takes 0 or 1; another value would be turned into on or off on the way and is refused
// instead. What a register can hold is the data type's rule, checked by the write itself.
Status check_device_value(std::uint8_t fc, double value);

}  // namespace tavrix::engines::schedule
