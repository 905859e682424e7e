// The application's windows: one GtkWindow with one WebKitWebView per label, every page from the
// application's scheme with the bridge script in its top frame. All GTK work happens on the main
// thread; every WindowHost call is carried there (inline when already on it) and waited for.
// Owned by the desktop shell, which outlives every window; destroyed on the main thread.
#pragma once
#include <algorithm>
#include <chrono>
#include <functional>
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
typedef struct _WebKitSettings WebKitSettings;

namespace tavrix::desktop {

class GtkWindowHost final : public shell::WindowHost {
 public:
  // How long a page has to take the main window's close request before the window closes
  // without it when its process no longer answers the engine or the user asks again; a page
  // whose process answers is given up to kCloseGiveUp (it may be busy saving).
  static constexpr std::chrono::milliseconds kCloseAnswerBound{5000};
  static constexpr std::chrono::milliseconds kCloseGiveUp{30000};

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
  // The main window: what the desktop shell set with on_main_closed (hide, or end the
  // application); any other window hides.
  bool close(std::string_view label) override;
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

  // What closing the main window does once its page agreed or cannot answer; unset, it hides.
  // Set once, before the loop runs.
  void on_main_closed(std::function<void()> close_main) { close_main_ = std::move(close_main); }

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
  void close_now(Window& window);
  void on_destroyed(Window& window);
  void on_page_ended(Window& window, bool memory_limit);
  void reload_now(Window& window);
  static void use_safe_settings(WebKitSettings* settings);
  void on_bridge_message(Window& window, void* value, void* reply);
  Result<nlohmann::json> window_operation(std::string_view label, const BridgeRequest& request);

  MainThread& main_;
  PageSource source_;
  WindowHostOptions options_;
  std::string secret_;
  EventSubscriptions subscriptions_;
  BridgeDispatch dispatch_;
  WebKitWebContext* context_ = nullptr;
  std::function<void()> close_main_;
  // Set after a page ended twice within minutes: every window draws without the GPU.
  bool safe_settings_ = false;
  std::map<std::string, std::unique_ptr<Window>, std::less<>> windows_;  // main thread only
};

}  // namespace tavrix::desktop
