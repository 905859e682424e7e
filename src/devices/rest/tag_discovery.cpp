/*
 * Fetches a REST source's tag list with one GET and turns the answer into points of one shape.
 * discover_tags_restapi reads the settings, sends the request while collect gathers the body in a
 * Collected, parses that body and passes the document to extract_discovered_points. A top-level
 * list goes straight to map_list; an object goes to extract_from_object, which tries the known
 * layouts in a fixed order. Each failure checked on the way ends the call with an error_reply
 * object.
 */
#include "devices/rest/tag_discovery.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include "core/logging.h"
#include "devices/rest/point_type.h"
#include "http/outbound_client.h"
#include "http/status_reply.h"

namespace tavrix::devices::rest {
namespace {

using nlohmann::json;

// Null also when `object` is not an object, so callers can pass any JSON value unchecked. The
// pointer leads into `object` and holds only while that value lives unchanged.
const std::string* text_member(const json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return nullptr;
  return &it->get_ref<const std::string&>();
}

json point(const std::string& key, const std::string& name, const std::string& address, const std::string& type,
           json value) {
  return json{{"key", key}, {"name", name}, {"address", address}, {"type", type}, {"value", std::move(value)},
              {"status", "OK"}};
}

// One element of a list of point objects; nullopt when its type is not one of the six.
std::optional<json> map_element(const json& element) {
  const bool object = element.is_object();
  std::string name = "unknown";
  if (object) {
    // A "name" that is present but not text still wins over the address: {"name": 7, "address":
    // "D100"} gets the name "unknown" and the address "D100".
    auto chosen = element.find("name");
    if (chosen == element.end()) chosen = element.find("address");
    if (chosen != element.end() && chosen->is_string()) name = chosen->get<std::string>();
  }
  const std::string* address_text = text_member(element, "address");
  const std::string address = address_text != nullptr ? *address_text : name;
  json value = 0;
  if (object) {
    if (auto it = element.find("value"); it != element.end()) value = *it;
  }
  const std::string* type_text = text_member(element, "type");
  // A type that is missing or not text is taken as AI before the check below.
  const std::string type = type_text != nullptr ? *type_text : "AI";
  if (!is_point_type(type)) return std::nullopt;
  // The address doubles as the key. {"address": "D100", "value": 5} gives key, name and address
  // "D100", type AI and value 5.
  return point(address, name, address, type, std::move(value));
}

void map_list(const json& list, json& out) {
  for (const auto& element : list)
    if (auto p = map_element(element)) out.push_back(std::move(*p));
}

// Named points: key, name and address are the name, the type comes from the name itself.
void add_named(const std::string& name, json value, json& out) {
  // A name that yields no type is dropped, which keeps unrelated members of a flat object out of
  // the points.
  if (auto type = point_type_prefix(name)) out.push_back(point(name, name, name, *type, std::move(value)));
}

// The order decides: a list member first, then groups by point type, then the object's own members
// as named points. A list that was found ends the search even when it yields no point; the flat
// reading runs only when the groups gave nothing.
json extract_from_object(const json& document) {
  json out = json::array();
  const json* list = nullptr;
  for (const char* name : {"tags", "data", "points", "results"}) {
    auto it = document.find(name);
    if (it == document.end()) continue;
    if (it->is_array()) list = &*it;
    break;  // a member that is not a list means no list; later names are not tried
  }
  if (list != nullptr) {
    // The first element alone decides how the whole list is read. The conditional makes a copy
    // that this reference keeps alive; first_values points into the copy and is only tested for
    // null.
    const json& first = list->empty() ? json() : list->front();
    const json* first_values = nullptr;
    if (first.is_object())
      if (auto v = first.find("values"); v != first.end() && v->is_object()) first_values = &*v;
    if (first_values == nullptr) {
      map_list(*list, out);
      return out;
    }
    // Collecting by name first leaves one point per name, in name order. A later element
    // overwrites an earlier one: {"values": {"AI1": 1}} followed by {"values": {"AI1": 2}} keeps
    // 2.
    std::map<std::string, json> merged;
    for (const auto& element : *list) {
      if (!element.is_object()) continue;
      auto values = element.find("values");
      if (values == element.end() || !values->is_object()) continue;
      for (const auto& [name, value] : values->items()) merged[name] = value.is_null() ? json(0) : value;
    }
    for (auto& [name, value] : merged) add_named(name, std::move(value), out);
    return out;
  }
  // The group's name is the type here, so the ids inside need no type prefix.
  for (const char* group : kPointTypes) {
    auto it = document.find(group);
    if (it == document.end() || !it->is_object()) continue;
    for (const auto& [id, member] : it->items()) {
      if (!member.is_object()) {
        out.push_back(point(id, id, id, group, 0));
        continue;
      }
      const std::string* name = text_member(member, "name");
      const std::string* address = text_member(member, "address");
      json value = 0;
      if (auto v = member.find("value"); v != member.end()) value = *v;
      out.push_back(point(id, name != nullptr ? *name : id, address != nullptr ? *address : id, group,
                          std::move(value)));
    }
  }
  if (!out.empty()) return out;
  for (const auto& [name, value] : document.items()) add_named(name, value, out);
  return out;
}

json error_reply(const std::string& message) { return json{{"status", "error"}, {"message", message}}; }

struct Collected {
  std::string body;
  std::size_t limit = 0;
  // Tells the caller that the limit stopped the transfer, which libcurl itself reports only as a
  // failed write.
  bool too_large = false;
};

// libcurl calls this once per received piece. The size is checked before appending, so the body
// never exceeds the limit: with a limit of 10 and 8 bytes held, a piece of 2 is taken and a piece
// of 3 stops the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* c = static_cast<Collected*>(user);
  const std::size_t n = size * count;
  if (c->body.size() + n > c->limit) {
    c->too_large = true;
    return 0;  // aborts the transfer
  }
  c->body.append(data, n);
  return n;
}

// The fallback stands in only for a member that is missing or not text; an empty text is kept as
// given.
std::string settings_text(const json& ip, const char* key, const char* fallback) {
  const std::string* text = text_member(ip, key);
  return text != nullptr ? *text : std::string(fallback);
}

}  // namespace

