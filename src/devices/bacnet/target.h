// Target selection: where a request for a tag goes, from the configured BACnet/IP interfaces
// ("bacnetIpConfig") and the tag's device address, consulting the last Who-Is scan for
// "bacnet:<instance>" addresses of devices the configuration does not name.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "devices/bacnet/frames.h"
#include "devices/bacnet/whois.h"

namespace tavrix::devices::bacnet {

struct BacnetTarget {
  std::string destination = "127.0.0.1:47808";  // host:port
  std::optional<std::string> local_address;
  std::uint16_t network = 0;
  std::string mac;
  bool operator==(const BacnetTarget&) const = default;
};

// Never fails: unknown or unreadable device references give the starting values.
BacnetTarget resolve_bacnet_target(const std::optional<nlohmann::json>& config, std::string_view address,
                                   const WhoIsState& whois = whois_state());

}  // namespace tavrix::devices::bacnet
