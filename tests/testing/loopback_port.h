// A loopback TCP port where nothing listens, for the "peer is down" cases.
#pragma once
#include <cstdint>

namespace tavrix::testing {

// Bound by the kernel, then released: nothing listens there until the kernel hands it out again.
std::uint16_t closed_loopback_port();

}  // namespace tavrix::testing
