// The application's windows: one GtkWindow with one WebKitWebView per label, every page from the
// application's scheme with the bridge script in its top frame. All GTK work happens on the main
// thread; every WindowHost call is carried there (inline when already on it) and waited for.
// Owned by the desktop shell, which outlives every window; destroyed on the main thread.
#pragma once
#include <functional>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "desktop/bridge_dispatch.h"
#include "desktop/desktop_options.h"
#include "desktop/event_subscriptions.h"
#include "desktop/main_thread.h"
#include "desktop/page_source.h"
#include "shell/windows/window_host.h"

typedef struct _WebKitWebContext WebKitWebContext;

namespace tavrix::desktop {

class GtkWindowHost final : public shell::WindowHost {
 public:
  GtkWindowHost(MainThread& main, PageSource source, WindowHostOptions options);
  ~GtkWindowHost() override;
  GtkWindowHost(const GtkWindowHost&) = delete;
  GtkWindowHost& operator=(const GtkWindowHost&) = delete;

  // IPC calls of the pages go to this registry from now on.
  void attach(ipc::Registry& registry) { dispatch_.attach(registry); }

  bool exists(std::string_view label) override;
  bool create(const shell::WindowSpec& spec) override;
  bool show(std::string_view label) override;
  bool focus(std::string_view label) override;
  bool unminimize(std::string_view label) override;
  bool hide(std::string_view label) override;
  bool minimize(std::string_view label) override;
  std::optional<bool> is_maximized(std::string_view label) override;
  bool set_maximized(std::string_view label, bool maximized) override;
  std::optional<bool> is_devtools_open(std::string_view label) override;
  bool set_devtools_open(std::string_view label, bool open) override;
  bool set_title(std::string_view label, std::string_view title) override;
  bool eval_script(std::string_view label, std::string_view script) override;
  bool recover(std::string_view label) override;

  // Events: to every window whose page listens, or to one window when it listens. Never waits.
  void emit(std::string_view event, std::string json_payload);
  void emit_to(std::string_view label, std::string_view event, std::string json_payload);
  bool has_subscribers() const { return subscriptions_.any(); }

  // Every window destroyed (end of the loop).
  void close_all();

  // On the main thread: the visible page as PNG bytes, handed to `done` later on the main
  // thread (empty when none could be taken). For test artefacts.
  void snapshot(std::string_view label, std::function<void(std::string png)> done);
  // On the main thread: the script evaluated in the page, and `done` called later on the main
  // thread once the page has run it to its end or could not (no such window, a navigation).
  // For tests, which hand a page a script again only once it has run the last one.
  void evaluate_then(std::string_view label, std::string_view script, std::function<void()> done);

  struct Window;

 private:
  friend struct WindowCallbacks;
  Window* find(std::string_view label);
  void deliver(std::string_view label, const std::string& event, const std::string& json_payload);
  void on_close_requested(Window& window, bool& keep_open);
  void on_destroyed(Window& window);
  void on_bridge_message(Window& window, void* value, void* reply);
  Result<nlohmann::json> window_operation(std::string_view label, const BridgeRequest& request);

  MainThread& main_;
  PageSource source_;
  WindowHostOptions options_;
  std::string secret_;
  EventSubscriptions subscriptions_;
  BridgeDispatch dispatch_;
  WebKitWebContext* context_ = nullptr;
  std::map<std::string, std::unique_ptr<Window>, std::less<>> windows_;  // main thread only
};

}  // namespace tavrix::desktop
