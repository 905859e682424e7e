// load_port_map: the Modbus ports of the selected communication ("ui_commType" with
// "tcpConfig" or "rtuConfig") as port key -> (endpoint, slave id), with the first configured
// port as the default. Built afresh on every call; every problem gives an empty or partial map.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tavrix::database { class Pool; }

namespace tavrix::tags {

struct PortTarget {
  std::string endpoint;  // "COM3", or "host:port" for Modbus TCP
  std::uint8_t slave_id = 1;
  bool operator==(const PortTarget&) const = default;
};

struct PortMap {
  std::map<std::string, PortTarget> entries;
  std::vector<PortTarget> configured;  // every entry read, in the order of the settings
  PortTarget fallback;  // empty endpoint: no port configured

  // The entry for the trimmed label, else for its upper-case form, else the entry whose endpoint
  // is the label ("127.0.0.1:5020", the form discovery stores), else the first entry on the
  // label's host (a tag discovered before the port was stored with it), else the fallback.
  const PortTarget& resolve(std::optional<std::string> label) const;
};

// The slave id rule: a non-negative integer, or a text of decimal digits (optional "+") below
// 2^64, gives its low 8 bits; anything else gives 1.
std::uint8_t slave_id_of(const nlohmann::json* member);

// From the three configuration texts (nullopt: no row).
PortMap port_map_from_settings(const std::optional<std::string>& comm_type, const std::optional<std::string>& tcp_config,
                               const std::optional<std::string>& rtu_config);

// Reads the three keys through the caller's pool (the caller holds the read guard).
PortMap load_port_map(const database::Pool& pool);

}  // namespace tavrix::tags
