#include "desktop/gtk_window_host.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "core/logging.h"
#include "desktop/app_scheme.h"
#include "desktop/bridge_script.h"
#include "desktop/close_action.h"
#include "desktop/log_target.h"

namespace tavrix::desktop {
namespace {



// One answer for one script message, given on the main thread, whatever thread produced it.
class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
  ~PendingReply() { release(); }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  void finish(const Result<nlohmann::json>& result) {
    if (reply_ == nullptr) return;
    if (result) {
      const std::string text = result->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      JSCValue* value = jsc_value_new_string(context_, text.c_str());
      webkit_script_message_reply_return_value(reply_, value);
      g_object_unref(value);
    } else {
      webkit_script_message_reply_return_error_message(reply_, result.error().c_str());
    }
    release();
  }

 private:
  void release() {
    if (reply_ != nullptr) webkit_script_message_reply_unref(reply_);
    if (context_ != nullptr) g_object_unref(context_);
    reply_ = nullptr;
    context_ = nullptr;
  }
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

}  // namespace

struct GtkWindowHost::Window {
  GtkWindowHost* host = nullptr;
  std::string label;
  GtkWidget* widget = nullptr;
  WebKitWebView* view = nullptr;
  WebKitUserContentManager* content = nullptr;  // our reference, dropped when the window goes
  bool devtools_open = false;
};

// GTK and WebKit signal handlers; `data` is always the Window.
struct WindowCallbacks {
  static gboolean delete_event(GtkWidget*, GdkEvent*, gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    bool keep_open = false;
    window->host->on_close_requested(*window, keep_open);
    return keep_open ? TRUE : FALSE;
  }

  static void destroyed(GtkWidget*, gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    window->host->on_destroyed(*window);
  }

  static gboolean message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    window->host->on_bridge_message(*window, value, reply);
    return TRUE;
  }

  // A window shows only the application's pages: a main-frame document from anywhere else is
  // never committed. Frames inside a page (a plug-in's web page) load as in a browser; the
  // navigation decision cannot tell frames apart, the response decision can.
  static gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      log()->warn("window '{}': new window for {} not opened", window->label,
                  webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
      if (webkit_response_policy_decision_is_main_frame_main_resource(response) && !is_app_address(uri ? uri : "")) {
        log()->warn("window '{}': navigation to {} blocked", window->label, uri ? uri : "");
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
    }
    return FALSE;
  }

  // A foreign address that fails before answering (no such host) shows no error page either.
  static gboolean load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    if (uri != nullptr && is_app_address(uri)) return FALSE;
    log()->debug("window '{}': {} not loaded: {}", window->label, uri ? uri : "", error ? error->message : "");
    return TRUE;
  }

  static void load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    // A new document: the old page's listeners are gone with it.
    if (event == WEBKIT_LOAD_COMMITTED) window->host->subscriptions_.drop_window(window->label);
  }

  static GtkWidget* create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    log()->warn("window '{}': page asked for a new window ({}), not opened", window->label,
                webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    return nullptr;
  }

  static void web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    window->host->subscriptions_.drop_window(window->label);
    if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
      core::console_error_line("[Window] ❌ The page of window '" + window->label + "' ended unexpectedly (" +
                               (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit" : "crash") + ")");
    }
  }

  static void inspector_closed(WebKitWebInspector*, gpointer data) {
    static_cast<GtkWindowHost::Window*>(data)->devtools_open = false;
  }

  static void snapshot_done(GObject* source, GAsyncResult* result, gpointer data) {
    auto* done = static_cast<std::function<void(std::string)>*>(data);
    std::string png;
    GError* error = nullptr;
    cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (surface != nullptr) {
      cairo_surface_write_to_png_stream(
          surface,
          [](void* closure, const unsigned char* bytes, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes), length);
            return CAIRO_STATUS_SUCCESS;
          },
          &png);
      cairo_surface_destroy(surface);
    }
    if (error != nullptr) g_error_free(error);
    (*done)(std::move(png));
    delete done;
  }
  static void evaluated(GObject* source, GAsyncResult* result, gpointer data) {
    auto* done = static_cast<std::function<void()>*>(data);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (value != nullptr) g_object_unref(value);
    if (error != nullptr) g_error_free(error);
    (*done)();
    delete done;
  }
};

