// The windows' origin, tavrix://localhost: a scheme of the web context answered from the page
// source. It is registered secure (so the page may call the loopback API as a trustworthy origin)
// and CORS-enabled (so the loopback server's CORS rule for this origin applies to its requests).
#pragma once
#include <string>
#include <string_view>

#include "desktop/page_source.h"

typedef struct _WebKitWebContext WebKitWebContext;

namespace tavrix::desktop {

inline constexpr const char* kAppScheme = "tavrix";
inline constexpr const char* kAppOrigin = "tavrix://localhost";

// True for addresses of the application's own pages: tavrix://localhost/ and below.
bool is_app_address(std::string_view uri);

// A window address relative to the front end's root ("index.html#/edit") made absolute.
std::string app_address(std::string_view relative);

// The path and query of an application address, as the page source takes it ("/" at least).
std::string page_address(std::string_view uri);

// Registers the scheme on the context; `source` must outlive the context.
void register_app_scheme(WebKitWebContext* context, const PageSource* source);

}  // namespace tavrix::desktop
