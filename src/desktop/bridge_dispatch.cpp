/*
 * Routes a parsed bridge request. Commands go to the attached registry without a permission check
 * here; the other kinds first need the operation named by required_operation to be granted to the
 * calling window. Until a registry is attached, commands are answered with an error.
 */
#include "desktop/bridge_dispatch.h"

namespace tavrix::desktop {

std::string permission_denied_text(std::string_view label, std::string_view operation) {
  std::string text = operation.empty() ? std::string("operation") : std::string(operation);
  text.append(" not allowed on window \"").append(label).append("\"");
  return text;
}

void BridgeDispatch::handle(std::string_view label, BridgeRequest request, ipc::Reply reply) {
  if (request.kind == BridgeKind::kInvoke) {
    ipc::Registry* registry = registry_.load();
    if (registry == nullptr) {
      reply(make_error(kNoCommandsText));
      return;
    }
    const std::string name = request.name;
    ipc::Call call{request.name, std::move(request.args), ipc::CallContext{std::string(label)}};
    // The registry calls `reply` only for a known command; the page still gets its one answer.
    auto shared = std::make_shared<ipc::Reply>(std::move(reply));
    if (!registry->invoke(std::move(call), [shared](Result<nlohmann::json> result) { (*shared)(std::move(result)); })) {
      (*shared)(make_error(ipc::not_found_text(name)));
    }
    return;
  }

  const std::string operation = required_operation(request);
  // An unset is_granted denies everything, so forgetting to supply it opens nothing.
  if (!deps_.is_granted || !deps_.is_granted(label, operation)) {
    reply(make_error(permission_denied_text(label, operation)));
    return;
  }
  switch (request.kind) {
    case BridgeKind::kListen:
      deps_.subscriptions->add(label, request.name, request.listener_id);
      reply(nlohmann::json(request.listener_id));
      return;
    case BridgeKind::kUnlisten:
      deps_.subscriptions->remove(label, request.name, request.listener_id);
      reply(nlohmann::json());
      return;
    case BridgeKind::kEmit:
      // The replace handler puts U+FFFD in place of invalid UTF-8; the default handler would
      // throw, and the page would get no answer.
      deps_.emit_to_all(request.name, request.payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      reply(nlohmann::json());
      return;
    case BridgeKind::kWindow:
      reply(deps_.window_operation ? deps_.window_operation(label, request)
                                   : Result<nlohmann::json>(make_error(permission_denied_text(label, operation))));
      return;
    // Already handled above; listed so that the switch names every kind.
    case BridgeKind::kInvoke:
      break;
  }
}

}  // namespace tavrix::desktop
