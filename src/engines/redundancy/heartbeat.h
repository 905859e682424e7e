// The heartbeat a standby node sends its peer: GET <peer_url>/api/redundancy/heartbeat with one
// bound for the whole request. Only a 2xx answer counts as alive; a redirect is not followed
// (it would be answered by some other node), the body is not read.
#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace tavrix::engines::redundancy {

inline constexpr const char* kHeartbeatPath = "/api/redundancy/heartbeat";

// The peer address without its trailing "/" characters, then the heartbeat path.
std::string heartbeat_url(std::string_view peer_url);

// True when the peer answered with a status from 200 to 299 within `timeout`.
bool peer_alive(const std::string& url, std::chrono::milliseconds timeout);

}  // namespace tavrix::engines::redundancy
