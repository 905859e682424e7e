/*
 * Answers the web view's requests for the application's own scheme. WebKit calls the handler with
 * the registered page source; the address is checked against the prefix, cut down to path and
 * query, and handed to the source, whose bytes and media type become the response. Other
 * addresses, or a missing source, end in a not-found error.
 */
#include "desktop/app_scheme.h"

#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include "core/logging.h"
#include "desktop/log_target.h"

namespace tavrix::desktop {
namespace {

constexpr std::string_view kAppPrefix = "tavrix://localhost/";

void answer(WebKitURISchemeRequest* request, gpointer data) {
  const auto* source = static_cast<const PageSource*>(data);
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  if (!is_app_address(uri) || source == nullptr || !*source) {
    core::logger(kDesktopLogTarget)->debug("refused request for {}", uri);
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not an address of this application");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  ServedPage page = (*source)(page_address(uri));
  const auto size = static_cast<gint64>(page.bytes.size());
  // The bytes move to a heap string that GBytes points into without copying. The free function
  // deletes it when the last reference goes, which may be after this handler has returned.
  auto* owned = new std::string(std::move(page.bytes));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
  // The response holds its own reference to the stream, as the stream does to the bytes, so each
  // local reference is dropped once handed on.
  g_object_unref(stream);
  webkit_uri_scheme_response_set_content_type(response, page.media_type.c_str());
  // Module workers and WebAssembly streaming look at the header, not only at the response's type.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", page.media_type.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

}  // namespace

bool is_app_address(std::string_view uri) { return uri.substr(0, kAppPrefix.size()) == kAppPrefix; }

std::string app_address(std::string_view relative) {
  while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  return std::string(kAppPrefix) + std::string(relative);
}

std::string page_address(std::string_view uri) {
  std::string_view rest = uri.substr(kAppPrefix.size() - 1);  // keeps the "/"
  if (const auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
  return std::string(rest);
}

void register_app_scheme(WebKitWebContext* context, const PageSource* source) {
  webkit_web_context_register_uri_scheme(context, kAppScheme, answer, const_cast<PageSource*>(source), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

}  // namespace tavrix::desktop
