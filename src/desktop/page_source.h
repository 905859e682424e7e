// Where the windows' own pages come from: the embedded front end in the application, a test's
// own pages in tests. The address is the path and query after the host ("/index.html?viewer=true").
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace tavrix::desktop {

struct ServedPage {
  std::string media_type;  // e.g. "text/html", "text/javascript", "application/wasm"
  std::string bytes;
};

using PageSource = std::function<ServedPage(std::string_view address)>;

}  // namespace tavrix::desktop