std::string discovery_authorization(const std::string& token) {
  if (token.empty()) return {};
  // The match is case-sensitive, at the start only, and includes the space: "Token x" stays as it
  // is, "Tokenx" becomes "Bearer Tokenx".
  for (const char* scheme : {"Bearer ", "Basic ", "Token "})
    if (token.rfind(scheme, 0) == 0) return token;
  return "Bearer " + token;
}

json extract_discovered_points(const json& document) {
  json out = json::array();
  if (document.is_array()) {
    map_list(document, out);
    return out;
  }
  if (document.is_object()) return extract_from_object(document);
  return out;
}

json discover_tags_restapi(const json& body, const DiscoveryOptions& options) {
  // Without "ip" this is null, each setting takes its fallback, and the empty endpoint ends the
  // call below.
  const json ip = body.is_object() && body.contains("ip") ? body.at("ip") : json();
  const std::string base = settings_text(ip, "endpointUrl", "");
  const std::string path = settings_text(ip, "param", kDefaultTagPath);
  const std::string token = settings_text(ip, "token", "");
  std::string trimmed_base = base;
  while (!trimmed_base.empty() && trimmed_base.back() == '/') trimmed_base.pop_back();
  // A base made only of slashes counts as not set. The trimmed copy serves this test alone;
  // join_url gets the base as given.
  if (trimmed_base.empty()) return error_reply(kNoEndpointText);

  const std::string url = join_url(base, path);
  core::console_line(fmt::format("{} discover_tags_restapi: GET {}", http::kApiLogPrefix, redact_url(url)));
  const std::string authorization = discovery_authorization(token);

  http::OutboundClient client;
  if (!client.valid()) return error_reply(fmt::format(kClientFailedText, "curl_easy_init failed"));
  http::OutboundOptions outbound;
  outbound.total_timeout = options.total_timeout;
  client.prepare(url, outbound);
  CURL* curl = client.handle();
  Collected collected;
  collected.limit = options.max_body_bytes;
  client.add_header("Accept:");  // no Accept header of our own
  if (!authorization.empty()) client.add_header("Authorization: " + authorization);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  // libcurl keeps this raw pointer, so `collected` must stay in place until perform has returned.
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &collected);
  const auto performed = client.perform();
  const long status = client.status();

  if (!performed) {
    const std::string why = collected.too_large ? std::string(kReplyTooLargeText) : performed.error();
    // An answer had begun: its body could not be read whole.
    if (status > 0) return error_reply(fmt::format(kParseFailedText, status_text(status), why));
    return error_reply(fmt::format(kRequestFailedText, url, why));
  }
  // Parsed before the status is judged, because an error answer may carry its own "message". A
  // body that is not JSON is therefore reported as a parse failure even under an error status.
  auto document = parse_peer_json(collected.body);
  if (!document) return error_reply(fmt::format(kParseFailedText, status_text(status), document.error()));
  if (status < 200 || status > 299) {
    const std::string* message = text_member(*document, "message");
    return error_reply(fmt::format(kStatusErrorText, status_text(status), message ? *message : kUnknownErrorText));
  }
  // Some sources report a failure inside a 2xx answer; without this test it would pass as a
  // successful, empty list.
  if (const std::string* s = text_member(*document, "status"); s != nullptr && *s == "error") {
    const std::string* message = text_member(*document, "message");
    return error_reply(fmt::format(kInternalErrorText, message ? *message : kUnknownErrorText));
  }
  json points = extract_discovered_points(*document);
  core::console_line(fmt::format("{} discover_tags_restapi: {} tags from {}", http::kApiLogPrefix, points.size(),
                                 redact_url(url)));
  return json{{"status", "success"}, {"tags", std::move(points)}};
}

}  // namespace tavrix::devices::rest
