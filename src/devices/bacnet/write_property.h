// bacnet_write_property: the BACnet branch of the control path. One confirmed WriteProperty of
// Present_Value, then at most 1.5 s for the answer of the addressed device carrying the
// request's invoke id. Optionally the exchange is traced to a file: the application names it from
// the environment variable `bacnet_write_trace_file` at start-up (a debugging aid, never part of
// a project's configuration).
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "devices/bacnet/frames.h"
#include "devices/bacnet/whois.h"

namespace tavrix::database { class Pool; }

namespace tavrix::devices::bacnet {

inline constexpr const char* kDeviceRejectedWriteText = "Device rejected write";
inline constexpr const char* kDeviceReturnedErrorText = "Device returned error";
inline constexpr const char* kNoResponseStatusText = "No response status found";

// The tag fields and control value the control path hands over.
struct BacnetWriteRequest {
  std::optional<std::string> comm_port;  // as stored, not trimmed
  std::string type;                      // tag type, compared exactly
  std::optional<std::string> priority;   // the priority column
  std::uint32_t register_number = 0;     // the object instance
  double value = 0;                      // the control value
};

struct BacnetWriteOptions {
  std::chrono::milliseconds reply_timeout{1500};
  std::optional<std::filesystem::path> trace_file;  // none: no trace
  const WhoIsState* whois = &whois_state();
};

// Object type by tag type for a write; analog-output for any other text.
std::uint16_t written_object_type(std::string_view tag_type);
// The write priority (1-16) from the priority column; 16 when NULL, unreadable or out of range.
std::uint8_t write_priority(const std::optional<std::string>& priority_text);

Bytes encode_write_property(std::uint16_t network, std::string_view mac_text, std::uint16_t object_type,
                            std::uint32_t instance, double value, std::uint8_t priority);

enum class WriteReplyStatus { kSuccess, kRejected, kError, kNone };
// From the APDU start, the first 0x20, 0x40, 0x50 or 0x60 decides.
WriteReplyStatus scan_write_reply(ByteView datagram);

// Runs with the caller's read guard held: it reads "modbusConfig" and "bacnetIpConfig" from `pool`.
Status bacnet_write_property(const database::Pool& pool, const BacnetWriteRequest& request,
                             const BacnetWriteOptions& options = {});

}  // namespace tavrix::devices::bacnet
