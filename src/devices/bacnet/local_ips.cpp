/*
 * Collects candidate sender addresses by asking the system for routes and by resolving the host
 * name. Each find passes through add_address(), which drops loopback and repeats, so an address
 * keeps the place of the first source that gave it. The command handler loads the configuration
 * and hands it to available_local_ips(), where a missing configuration skips only the configured
 * routes.
 */
#include "devices/bacnet/local_ips.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "core/json/record.h"
#include "database/swappable_pool.h"
#include "devices/bacnet/udp_exchange.h"
#include "ipc/registry.h"

namespace tavrix::devices::bacnet {
namespace {

constexpr const char* kLoopbackAddress = "127.0.0.1";

void add_address(std::vector<std::string>& list, const std::string& address) {
  if (address.starts_with("127.")) return;
  if (std::find(list.begin(), list.end(), address) != list.end()) return;
  list.push_back(address);
}

std::string system_host_name() {
  std::array<char, 256> buffer{};
  // The buffer starts zeroed and its last octet is withheld from the call, so a name cut short is
  // still terminated.
  if (::gethostname(buffer.data(), buffer.size() - 1) != 0 || buffer[0] == '\0') return "localhost";
  return buffer.data();
}

std::vector<std::string> host_ipv4_addresses(const std::string& host) {
  std::vector<std::string> out;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Asking for datagram sockets spares one result per socket type for the same address.
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* results = nullptr;
  if (::getaddrinfo(host.c_str(), "0", &hints, &results) != 0) return out;
  for (addrinfo* ai = results; ai != nullptr; ai = ai->ai_next) {
    if (ai->ai_family != AF_INET) continue;  // IPv6 addresses are not candidates
    char text[INET_ADDRSTRLEN] = {};
    const auto* sin = reinterpret_cast<const sockaddr_in*>(ai->ai_addr);
    if (::inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text) != nullptr) out.emplace_back(text);
  }
  ::freeaddrinfo(results);
  return out;
}

}  // namespace

std::vector<std::string> available_local_ips(const std::optional<nlohmann::json>& config, const LocalIpOptions& options) {
  std::vector<std::string> list;
  if (config) {
    // A single object is treated as a list of one. The pointers refer into config, which outlives
    // the loop.
    std::vector<const nlohmann::json*> entries;
    if (config->is_array()) {
      for (const auto& e : *config) entries.push_back(&e);
    } else {
      entries.push_back(&*config);
    }
    for (const auto* entry : entries) {
      if (!entry->is_object()) continue;
      auto ip = entry->find("ip");
      if (ip == entry->end() || !ip->is_string()) continue;
      const std::string& address = ip->get_ref<const std::string&>();
      // An empty or wildcard address names no device to find a route to.
      if (address.empty() || address == "0.0.0.0") continue;
      auto port = entry->find("port");
      const std::string port_text = port != entry->end() && port->is_string() ? port->get<std::string>() : "47808";
      if (auto local = route_local_address(address + ":" + port_text)) add_address(list, *local);
    }
  }
  if (auto local = route_local_address(options.default_route_probe)) add_address(list, *local);
  const std::string host = options.host_name ? options.host_name() : system_host_name();
  for (const auto& address : host_ipv4_addresses(host)) add_address(list, address);
  if (list.empty()) list.emplace_back(kLoopbackAddress);
  return list;
}

void register_bacnet_commands(ipc::Registry& registry, database::SwappableDbPool& pool, LocalIpOptions options) {
  // The handler keeps a reference to the pool, which must outlive the registered command; the
  // options are copied.
  registry.add_async(kLocalIpsCommand, {}, [&pool, options](const ipc::Args&, const ipc::CallContext&) -> Result<nlohmann::json> {
    // The read guard is held until the answer, as for every command that reads the project.
    auto guard = pool.read_pool();
    std::optional<nlohmann::json> config;
    // A failed query, a missing row, a value that is not text or unreadable JSON leaves config
    // empty, and the command still answers from the other sources.
    if (auto rows = guard.pool().query("SELECT value FROM configs WHERE key = 'bacnetIpConfig'"); rows && !rows->empty()) {
      if (const auto* text = std::get_if<std::string>(&rows->front().front())) {
        if (auto parsed = core::json::decode<nlohmann::json>(*text)) config = std::move(parsed.value());
      }
    }
    return nlohmann::json(available_local_ips(config, options));
  });
}

}  // namespace tavrix::devices::bacnet
