/*
 * Builds the JavaScript the shell runs in its pages: one script for document start and one short
 * script per event. Values enter the fixed page text as complete string literals that take the
 * place of bare marker words. On the page side a request travels as JSON text with the secret
 * added, and its promise settles with the parsed reply. Listeners stay in a map in the page; the
 * event script calls the installed deliver function, which runs those registered for that event
 * name.
 */
#include "desktop/bridge_script.h"

#include <sodium.h>

#include <array>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace tavrix::desktop {
namespace {

// A JS string literal (JSON's form, ASCII only so no line separator can end it).
std::string js_string(std::string_view text) {
  // The literal comes with its quotes: a"b turns into "a\"b". Bytes that are not valid UTF-8
  // become the replacement character, where the default handler would throw.
  return nlohmann::json(std::string(text)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

// HANDLER, DELIVER, SECRET, LABEL and API_BASE are replaced wherever they occur, even inside a
// longer word, so new text here must avoid them in capitals. A listener enters the map before its
// request is sent, so an event that overtakes the reply still reaches it; a refused request takes
// it out again. Delivery walks a copy of the map's values, so a handler may add or remove
// listeners.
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
    apiBase: API_BASE,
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

// One pass over the body, so no marker inside an inserted text (a label) is ever replaced.
std::string fill_markers(std::string_view body, const std::vector<std::pair<std::string_view, std::string>>& values) {
  // The first marker in the list that matches wins, so a marker that begins another one would have
  // to stand after it.
  std::string out;
  out.reserve(body.size() + 256);
  for (std::size_t at = 0; at < body.size();) {
    bool replaced = false;
    for (const auto& [marker, value] : values) {
      // Near the end substr returns fewer characters than the marker has, which simply does not
      // match.
      if (body.substr(at, marker.size()) == marker) {
        out += value;
        at += marker.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += body[at++];
  }
  return out;
}

}  // namespace

std::string make_bridge_secret() {
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // 64 digits and the terminating zero that sodium_bin2hex writes; the returned string leaves the
  // zero out.
  std::array<char, 32 * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  return std::string(hex.data(), bytes.size() * 2);
}

std::string bridge_script(std::string_view secret, std::string_view window_label, std::string_view api_base) {
  const std::string body = fill_markers(kScriptBody, {{"HANDLER", js_string(kBridgeHandlerName)},
                                                      {"DELIVER", js_string(kDeliverFunction)},
                                                      {"SECRET", js_string(secret)},
                                                      {"LABEL", js_string(window_label)},
                                                      {"API_BASE", js_string(api_base)}});
  // The wrapping function keeps the body's names out of the page's global scope and makes its
  // early returns legal.
  return "(function () {\n  'use strict';" + body + "})();\n";
}

// The payload travels as a string literal that the page parses: {"a":1} is sent as "{\"a\":1}". A
// document without the deliver function ignores the call.
std::string deliver_script(std::string_view event, std::string_view json_payload) {
  const std::string fn = js_string(kDeliverFunction);
  return "(function () { const f = window[" + fn + "]; if (typeof f === 'function') f(" + js_string(event) + ", " +
         js_string(json_payload) + "); })();";
}

}  // namespace tavrix::desktop
