/*
 * Scans one device for candidate points. The request body is reduced to a ScanTarget, from which a
 * Reader builds and runs read requests. With a device id the object list is read first, and its
 * entries become points through listed_points(). An empty result from read_object_list(), whatever
 * its cause, leads to probe_points(). Both paths rely on replies standing in the order of their
 * requests.
 */
#include "devices/bacnet/device_scan.h"

#include <cmath>
#include <string>

#include "core/number_text.h"
#include "core/text.h"

namespace tavrix::devices::bacnet {
namespace {

struct ScanTarget {
  std::string ip;
  std::uint16_t network = 0;
  std::string mac;
  std::uint32_t device_id = 0;
  std::optional<std::string> local_address;
};

// Unsigned is tested first because the library's is_number_integer() is also true for unsigned
// values. A fraction such as 5.0 gives nothing, and the caller keeps its earlier value.
std::optional<std::int64_t> integer(const nlohmann::json& v) {
  if (v.is_number_unsigned()) return static_cast<std::int64_t>(v.get<std::uint64_t>());
  if (v.is_number_integer()) return v.get<std::int64_t>();
  return std::nullopt;
}

const nlohmann::json* find(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> text(const nlohmann::json& object, const char* key) {
  const auto* v = find(object, key);
  if (v == nullptr || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

// Merges two places for the same settings. The top-level ip wins and config only fills it when
// empty; for the network number, MAC address and device id, a usable value in config replaces the
// top-level one. In config the two numbers may also be strings, and a string that does not parse
// sets 0 rather than keeping the top-level number.
ScanTarget scan_target_from(const nlohmann::json& body) {
  ScanTarget t;
  t.ip = text(body, "ip").value_or("");
  if (const auto* v = find(body, "networkNumber")) {
    if (auto n = integer(*v)) t.network = static_cast<std::uint16_t>(*n);
  }
  t.mac = text(body, "macAddress").value_or("");
  if (const auto* v = find(body, "deviceId")) {
    if (auto n = integer(*v)) t.device_id = static_cast<std::uint32_t>(*n);
  }
  const auto* config = find(body, "config");
  if (config == nullptr || !config->is_object()) return t;
  if (t.ip.empty()) t.ip = text(*config, "ip").value_or("");
  if (const auto* v = find(*config, "networkNumber")) {
    if (auto n = integer(*v)) {
      t.network = static_cast<std::uint16_t>(*n);
    } else if (v->is_string()) {
      t.network = core::parse_u16(v->get_ref<const std::string&>()).value_or(0);
    }
  }
  if (auto mac = text(*config, "macAddress")) t.mac = *mac;
  if (const auto* v = find(*config, "deviceId")) {
    if (auto n = integer(*v)) {
      t.device_id = static_cast<std::uint32_t>(*n);
    } else if (v->is_string()) {
      t.device_id = core::parse_u32(v->get_ref<const std::string&>()).value_or(0);
    }
  }
  // An empty or wildcard address leaves local_address unset, which is how the exchanges learn that
  // no particular local address was asked for.
  if (auto local = text(*config, "localIp"); local && !local->empty() && *local != "0.0.0.0") t.local_address = local;
  return t;
}

struct ObjectRef {
  std::uint16_t type;
  std::uint32_t instance;
};

// Null marks a type that yields no point; listed_points() filters on it before it sends a request.
// The prefix becomes part of a point's key, name and address, so changing one renames points.
const char* listed_prefix(std::uint16_t type) {
  switch (type) {
    case kAnalogInput: return "AI";
    case kAnalogOutput: return "AO";
    case kAnalogValue: return "AD";
    case kBinaryInput: return "BI";
    case kBinaryOutput: return "BO";
    case kBinaryValue: return "BD";
    case kMultiStateInput: return "MI";
    case kMultiStateOutput: return "MO";
    case kMultiStateValue: return "MV";
    default: return nullptr;
  }
}

// Device 1234 with AI and instance 3 gives "1234_AI_3"; device id 0 means unknown and gives
// "AI_3".
std::string point_name(const ScanTarget& t, const std::string& prefix, std::uint32_t instance) {
  std::string name = t.device_id != 0 ? std::to_string(t.device_id) + "_" : std::string();
  return name + prefix + "_" + std::to_string(instance);
}

// Not-a-number and infinities cannot be JSON numbers; they become null.
nlohmann::json value_json(std::optional<double> value) {
  // A missing value becomes 0, not null; null is left for values that were decoded but are not
  // finite.
  const double v = value.value_or(0.0);
  if (!std::isfinite(v)) return nullptr;
  return v;
}

nlohmann::json point(const ScanTarget& t, const std::string& prefix, std::uint32_t instance, std::optional<double> value) {
  const std::string name = point_name(t, prefix, instance);
  return {{"key", name}, {"name", name}, {"type", prefix}, {"address", prefix + ":" + std::to_string(instance)},
          {"value", value_json(value)}};
}

// Holds references only, so the target and options must outlive it; bacnet_scan_device() keeps
// both alive for the whole scan.
class Reader {
 public:
  Reader(const ScanTarget& t, const ExchangeOptions& options) : t_(t), options_(options) {}

  Exchange request(std::uint16_t type, std::uint32_t instance, std::uint8_t property,
                   std::optional<std::uint32_t> index = std::nullopt) const {
    return {t_.ip, t_.local_address, encode_read_property_request(t_.network, t_.mac, type, instance, property, index),
            kReadInvokeId};
  }

  // The value octets of each reply, in order.
  std::vector<Result<Bytes>> read(const std::vector<Exchange>& requests) const {
    std::vector<Result<Bytes>> out;
    out.reserve(requests.size());
    for (auto& outcome : run_exchanges(requests, options_)) {
      if (!outcome.ok()) {
        // A failed exchange still takes its slot. Leaving it out would shift later replies onto
        // the wrong objects, since callers index by request position.
        out.emplace_back(make_error(outcome.error));
      } else {
        out.push_back(extract_property_value(outcome.datagram));
      }
    }
    return out;
  }

 private:
  const ScanTarget& t_;
  const ExchangeOptions& options_;
};

std::vector<ObjectRef> read_object_list(const ScanTarget& t, const Reader& reader) {
  // Element 0 of a BACnet array is its length; the entries themselves start at 1.
  auto head = reader.read({reader.request(kDeviceObject, t.device_id, kObjectList, 0)});
  if (!head.front()) return {};
  const auto count = decode_object_count(head.front().value());
  // A count above the limit drops the list entirely instead of reading part of it, so the caller
  // goes on to probe.
  if (!count || *count == 0 || *count > kMaxListedObjects) return {};
  std::vector<Exchange> requests;
  for (std::uint32_t i = 1; i <= *count; ++i) requests.push_back(reader.request(kDeviceObject, t.device_id, kObjectList, i));
  std::vector<ObjectRef> objects;
  for (const auto& entry : reader.read(requests)) {
    // An entry that could not be read is left out, and the rest of the list is still used.
    if (!entry) continue;
    const Bytes& v = entry.value();
    if (v.size() < 5 || (v[0] != 0xC4 && v[0] != 0xCC)) continue;
    // An object identifier packs a 10-bit type and a 22-bit instance into four octets. C4 00 80 00
    // 05 gives type 0 * 4 + 128 / 64 = 2 and instance 5; the mask removes the two type bits from
    // the third octet.
    objects.push_back({static_cast<std::uint16_t>(v[1] * 4 + v[2] / 64),
                       (static_cast<std::uint32_t>(v[2] & 0x3F) << 16) | (std::uint32_t{v[3]} << 8) | v[4]});
  }
  return objects;
}

std::vector<nlohmann::json> listed_points(const ScanTarget& t, const Reader& reader, const std::vector<ObjectRef>& objects) {
  std::vector<ObjectRef> pointed;
  std::vector<Exchange> requests;
  for (const auto& o : objects) {
    if (listed_prefix(o.type) == nullptr) continue;
    // Grows in step with requests, so index i below means the same object in both lists and in the
    // replies.
    pointed.push_back(o);
    requests.push_back(reader.request(o.type, o.instance, kPresentValue));
  }
  const auto values = reader.read(requests);
  std::vector<nlohmann::json> points;
  for (std::size_t i = 0; i < pointed.size(); ++i) {
    std::optional<double> value;
    // A failed read leaves value empty; the object is still listed, with 0 as its value.
    if (values[i]) value = decode_application_value(values[i].value());
    auto p = point(t, listed_prefix(pointed[i].type), pointed[i].instance, value);
    p["comm_port"] = t.ip;
    points.push_back(std::move(p));
  }
  return points;
}

// Asks for instances 1 to 20 of five types, 100 reads in one batch. Without a list, an answer is
// the only sign that an object exists, so unlike listed_points() a failed read yields no point.
std::vector<nlohmann::json> probe_points(const ScanTarget& t, const Reader& reader) {
  struct Probe {
    const char* prefix;
    std::uint16_t type;
  };
  static constexpr Probe kProbes[] = {
      {"AI", kAnalogInput}, {"AV", kAnalogValue}, {"BI", kBinaryInput}, {"BO", kBinaryOutput}, {"BV", kBinaryValue}};
  constexpr std::uint32_t kInstances = 20;
  std::vector<Exchange> requests;
  for (const auto& probe : kProbes)
    for (std::uint32_t i = 1; i <= kInstances; ++i) requests.push_back(reader.request(probe.type, i, kPresentValue));
  const auto values = reader.read(requests);
  std::vector<nlohmann::json> points;
  std::size_t k = 0;
  for (const auto& probe : kProbes) {
    // k advances in the loop header, so it also moves past reads skipped by continue and stays in
    // step with the order in which the requests were built.
    for (std::uint32_t i = 1; i <= kInstances; ++i, ++k) {
      if (!values[k]) continue;
      auto p = point(t, probe.prefix, i, decode_application_value(values[k].value()));
      p["status"] = "OK";
      points.push_back(std::move(p));
    }
  }
  return points;
}

}  // namespace

std::optional<std::uint32_t> decode_object_count(ByteView v) {
  if (v.empty()) return std::nullopt;
  if (v[0] == 0x21 && v.size() >= 2) return v[1];
  if (v[0] == 0x22 && v.size() >= 3) return (std::uint32_t{v[1]} << 8) | v[2];
  // The high four bits hold the tag number, and 2 is an unsigned integer. Other tags give nullopt,
  // while a bad length or a cut-off value gives 0; read_object_list() rejects both.
  if ((v[0] >> 4) != 2) return std::nullopt;
  const std::size_t length = v[0] & 0x07;
  if (length < 1 || length > 4) return 0;
  if (v.size() < 1 + length) return 0;
  std::uint32_t count = 0;
  // Big-endian: 23 01 00 00 has length 3 and gives 65536.
  for (std::size_t i = 1; i <= length; ++i) count = (count << 8) | v[i];
  return count;
}

Result<std::vector<nlohmann::json>> bacnet_scan_device(const nlohmann::json& body, const ExchangeOptions& options) {
  const ScanTarget target = scan_target_from(body);
  if (target.ip.empty()) return make_error(kIpAddressMissingText);
  const Reader reader(target, options);
  if (target.device_id != 0) {
    const auto objects = read_object_list(target, reader);
    // A list that was read but holds only types without a prefix gives an empty answer, not a
    // probe.
    if (!objects.empty()) return listed_points(target, reader, objects);
  }
  return probe_points(target, reader);
}

}  // namespace tavrix::devices::bacnet
