/*
 * Turns the text a page posts into a BridgeRequest, or into one of two error texts. Size comes
 * first, then parsing and the secret, then the fields; text that does not parse gets the same
 * refusal as a wrong secret. required_operation then names the permission that the dispatcher
 * checks for the request.
 */
#include "desktop/bridge_message.h"

#include <sodium.h>

#include "core/json/reader.h"

namespace tavrix::desktop {
namespace {

bool secret_matches(const nlohmann::json& message, std::string_view secret) {
  const auto it = message.find("secret");
  if (it == message.end() || !it->is_string()) return false;
  const auto& given = it->get_ref<const std::string&>();
  // An empty secret matches nothing; otherwise a message with an empty "secret" would pass. The
  // sizes must agree first because sodium_memcmp reads the same length from both sides.
  return !secret.empty() && given.size() == secret.size() &&
         sodium_memcmp(given.data(), secret.data(), secret.size()) == 0;
}

std::optional<BridgeKind> kind_named(const std::string& kind) {
  if (kind == "invoke") return BridgeKind::kInvoke;
  if (kind == "listen") return BridgeKind::kListen;
  if (kind == "unlisten") return BridgeKind::kUnlisten;
  if (kind == "emit") return BridgeKind::kEmit;
  if (kind == "window") return BridgeKind::kWindow;
  return std::nullopt;
}

}  // namespace

Result<BridgeRequest> parse_bridge_message(std::string_view text, std::string_view secret) {
  // Checked before parsing, so an oversized text costs no parsing and is called malformed whatever
  // secret it carries. Exactly 64 MiB still passes.
  if (text.size() > kBridgeMaxMessageBytes) return make_error(kBridgeMalformedText);
  auto parsed = core::json::parse_limited(text);
  if (!parsed || !parsed->is_object() || !secret_matches(*parsed, secret)) return make_error(kBridgeRefusedText);
  const auto& message = *parsed;

  const auto kind = message.find("kind");
  const auto name = message.find("name");
  if (kind == message.end() || !kind->is_string() || name == message.end() || !name->is_string() ||
      name->get_ref<const std::string&>().empty()) {
    return make_error(kBridgeMalformedText);
  }
  const auto known = kind_named(kind->get_ref<const std::string&>());
  if (!known) return make_error(kBridgeMalformedText);

  BridgeRequest request;
  request.kind = *known;
  request.name = name->get<std::string>();
  // Missing or null args leave the empty object, so a request's args are always an object.
  if (const auto args = message.find("args"); args != message.end() && !args->is_null()) {
    if (!args->is_object()) return make_error(kBridgeMalformedText);
    request.args = *args;
  }
  if (const auto payload = message.find("payload"); payload != message.end()) request.payload = *payload;
  if (request.kind == BridgeKind::kListen || request.kind == BridgeKind::kUnlisten) {
    const auto id = message.find("id");
    // Only a non-negative integer counts as an id: -1, 1.5 and "7" are refused.
    if (id == message.end() || !id->is_number_unsigned()) return make_error(kBridgeMalformedText);
    request.listener_id = id->get<std::uint64_t>();
  }
  return request;
}

std::string required_operation(const BridgeRequest& request) {
  switch (request.kind) {
    case BridgeKind::kInvoke:
      return {};
    case BridgeKind::kListen:
      return "plugin:event|listen";
    case BridgeKind::kUnlisten:
      return "plugin:event|unlisten";
    case BridgeKind::kEmit:
      return "plugin:event|emit";
    case BridgeKind::kWindow:
      // The name comes from the page unchecked, so "set_title" asks for "plugin:window|set_title"
      // and an unknown name asks for a permission of that name.
      return "plugin:window|" + request.name;
  }
  return {};
}

}  // namespace tavrix::desktop
