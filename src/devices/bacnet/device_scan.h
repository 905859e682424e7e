// The device point scan: reads the object list of one device and answers one candidate point
// per analog, binary or multi-state object with its present value; when the list cannot be read
// it probes a fixed set of likely objects instead.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "devices/bacnet/frames.h"
#include "devices/bacnet/udp_exchange.h"

namespace tavrix::devices::bacnet {

inline constexpr const char* kIpAddressMissingText = "IP address missing";
inline constexpr std::uint32_t kMaxListedObjects = 1000;

// The count from element 0 of an object list.
std::optional<std::uint32_t> decode_object_count(ByteView value);

// The points, in list (or probe) order; the only error is kIpAddressMissingText.
Result<std::vector<nlohmann::json>> bacnet_scan_device(const nlohmann::json& body,
                                                        const ExchangeOptions& options = {});

}  // namespace tavrix::devices::bacnet
