/*
 * Turns the stored communication settings into a lookup from a tag's port label to the Modbus
 * endpoint and slave id to use. load_port_map reads the communication type first and then just the
 * one configuration text that belongs to it; port_map_from_settings does the parsing without
 * touching the database. The finished PortMap holds the same ports three ways: by key, in settings
 * order and as a fallback, and resolve tries them in that order.
 */
#include "tags/port_map.h"

#include "core/json/reader.h"

#include "core/number_text.h"
#include "core/text.h"
#include "database/pool.h"

namespace tavrix::tags {
namespace {

using json = nlohmann::json;

// The pointer leads into `obj`, so it is valid only while that value lives unchanged. A null
// result covers both a missing key and a value that is no object.
const json* member(const json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// A failed query, no row and a value that is not text all look the same to the caller: nullopt.
std::optional<std::string> config_text(const database::Pool& pool, const char* sql) {
  auto rows = pool.query(sql);
  if (!rows || rows->empty() || rows->front().empty()) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&rows->front()[0])) return *s;
  return std::nullopt;
}

// A whole number as the settings screen may store it: a non-negative JSON integer, or its text
// of decimal digits (optional "+") below 2^64, since every field is saved exactly as typed.
std::optional<std::uint64_t> whole_number_of(const json* v) {
  if (v == nullptr) return std::nullopt;
  if (v->is_number_unsigned()) return v->get<std::uint64_t>();
  // nlohmann counts unsigned numbers as integers too, so the unsigned test has to come first; a
  // value above the signed 64-bit range would not survive this branch. A fraction such as 1.0
  // matches neither and gives nullopt.
  if (v->is_number_integer()) {
    const auto n = v->get<std::int64_t>();
    if (n < 0) return std::nullopt;
    return static_cast<std::uint64_t>(n);
  }
  if (v->is_string()) return core::parse_u64(v->get_ref<const std::string&>());
  return std::nullopt;
}

}  // namespace

// Returns a reference into this map, so the PortMap must outlive its use.
const PortTarget& PortMap::resolve(std::optional<std::string> label) const {
  if (label) {
    const std::string t(core::trim(*label));
    if (auto it = entries.find(t); it != entries.end()) return it->second;
    if (auto it = entries.find(core::ascii_upper(t)); it != entries.end()) return it->second;
    for (const auto& target : configured) {
      if (target.endpoint == t) return target;
    }
    for (const auto& target : configured) {
      const auto colon = target.endpoint.rfind(':');
      if (colon != std::string::npos && std::string_view(target.endpoint).substr(0, colon) == t) return target;
    }
  }
  return fallback;
}

std::uint8_t slave_id_of(const json* v) {
  const auto n = whole_number_of(v);
  // 257 becomes 1 and 256 becomes 0, while -1 is no whole number here and gives the default 1.
  return n ? static_cast<std::uint8_t>(*n & 0xFF) : 1;
}

PortMap port_map_from_settings(const std::optional<std::string>& comm_type, const std::optional<std::string>& tcp_config,
                               const std::optional<std::string>& rtu_config) {
  PortMap map;
  if (!comm_type || (*comm_type != "tcp" && *comm_type != "rtu")) return map;
  const bool tcp = *comm_type == "tcp";
  const auto& text = tcp ? tcp_config : rtu_config;
  if (!text) return map;
  auto parsed = core::json::parse_limited(*text);  // stored text: depth-limited
  if (!parsed) return map;
  json doc = std::move(*parsed);
  std::vector<json> items;
  if (doc.is_array()) {
    items.assign(doc.begin(), doc.end());
  } else {
    // A single object is treated as a list of one.
    items.push_back(doc);
  }
  for (const auto& e : items) {
    if (tcp) {
      const json* ip = member(e, "ip");
      const json* port = member(e, "port");
      const std::string host = ip && ip->is_string() ? ip->get<std::string>() : "127.0.0.1";
      const std::uint64_t port_number = whole_number_of(port).value_or(502);
      PortTarget target{host + ":" + std::to_string(port_number), slave_id_of(member(e, "slaveId"))};
      const json* label = member(e, "port_label");
      if (label == nullptr) label = member(e, "commPort");
      const std::string key = label && label->is_string() ? std::string(core::trim(label->get_ref<const std::string&>())) : "default";
      if (map.fallback.endpoint.empty() && !target.endpoint.empty()) map.fallback = target;
      // A repeated key replaces the earlier entry, but `configured` keeps both and the fallback
      // stays with the first. Two unlabelled ports thus leave the second under "default".
      map.entries[key] = target;
      map.configured.push_back(target);
    } else {
      const json* port = member(e, "port");
      const std::string name = port && port->is_string() ? std::string(core::trim(port->get_ref<const std::string&>())) : "COM1";
      PortTarget target{name, slave_id_of(member(e, "slaveId"))};
      // A name that is blank after trimming cannot be the fallback; the next named port takes that
      // role.
      if (map.fallback.endpoint.empty() && !target.endpoint.empty()) map.fallback = target;
      map.entries[name] = target;
      // Stored under both spellings, so a port saved as "com3" is found by a tag that says "COM3".
      map.entries[core::ascii_upper(name)] = target;
      map.configured.push_back(target);
    }
  }
  return map;
}

PortMap load_port_map(const database::Pool& pool) {
  auto comm_type = config_text(pool, "SELECT value FROM configs WHERE key = 'ui_commType'");
  if (!comm_type) return {};
  std::optional<std::string> tcp, rtu;
  if (*comm_type == "tcp") tcp = config_text(pool, "SELECT value FROM configs WHERE key = 'tcpConfig'");
  if (*comm_type == "rtu") rtu = config_text(pool, "SELECT value FROM configs WHERE key = 'rtuConfig'");
  return port_map_from_settings(comm_type, tcp, rtu);
}

}  // namespace tavrix::tags
