/*
 * Binds the Who-Is scanner and the device scan to their HTTP paths. The start and scan handlers
 * read an optional JSON body first and return its refusal unchanged, so the work behind them
 * starts only with a decoded body. The status handler writes its reply by hand from the scanner's
 * state.
 */
#include "devices/bacnet/bacnet_routes.h"

#include "core/json/writer.h"
#include "devices/bacnet/device_scan.h"
#include "http/body.h"
#include "http/router.h"
#include "http/status_reply.h"

namespace tavrix::devices::bacnet {
namespace {

// An optional JSON body: none gives an empty object; a body that is not JSON is refused.
std::optional<http::Response> read_optional_body(const http::Request& request, nlohmann::json& out) {
  // Set before the early return, so a request without a body hands an empty object to the scan
  // rather than null.
  out = nlohmann::json::object();
  if (!http::carries_optional_body(request)) return std::nullopt;
  auto decoded = http::decode_body<nlohmann::json>(request.header("content-type"), request.body);
  if (!decoded) return http::refusal(decoded);
  out = std::move(*decoded.value);
  return std::nullopt;
}

http::Response whois_status(const WhoIsState& state) {
  // Each device keeps its own key order; the reply's own keys stay in byte order.
  const bool running = state.running();
  // Read ahead of the device list, so a reply that says the scan is not running carries a list
  // taken after that was seen.
  core::json::JsonWriter w;
  w.begin_object().key("devices").begin_array();
  for (const auto& device : state.devices()) write_bacnet_device(w, device);
  w.end_array().field("isRunning", running).field("status", "success").end_object();
  http::Response response;
  response.body = w.take();
  return response;
}

}  // namespace

void register_bacnet_routes(http::Router& router, WhoIsScanner& scanner, ExchangeOptions scan_reads) {
  router.post(kWhoIsStartPath, [&scanner](http::Request& request) {
    nlohmann::json body;
    if (auto refused = read_optional_body(request, body)) return *refused;
    return http::status_success_message(scanner.start(body));
  });
  router.post(kWhoIsStopPath, [&scanner](http::Request&) {
    scanner.stop();
    return http::status_success_message(kWhoIsStoppedText);
  });
  router.get(kWhoIsStatusPath, [&scanner](http::Request&) { return whois_status(scanner.state()); });
  // The options are captured by value because the parameter is gone once registration returns; the
  // scanner is captured by reference and has to live on.
  router.post(kScanDevicePath, [scan_reads](http::Request& request) {
    nlohmann::json body;
    if (auto refused = read_optional_body(request, body)) return *refused;
    auto points = bacnet_scan_device(body, scan_reads);
    if (!points) return http::status_error(points.error());
    return http::status_success(nlohmann::json{{"points", std::move(points.value())}});
  });
}

}  // namespace tavrix::devices::bacnet
