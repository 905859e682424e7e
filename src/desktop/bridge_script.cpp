#include "desktop/bridge_script.h"

#include <sodium.h>

#include <array>

#include <nlohmann/json.hpp>

namespace tavrix::desktop {
namespace {

// A JS string literal (JSON's form, ASCII only so no line separator can end it).
std::string js_string(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

constexpr const char* kScriptBody = R"JS(
  if (window !== window.top) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers[HANDLER];
  if (!channel) return;
  const post = channel.postMessage.bind(channel);
  const send = (message) => {
    message.secret = SECRET;
    return post(JSON.stringify(message)).then(
      (text) => (typeof text === 'string' && text.length > 0 ? JSON.parse(text) : null),
      (error) => { throw (error && typeof error.message === 'string') ? error.message : String(error); });
  };
  let nextId = 1;
  const listeners = new Map();
  const deliver = (event, payloadText) => {
    const payload = JSON.parse(payloadText);
    for (const entry of Array.from(listeners.values())) {
      if (entry.event !== event) continue;
      try { entry.handler(payload); } catch (error) { console.error(error); }
    }
  };
  const listen = (event, handler) => {
    const id = nextId++;
    const name = String(event);
    listeners.set(id, { event: name, handler });
    return send({ kind: 'listen', name, id }).then(
      () => () => {
        if (listeners.delete(id)) send({ kind: 'unlisten', name, id }).catch(() => undefined);
      },
      (error) => { listeners.delete(id); throw error; });
  };
  const windowOp = (name, args) => send({ kind: 'window', name, args: args || {} }).then(() => undefined);
  const bridge = Object.freeze({
    core: Object.freeze({
      invoke: (command, args) => send({ kind: 'invoke', name: String(command), args: args === undefined ? {} : args }),
    }),
    event: Object.freeze({
      listen,
      emit: (event, payload) =>
        send({ kind: 'emit', name: String(event), payload: payload === undefined ? null : payload }).then(() => undefined),
    }),
    window: Object.freeze({
      label: () => Promise.resolve(LABEL),
      setTitle: (title) => windowOp('set_title', { title: String(title) }),
      setIcon: () => windowOp('set_icon'),
      startDragging: () => windowOp('start_dragging'),
      minimize: () => windowOp('minimize'),
    }),
  });
  const fixed = (value) => ({ value, writable: false, configurable: false, enumerable: false });
  for (const name of ['__TAVRIX_INTERNALS__', '__TAVRIX_IPC__', '__TAVRIX__']) Object.defineProperty(window, name, fixed(bridge));
  Object.defineProperty(window, DELIVER, fixed(deliver));
)JS";

void replace_all(std::string& text, std::string_view from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string make_bridge_secret() {
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::array<char, 32 * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  return std::string(hex.data(), bytes.size() * 2);
}

std::string bridge_script(std::string_view secret, std::string_view window_label) {
  std::string body = kScriptBody;
  // The label goes in last, so no marker inside it is ever replaced (the secret is hexadecimal).
  replace_all(body, "HANDLER", js_string(kBridgeHandlerName));
  replace_all(body, "DELIVER", js_string(kDeliverFunction));
  replace_all(body, "SECRET", js_string(secret));
  replace_all(body, "LABEL", js_string(window_label));
  return "(function () {\n  'use strict';" + body + "})();\n";
}

std::string deliver_script(std::string_view event, std::string_view json_payload) {
  const std::string fn = js_string(kDeliverFunction);
  return "(function () { const f = window[" + fn + "]; if (typeof f === 'function') f(" + js_string(event) + ", " +
         js_string(json_payload) + "); })();";
}

}  // namespace tavrix::desktop
