// logic_control: one write request for one tag. It looks the tag up, turns the requested value
// into the control value, and writes it to the tag's REST source, BACnet object or Modbus
// register, or only into the store; after a REST, BACnet or store-only write the value goes
// into the `tags` table and TagCache. A Modbus write stores nothing: the polling reads it back.
//
// The pool's read guard is held for the whole request, device waits included, so a write and
// its store hit one project. Every device wait is bounded (BACnet 1.5 s, REST and Modbus TCP
// by their time-outs, serial by the queue's answer wait), so a project switch waits at most
// that long.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/result.h"
#include "devices/bacnet/write_property.h"
#include "devices/modbus/write_entry.h"
#include "devices/rest/rest_control_write.h"
#include "http/request.h"
#include "http/web_control.h"

namespace tavrix::core { class TagCache; }
namespace tavrix::database {
class Pool;
class SwappableDbPool;
}

namespace tavrix::tags::control {

inline constexpr const char* kTagNotFoundText = "Tag not found";
inline constexpr const char* kNonFiniteValueText = "Control value is not a finite number";
inline constexpr const char* kNoObjectInstanceText = "BACnet write refused: address '{}' names no object instance";
inline constexpr const char* kNoRestRegisterText = "REST API write refused: address '{}' names no register";
inline constexpr const char* kStoreFailedText = "The value was not stored: {}";

struct ControlOptions {
  devices::modbus::WriteOptions modbus;  // the application's write queue and connector
  devices::bacnet::BacnetWriteOptions bacnet;
  devices::rest::RestWriteOptions rest;
  http::WebControlAllowed web_control_allowed;
};

struct ControlRequest {
  std::string tag_group;
  std::string id;
  double value = 0;
  http::ServerType server_type = http::ServerType::kLoopback;
};

// The value written (a Modbus register's value as the device now holds it; the control value on
// the other branches), or the error text the reply carries.
Result<double> logic_control(const database::SwappableDbPool& pool, core::TagCache& cache,
                             const ControlRequest& request, const ControlOptions& options);

// The store step: the decimal text into `tags`.value, then the number into TagCache. A failed
// UPDATE is an error and leaves the cache alone, so table and cache never disagree.
Status store_control_value(const database::Pool& pool, core::TagCache& cache, const std::string& id, double value);

}  // namespace tavrix::tags::control
