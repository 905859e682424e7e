// get_available_local_ips: the local IPv4 addresses a BACnet/IP interface may send from. First
// the addresses through which this computer reaches each configured BACnet/IP address, then the
// address of the default route, then the addresses of its own host name. The routes are read
// from connected UDP sockets; nothing is sent.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tavrix::database { class SwappableDbPool; }
namespace tavrix::ipc { class Registry; }

namespace tavrix::devices::bacnet {

inline constexpr const char* kLocalIpsCommand = "get_available_local_ips";

struct LocalIpOptions {
  // A public address: connecting towards it yields the interface of the default route.
  std::string default_route_probe = "8.8.8.8:80";
  std::function<std::string()> host_name;  // empty: gethostname(), "localhost" when it fails
};

// Never fails; ["127.0.0.1"] when nothing else is found. Loopback addresses (127/8) are left out.
std::vector<std::string> available_local_ips(const std::optional<nlohmann::json>& bacnet_ip_config,
                                             const LocalIpOptions& options = {});

// The command reads "bacnetIpConfig" under one read guard of `pool`.
void register_bacnet_commands(ipc::Registry& registry, database::SwappableDbPool& pool, LocalIpOptions options = {});

}  // namespace tavrix::devices::bacnet