GtkWindowHost::GtkWindowHost(MainThread& main, PageSource source, WindowHostOptions options)
    : main_(main),
      source_(std::move(source)),
      options_(std::move(options)),
      secret_(make_bridge_secret()),
      dispatch_(BridgeDispatchDeps{
          options_.is_granted, &subscriptions_,
          [this](std::string_view event, std::string payload) { emit(event, std::move(payload)); },
          [this](std::string_view label, const BridgeRequest& request) { return window_operation(label, request); }}) {
  if (options_.website_data_dir) {
    const std::string data = (*options_.website_data_dir / "data").string();
    const std::string cache = (*options_.website_data_dir / "cache").string();
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                                        "base-cache-directory", cache.c_str(), nullptr);
    context_ = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
  } else {
    context_ = webkit_web_context_new_ephemeral();
  }
  register_app_scheme(context_, &source_);
}

GtkWindowHost::~GtkWindowHost() {
  close_all();
  g_object_unref(context_);
}

GtkWindowHost::Window* GtkWindowHost::find(std::string_view label) {
  const auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

bool GtkWindowHost::exists(std::string_view label) {
  return main_.call([&] { return find(label) != nullptr; }).value_or(false);
}

bool GtkWindowHost::create(const shell::WindowSpec& spec) {
  return main_
      .call([&] {
        if (options_.is_valid_label && !options_.is_valid_label(spec.label)) {
          log()->warn("window '{}' not created: not a valid label", spec.label);
          return false;
        }
        if (find(spec.label) != nullptr) {
          log()->debug("window '{}' not created: the label is in use", spec.label);
          return false;
        }
        auto owned = std::make_unique<Window>();
        Window* window = owned.get();
        window->host = this;
        window->label = spec.label;

        window->content = webkit_user_content_manager_new();
        const gchar* const allow[] = {"tavrix://localhost/*", nullptr};
        WebKitUserScript* script =
            webkit_user_script_new(bridge_script(secret_, spec.label, options_.api_base).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
        webkit_user_content_manager_add_script(window->content, script);
        webkit_user_script_unref(script);
        webkit_user_content_manager_register_script_message_handler_with_reply(window->content, kBridgeHandlerName,
                                                                                nullptr);
        g_signal_connect(window->content, (std::string("script-message-with-reply-received::") + kBridgeHandlerName).c_str(),
                         G_CALLBACK(WindowCallbacks::message), window);

        window->view = WEBKIT_WEB_VIEW(
            g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager", window->content, nullptr));
        WebKitSettings* settings = webkit_web_view_get_settings(window->view);
        webkit_settings_set_enable_developer_extras(settings, TRUE);
        webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
        if (!options_.hardware_acceleration) {
          webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        }
        g_signal_connect(window->view, "decide-policy", G_CALLBACK(WindowCallbacks::decide_policy), window);
        g_signal_connect(window->view, "load-failed", G_CALLBACK(WindowCallbacks::load_failed), window);
        g_signal_connect(window->view, "load-changed", G_CALLBACK(WindowCallbacks::load_changed), window);
        g_signal_connect(window->view, "create", G_CALLBACK(WindowCallbacks::create), window);
        g_signal_connect(window->view, "web-process-terminated", G_CALLBACK(WindowCallbacks::web_process_terminated),
                         window);
        g_signal_connect(webkit_web_view_get_inspector(window->view), "closed",
                         G_CALLBACK(WindowCallbacks::inspector_closed), window);

        window->widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(window->widget), spec.title.c_str());
        gtk_window_set_default_size(GTK_WINDOW(window->widget), spec.inner_size.width, spec.inner_size.height);
        if (spec.min_inner_size) {
          gtk_widget_set_size_request(GTK_WIDGET(window->view), spec.min_inner_size->width, spec.min_inner_size->height);
        }
        gtk_container_add(GTK_CONTAINER(window->widget), GTK_WIDGET(window->view));
        if (spec.maximized) gtk_window_maximize(GTK_WINDOW(window->widget));
        g_signal_connect(window->widget, "delete-event", G_CALLBACK(WindowCallbacks::delete_event), window);
        g_signal_connect(window->widget, "destroy", G_CALLBACK(WindowCallbacks::destroyed), window);

        windows_.emplace(spec.label, std::move(owned));
        webkit_web_view_load_uri(window->view, app_address(spec.address).c_str());
        gtk_widget_show_all(window->widget);
        gtk_window_present(GTK_WINDOW(window->widget));
        return true;
      })
      .value_or(false);
}

namespace {

template <typename F>
bool with_window(MainThread& main, F&& body) {
  return main.call(std::forward<F>(body)).value_or(false);
}

}  // namespace

bool GtkWindowHost::show(std::string_view label) {
  return with_window(main_, [&] {
    Window* w = find(label);
    if (w == nullptr) return false;
    gtk_widget_show(w->widget);
    return true;
  });
}

bool GtkWindowHost::focus(std::string_view label) {
  return with_window(main_, [&] {
    Window* w = find(label);
    if (w == nullptr) return false;
    gtk_window_present(GTK_WINDOW(w->widget));
    return true;
  });
}

bool GtkWindowHost::unminimize(std::string_view label) {
  return with_window(main_, [&] {
    Window* w = find(label);
    if (w == nullptr) return false;
    gtk_window_deiconify(GTK_WINDOW(w->widget));
    return true;
  });
}

bool GtkWindowHost::hide(std::string_view label) {
  return with_window(main_, [&] {
    Window* w = find(label);
    if (w == nullptr) return false;
    gtk_widget_hide(w->widget);
    return true;
  });
}

bool GtkWindowHost::minimize(std::string_view label) {
  return with_window(main_, [&] {
    Window* w = find(label);
    if (w == nullptr) return false;
    gtk_window_iconify(GTK_WINDOW(w->widget));
    return true;
  });
}

std::optional<bool> GtkWindowHost::is_maximized(std::string_view label) {
  return main_
      .call([&]() -> std::optional<bool> {
        Window* w = find(label);
        if (w == nullptr) return std::nullopt;
        return gtk_window_is_maximized(GTK_WINDOW(w->widget)) != FALSE;
      })
      .value_or(std::nullopt);
}

bool GtkWindowHost::set_maximized(std::string_view label, bool maximized) {
  return with_window(main_, [&] {
    Window* w = find(label);
    if (w == nullptr) return false;
    if (maximized) {
      gtk_window_maximize(GTK_WINDOW(w->widget));
    } else {
      gtk_window_unmaximize(GTK_WINDOW(w->widget));
    }
    return true;
  });
}

std::optional<bool> GtkWindowHost::is_devtools_open(std::string_view label) {
  return main_
      .call([&]() -> std::optional<bool> {
        Window* w = find(label);
        if (w == nullptr) return std::nullopt;
        return w->devtools_open;
      })
      .value_or(std::nullopt);
}

bool GtkWindowHost::set_devtools_open(std::string_view label, bool open) {
  return with_window(main_, [&] {
    Window* w = find(label);
    if (w == nullptr) return false;
    WebKitWebInspector* inspector = webkit_web_view_get_inspector(w->view);
    if (open) {
      webkit_web_inspector_show(inspector);
    } else {
      webkit_web_inspector_close(inspector);
    }
    w->devtools_open = open;
    return true;
  });
}

bool GtkWindowHost::set_title(std::string_view label, std::string_view title) {
  return with_window(main_, [&] {
    Window* w = find(label);
    if (w == nullptr) return false;
    gtk_window_set_title(GTK_WINDOW(w->widget), std::string(title).c_str());
    return true;
  });
}

bool GtkWindowHost::eval_script(std::string_view label, std::string_view script) {
  return with_window(main_, [&] {
    Window* w = find(label);
    if (w == nullptr) return false;
    webkit_web_view_evaluate_javascript(w->view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
    return true;
  });
}

// A hung page runs no script, so the reload cannot come from inside it: its web process is ended
// and the same address loaded in a new one.
bool GtkWindowHost::recover(std::string_view label) {
  return with_window(main_, [&] {
    Window* w = find(label);
    if (w == nullptr) return false;
    webkit_web_view_terminate_web_process(w->view);
    webkit_web_view_reload(w->view);
    return true;
  });
}

void GtkWindowHost::emit(std::string_view event, std::string json_payload) {
  const auto labels = subscriptions_.windows_listening(event);
  if (labels.empty()) return;
  main_.post([this, labels, event = std::string(event), payload = std::move(json_payload)] {
    for (const auto& label : labels) deliver(label, event, payload);
  });
}

void GtkWindowHost::emit_to(std::string_view label, std::string_view event, std::string json_payload) {
  const auto labels = subscriptions_.windows_listening(event);
  if (std::find(labels.begin(), labels.end(), label) == labels.end()) return;
  main_.post([this, label = std::string(label), event = std::string(event), payload = std::move(json_payload)] {
    deliver(label, event, payload);
  });
}

void GtkWindowHost::deliver(std::string_view label, const std::string& event, const std::string& json_payload) {
  Window* w = find(label);
  if (w == nullptr) return;
  const std::string script = deliver_script(event, json_payload);
  webkit_web_view_evaluate_javascript(w->view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

void GtkWindowHost::on_close_requested(Window& window, bool& keep_open) {
  switch (close_action_for(window.label)) {
    case CloseAction::kAskPage:
      emit_to(window.label, kMainCloseRequestedEvent, "null");
      keep_open = true;
      return;
    case CloseAction::kHide:
      gtk_widget_hide(window.widget);
      keep_open = true;
      return;
    case CloseAction::kDestroy:
      keep_open = false;
      return;
  }
}

void GtkWindowHost::on_destroyed(Window& window) {
  const std::string label = window.label;
  g_signal_handlers_disconnect_by_data(window.content, &window);
  g_signal_handlers_disconnect_by_data(window.view, &window);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_inspector(window.view), &window);
  g_object_unref(window.content);
  subscriptions_.drop_window(label);
  windows_.erase(label);  // `window` is gone from here on
}

void GtkWindowHost::close_all() {
  std::vector<GtkWidget*> widgets;
  for (const auto& [label, window] : windows_) widgets.push_back(window->widget);
  for (GtkWidget* widget : widgets) gtk_widget_destroy(widget);
}

void GtkWindowHost::on_bridge_message(Window& window, void* value_pointer, void* reply_pointer) {
  auto* value = static_cast<JSCValue*>(value_pointer);
  auto* reply = static_cast<WebKitScriptMessageReply*>(reply_pointer);
  const char* uri = webkit_web_view_get_uri(window.view);
  Result<BridgeRequest> request = make_error(kBridgeRefusedText);
  if (uri != nullptr && is_app_address(uri) && jsc_value_is_string(value)) {
    gchar* text = jsc_value_to_string(value);
    request = parse_bridge_message(text, secret_);
    g_free(text);
  }
  if (!request) {
    log()->warn("window '{}': {}", window.label, request.error());
    webkit_script_message_reply_return_error_message(reply, request.error().c_str());
    return;
  }
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  dispatch_.handle(window.label, std::move(*request), [this, pending](Result<nlohmann::json> result) {
    if (main_.on_main_thread()) {
      pending->finish(result);
      return;
    }
    main_.post([pending, result = std::move(result)] { pending->finish(result); });
  });
}

Result<nlohmann::json> GtkWindowHost::window_operation(std::string_view label, const BridgeRequest& request) {
  Window* w = find(label);
  if (w == nullptr) return nlohmann::json();
  if (request.name == "set_title") {
    const auto title = request.args.find("title");
    if (title != request.args.end() && title->is_string()) {
      gtk_window_set_title(GTK_WINDOW(w->widget), title->get_ref<const std::string&>().c_str());
    }
    return nlohmann::json();
  }
  if (request.name == "start_dragging") {
    GdkDisplay* display = gtk_widget_get_display(w->widget);
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    gint x = 0;
    gint y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(GTK_WINDOW(w->widget), 1, x, y, GDK_CURRENT_TIME);
    return nlohmann::json();
  }
  return make_error(permission_denied_text(label, required_operation(request)));
}

void GtkWindowHost::snapshot(std::string_view label, std::function<void(std::string png)> done) {
  Window* w = find(label);
  if (w == nullptr) {
    done({});
    return;
  }
  webkit_web_view_get_snapshot(w->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                               WindowCallbacks::snapshot_done, new std::function<void(std::string)>(std::move(done)));
}

void GtkWindowHost::evaluate_then(std::string_view label, std::string_view script, std::function<void()> done) {
  Window* w = find(label);
  if (w == nullptr) {
    done();
    return;
  }
  webkit_web_view_evaluate_javascript(w->view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, WindowCallbacks::evaluated, new std::function<void()>(std::move(done)));
}

}  // namespace tavrix::desktop
