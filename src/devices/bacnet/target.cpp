/*
 * Turns a device address into the destination, local interface and routing data of a request. An
 * address that stands for the default is first replaced from the configuration; a "bacnet:"
 * reference is then looked up among the endpoint entries and after that in the scan results, while
 * other text is used as the host itself. Both successful paths end by asking local_ip_for() for
 * the interface to send from. The JSON helpers check the type before reading, so an unexpected one
 * gives an empty or zero result instead of an exception.
 */
#include "devices/bacnet/target.h"

#include "core/number_text.h"
#include "core/text.h"
#include "devices/bacnet/udp_exchange.h"

namespace tavrix::devices::bacnet {
namespace {

constexpr std::string_view kDeviceReferencePrefix = "bacnet:";

const nlohmann::json* member(const nlohmann::json& entry, const char* key) {
  if (!entry.is_object()) return nullptr;
  auto it = entry.find(key);
  return it == entry.end() ? nullptr : &*it;
}

std::optional<std::string> text_of(const nlohmann::json& entry, const char* key) {
  const auto* m = member(entry, key);
  if (m == nullptr || !m->is_string()) return std::nullopt;
  return m->get<std::string>();
}

// A JSON number in its decimal form, a text unchanged, anything else empty.
std::string number_or_text(const nlohmann::json* value) {
  if (value == nullptr) return {};
  if (value->is_string()) return value->get<std::string>();
  if (value->is_number()) return value->dump();
  return {};
}

bool is_endpoint(const nlohmann::json& entry) {
  const auto* m = member(entry, "isEndpoint");
  return m != nullptr && m->is_boolean() && m->get<bool>();
}

// The JSON library stores integers as signed or unsigned, depending on how the value was made, so
// both forms are accepted.
std::optional<std::uint64_t> non_negative(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  return std::nullopt;
}

std::optional<std::uint32_t> device_id_of(const nlohmann::json& entry) {
  const auto* m = member(entry, "deviceId");
  if (m == nullptr) return std::nullopt;
  if (m->is_string()) return core::parse_u32(core::trim(m->get_ref<const std::string&>()));
  // The range check comes before the narrowing: 4294967297 would otherwise turn into device 1.
  if (auto n = non_negative(*m); n && *n <= UINT32_MAX) return static_cast<std::uint32_t>(*n);
  return std::nullopt;
}

std::uint16_t network_of(const nlohmann::json& entry) {
  const auto* m = member(entry, "networkNumber");
  if (m == nullptr) return 0;
  if (auto n = non_negative(*m)) return static_cast<std::uint16_t>(*n);
  if (m->is_string()) return core::parse_u16(core::trim(m->get_ref<const std::string&>())).value_or(0);
  return 0;
}

std::optional<std::string> local_ip_for(const std::optional<nlohmann::json>& config, std::string_view ip) {
  if (!config || !config->is_array()) return std::nullopt;
  for (const auto& entry : *config) {
    const auto entry_ip = text_of(entry, "ip");
    const auto local = text_of(entry, "localIp");
    if (entry_ip && *entry_ip == ip && local && !local->empty() && *local != "0.0.0.0") return local;
  }
  return std::nullopt;
}

}  // namespace

BacnetTarget resolve_bacnet_target(const std::optional<nlohmann::json>& config, std::string_view address,
                                   const WhoIsState& whois) {
  const BacnetTarget start;
  std::string a(core::trim(address));
  const bool configured = config && config->is_array() && !config->empty();

  // These three texts stand for the configured device: the first entry marked as endpoint, or the
  // first entry when none is marked. Without a configuration the text stays as it is.
  if ((a.empty() || a == "127.0.0.1" || a == "default") && configured) {
    const nlohmann::json* chosen = &config->front();
    for (const auto& entry : *config) {
      if (is_endpoint(entry)) {
        chosen = &entry;
        break;
      }
    }
    // A deviceId takes precedence over the ip. The number 1234 becomes "bacnet:1234", which the
    // next block resolves like an address written that way on the tag.
    if (const auto* id = member(*chosen, "deviceId")) {
      const std::string text = number_or_text(id);
      if (!text.empty()) a = std::string(kDeviceReferencePrefix) + text;
    } else if (auto ip = text_of(*chosen, "ip")) {
      a = *ip;
    }
  }

  if (a.starts_with(kDeviceReferencePrefix)) {
    const auto id = core::parse_u32(std::string_view(a).substr(kDeviceReferencePrefix.size()));
    if (!id) return start;
    BacnetTarget target;
    std::string chosen_ip;
    const nlohmann::json* entry = nullptr;
    if (config && config->is_array()) {
      for (const auto& e : *config) {
        // id holds a number here, so an entry whose deviceId is missing or unreadable can never
        // match.
        if (is_endpoint(e) && device_id_of(e) == id) {
          entry = &e;
          break;
        }
      }
    }
    if (entry != nullptr) {
      chosen_ip = text_of(*entry, "ip").value_or("127.0.0.1");
      target.destination = chosen_ip + ":" + text_of(*entry, "port").value_or(std::to_string(kDefaultPort));
      target.network = network_of(*entry);
      target.mac = number_or_text(member(*entry, "macAddress"));
    } else if (auto device = whois.find(*id)) {
      // The scan supplies ip, network and MAC, and the port is the default one.
      chosen_ip = device->ip;
      target.destination = device->ip + ":" + std::to_string(kDefaultPort);
      target.network = device->network;
      target.mac = device->mac;
    } else {
      return start;
    }
    // Looked up by the chosen ip, so a device known only from the scan still gets a local address
    // if an entry lists that ip.
    target.local_address = local_ip_for(config, chosen_ip);
    return target;
  }

  BacnetTarget target;
  target.destination = destination_with_port(a);
  const std::string host = a.substr(0, a.find(':'));
  target.local_address = local_ip_for(config, host);
  return target;
}

}  // namespace tavrix::devices::bacnet
