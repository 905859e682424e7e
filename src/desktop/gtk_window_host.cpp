/*
 * Runs the application's web view windows on the GTK main thread and connects their pages to the
 * shell. Public calls are carried to that thread and look the window up by label; GTK and WebKit
 * signals come back through static callbacks that hold a raw Window pointer. A page's message is
 * checked, dispatched and answered once, while events go only to windows whose page subscribed.
 * Close requests and ended pages each have a timer in the Window, which must be removed before the
 * Window is freed. The web context is shared by all windows and outlives them.
 */
#include "desktop/gtk_window_host.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "core/logging.h"
#include "core/system_log.h"
#include "desktop/app_scheme.h"
#include "desktop/bridge_script.h"
#include "desktop/close_action.h"
#include "desktop/descriptor_inheritance.h"
#include "desktop/log_target.h"
#include "desktop/page_recovery.h"
#include "shell/windows/window_labels.h"

namespace tavrix::desktop {
namespace {

// Shown in place of a page that ended too often to be reloaded again: a frozen last frame would
// look live.
constexpr const char* kGivenUpPage =
    "<!doctype html><html lang=\"ko\"><head><meta charset=\"utf-8\"><title>Tavrix</title></head>"
    "<body style=\"font-family:sans-serif;background:#0f172a;color:#e2e8f0;display:flex;align-items:center;"
    "justify-content:center;height:100vh;margin:0\"><p data-testid=\"page-given-up\">"
    "화면 프로세스가 반복해서 종료되어 자동 복구를 멈췄습니다. 창을 닫은 뒤 Tavrix를 다시 실행해 주세요."
    "</p></body></html>";


// One answer for one script message, given on the main thread, whatever thread produced it.
class PendingReply {
 public:
  // Takes its own references because an answer may come long after the signal handler that
  // supplied both objects has returned.
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
  ~PendingReply() { release(); }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  void finish(const Result<nlohmann::json>& result) {
    // The first answer wins: finish() releases the reply, so a second call finds null and does
    // nothing.
    if (reply_ == nullptr) return;
    if (result) {
      // The page receives JSON text, not an object, and its send() parses it: an empty result
      // travels as the text null and becomes null there. Invalid UTF-8 is replaced, since dump
      // would otherwise throw.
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
  // Runs after an answer and again in the destructor; clearing both pointers makes the second run
  // do nothing.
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

// Everything that belongs to one window, owned by windows_ under its label. Signal handlers and
// timers hold its plain address, so it must stay at one place in memory until on_destroyed has
// disconnected and removed them.
struct GtkWindowHost::Window {
  GtkWindowHost* host = nullptr;
  std::string label;
  GtkWidget* widget = nullptr;
  WebKitWebView* view = nullptr;
  WebKitUserContentManager* content = nullptr;  // our reference, dropped when the window goes
  // Set by set_devtools_open and cleared when the inspector reports that it was closed.
  bool devtools_open = false;
  // Between an unasked end of the web process and the commit of the reloaded page.
  bool page_gone = false;
  PageRecovery recovery;
  guint reload_source = 0;  // a reload waiting out its pause
  // A close request handed to the page that its script has not yet taken: the window closes
  // without the page when the bound passes first.
  guint close_unanswered_source = 0;
  // Number of the latest request sent to the page, counted from 1, so that a late delivery of an
  // older one can be told apart.
  std::uint64_t close_request = 0;
  int close_waits = 0;  // bounds passed without an answer
};

namespace {

// Which close request of which window a finished delivery answers; the window may be gone.
struct CloseDelivery {
  // Holds the label and not a Window pointer: the delivery can finish after the window was freed,
  // and find() then answers null.
  GtkWindowHost* host;
  std::string label;
  std::uint64_t request;
};

}  // namespace

// GTK and WebKit signal handlers; `data` is always the Window.
struct WindowCallbacks {
  // TRUE stops GTK here and leaves the window alive; FALSE lets its default handler destroy the
  // widget, which leads to destroyed() below.
  static gboolean delete_event(GtkWidget*, GdkEvent*, gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    bool keep_open = false;
    window->host->on_close_requested(*window, keep_open);
    return keep_open ? TRUE : FALSE;
  }

  static void destroyed(GtkWidget*, gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    // This frees the Window, so nothing may touch the pointer afterwards.
    window->host->on_destroyed(*window);
  }

  static gboolean message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    window->host->on_bridge_message(*window, value, reply);
    // TRUE tells WebKit that the reply is taken care of, also when the answer is given later.
    return TRUE;
  }

  // A window shows only the application's pages: a main-frame document from anywhere else is
  // never committed. Frames inside a page (a plug-in's web page) load as in a browser; the
  // navigation decision cannot tell frames apart, the response decision can.
  static gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    // A link or script that wants a new window is refused before any load starts. TRUE means the
    // decision was made here; the FALSE at the end leaves it to WebKit.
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
      // Only the main document of the top frame is tested, so images, scripts and inner frames
      // from other addresses pass on to WebKit's own decision.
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
    // FALSE lets WebKit show its error page for the application's own addresses; TRUE suppresses
    // it.
    if (uri != nullptr && is_app_address(uri)) return FALSE;
    log()->debug("window '{}': {} not loaded: {}", window->label, uri ? uri : "", error ? error->message : "");
    return TRUE;
  }

  static void load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    // A new document: the old page's listeners are gone with it.
    if (event == WEBKIT_LOAD_COMMITTED) {
      window->host->subscriptions_.drop_window(window->label);
      window->page_gone = false;
    }
  }

  static GtkWidget* create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    log()->warn("window '{}': page asked for a new window ({}), not opened", window->label,
                webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    // A null view tells WebKit that no window was made for the request.
    return nullptr;
  }

  static void web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    // Done for a deliberate end too: the listeners died with the process, and emit() would
    // otherwise go on sending scripts to this window until the next page commits.
    window->host->subscriptions_.drop_window(window->label);
    // Ended on purpose (a recovery of a hung page, a closing window): whoever ended it goes on.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    window->host->on_page_ended(*window, reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT);
  }

  // Still no answer: a page whose process answers the engine is only slow (it may be saving), and
  // is given the time; one that hangs or is gone no longer holds the window.
  static gboolean close_unanswered(gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    // Counts the bounds that have passed. Were the give-up time four bounds long, a responsive
    // page would be waited for after bounds 1 to 3, and the window would close at the fourth,
    // where 4 < 4 fails. A page that is gone or hangs loses its window at the first.
    ++window->close_waits;
    if (!window->page_gone && webkit_web_view_get_is_web_process_responsive(window->view) &&
        window->close_waits * GtkWindowHost::kCloseAnswerBound < GtkWindowHost::kCloseGiveUp)
      return G_SOURCE_CONTINUE;
    // Cleared before close_now, which would otherwise remove the very source that is running; the
    // return value removes it.
    window->close_unanswered_source = 0;
    core::console_line("[Window] The page of window '" + window->label +
                       "' did not take the close request; the window closes without it");
    window->host->close_now(*window);
    return G_SOURCE_REMOVE;
  }

  // The page's script ran the close request's listeners: the page answers (its own question, or
  // its own close), whatever it decides.
  static void close_delivered(GObject*, GAsyncResult* result, gpointer data) {
    // Takes over the object made in on_close_requested, so it is freed on each way out.
    std::unique_ptr<CloseDelivery> delivery(static_cast<CloseDelivery*>(data));
    GtkWindowHost::Window* window = delivery->host->find(delivery->label);
    (void)result;
    // The timer is stopped only for the request it was started for. If the window has gone, a
    // newer request is waiting or the timer has already ended, this delivery has nothing left to
    // settle.
    if (window == nullptr || window->close_request != delivery->request || window->close_unanswered_source == 0) return;
    g_source_remove(window->close_unanswered_source);
    window->close_unanswered_source = 0;
  }

  static gboolean reload_due(gpointer data) {
    auto* window = static_cast<GtkWindowHost::Window*>(data);
    // The source ends with this call, so its id must not stay behind for on_page_ended or
    // on_destroyed to remove a second time.
    window->reload_source = 0;
    window->host->reload_now(*window);
    return G_SOURCE_REMOVE;
  }

  static void inspector_closed(WebKitWebInspector*, gpointer data) {
    static_cast<GtkWindowHost::Window*>(data)->devtools_open = false;
  }

  static void snapshot_done(GObject* source, GAsyncResult* result, gpointer data) {
    // The callback was put on the heap by snapshot(); it is called once and deleted here.
    auto* done = static_cast<std::function<void(std::string)>*>(data);
    std::string png;
    GError* error = nullptr;
    cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
    // Without a surface the string stays empty, and that is how the caller learns of a failure.
    if (surface != nullptr) {
      cairo_surface_write_to_png_stream(
          surface,
          [](void* closure, const unsigned char* bytes, unsigned int length) {
            // Cairo hands the PNG over in pieces, in order, so appending them gives the whole
            // file.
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
    // Calls back whether the script succeeded or threw; the result and the error are dropped, so
    // the caller learns only that evaluation has finished.
    auto* done = static_cast<std::function<void()>*>(data);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (value != nullptr) g_object_unref(value);
    if (error != nullptr) g_error_free(error);
    (*done)();
    delete done;
  }
};

// The dispatcher's callbacks hold this host's address: a page's emit comes back through emit(), a
// window operation through window_operation(). The host must therefore stay where it was built.
GtkWindowHost::GtkWindowHost(MainThread& main, PageSource source, WindowHostOptions options)
    : main_(main),
      source_(std::move(source)),
      options_(std::move(options)),
      secret_(make_bridge_secret()),
      dispatch_(BridgeDispatchDeps{
          options_.is_granted, &subscriptions_,
          [this](std::string_view event, std::string payload) { emit(event, std::move(payload)); },
          [this](std::string_view label, const BridgeRequest& request) { return window_operation(label, request); }}) {
  // With a folder, storage and cache go to its "data" and "cache" subfolders; without one the
  // context is ephemeral and nothing outlives the process.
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
  // The context is given the address of source_, so the member must not be replaced while the
  // context is in use.
  register_app_scheme(context_, &source_);
  // The script runtime opens its random device, inheritable, the first time it needs a random
  // number; left to itself that is on one of the engine's threads while the first window starts
  // the network helper. A script context needs one at once, so the device is open, and marked
  // below, before any helper starts. (Made before the web context, it would keep the engine's
  // remote inspector from starting.)
  g_object_unref(jsc_context_new());
  mark_descriptors_close_on_exec();
}

GtkWindowHost::~GtkWindowHost() {
  // Views go before the context they were made with. With no window left this does nothing, so an
  // earlier close_all does no harm.
  close_all();
  g_object_unref(context_);
}

// Reads windows_ without a lock, so it belongs on the main thread. The pointer is good until that
// window is destroyed.
GtkWindowHost::Window* GtkWindowHost::find(std::string_view label) {
  const auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

bool GtkWindowHost::exists(std::string_view label) {
  // A call that the main thread could not run counts as no.
  return main_.call([&] { return find(label) != nullptr; }).value_or(false);
}

// Builds the window in a fixed order: content manager and bridge script, view and settings, signal
// handlers, GTK window, entry in windows_, and the load last. False means an invalid label, a
// label in use or a main thread that cannot take the call; a window that exists is left untouched.
bool GtkWindowHost::create(const shell::WindowSpec& spec) {
  return main_
      .call([&] {
        if (options_.is_valid_label && !options_.is_valid_label(spec.label)) {
          log()->warn("window '{}' not created: not a valid label", spec.label);
          return false;
        }
        // Labels are the keys of windows_ and of the subscriptions, so a second window under one
        // label would mix up their events.
        if (find(spec.label) != nullptr) {
          log()->debug("window '{}' not created: the label is in use", spec.label);
          return false;
        }
        auto owned = std::make_unique<Window>();
        Window* window = owned.get();
        window->host = this;
        window->label = spec.label;

        // This reference is kept beside the one the view takes, so the manager is still there when
        // on_destroyed disconnects its handlers.
        window->content = webkit_user_content_manager_new();
        // The script carries the secret, so injection is limited to documents that match this
        // pattern, and there to the top frame.
        const gchar* const allow[] = {"tavrix://localhost/*", nullptr};
        WebKitUserScript* script =
            webkit_user_script_new(bridge_script(secret_, spec.label, options_.api_base).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
        webkit_user_content_manager_add_script(window->content, script);
        webkit_user_script_unref(script);
        webkit_user_content_manager_register_script_message_handler_with_reply(window->content, kBridgeHandlerName,
                                                                                nullptr);
        // The signal's detail is the handler name, so it must be the same name that was registered
        // just above and that the page script looks up.
        g_signal_connect(window->content, (std::string("script-message-with-reply-received::") + kBridgeHandlerName).c_str(),
                         G_CALLBACK(WindowCallbacks::message), window);

        window->view = WEBKIT_WEB_VIEW(
            g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager", window->content, nullptr));
        WebKitSettings* settings = webkit_web_view_get_settings(window->view);
        // The inspector that set_devtools_open shows is available only with this setting.
        webkit_settings_set_enable_developer_extras(settings, TRUE);
        webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
        // The render worker's accelerated 2-D canvas and the page's own canvases share the GPU
        // resource cache across threads, which the engine's checks end the process for, so 2-D
        // canvases draw in memory. Composited on the GPU a document window holds about twice the
        // memory and keeps drawing threads busy on an idle screen, so only the 3-D view, whose
        // WebGL scene is the one thing that needs it, keeps the engine's acceleration.
        webkit_settings_set_enable_2d_canvas_acceleration(settings, FALSE);
        webkit_settings_set_enable_webgl(settings, TRUE);
        // Acceleration stays on only when three things hold: the options allow it, no repeated
        // page end has turned it off, and this is the twin window. Any one of them missing is
        // enough to turn it off.
        if (!options_.hardware_acceleration || safe_settings_ || spec.label != shell::kTwinWindowLabel)
          use_safe_settings(settings);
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
          // Set on the view and not on the GTK window: a toplevel cannot shrink below what its
          // child requests, so this bounds the content area.
          gtk_widget_set_size_request(GTK_WIDGET(window->view), spec.min_inner_size->width, spec.min_inner_size->height);
        }
        gtk_container_add(GTK_CONTAINER(window->widget), GTK_WIDGET(window->view));
        if (spec.maximized) gtk_window_maximize(GTK_WINDOW(window->widget));
        g_signal_connect(window->widget, "delete-event", G_CALLBACK(WindowCallbacks::delete_event), window);
        g_signal_connect(window->widget, "destroy", G_CALLBACK(WindowCallbacks::destroyed), window);

        // Entered before the load so that messages and events can find the window by label. Moving
        // the owner does not move the Window, so the address given to the handlers stays right.
        windows_.emplace(spec.label, std::move(owned));
        mark_descriptors_close_on_exec();  // the load starts the window's web process
        webkit_web_view_load_uri(window->view, app_address(spec.address).c_str());
        gtk_widget_show_all(window->widget);
        gtk_window_present(GTK_WINDOW(window->widget));
        return true;
      })
      .value_or(false);
}

namespace {

// Runs the body on the main thread and waits for its answer. False covers both an unknown label
// and a call that could not be run, and callers cannot tell which.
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
    // Presenting also shows a hidden window, so focus() can bring one back without show().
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

bool GtkWindowHost::close(std::string_view label) {
  return with_window(main_, [&] {
    Window* w = find(label);
    if (w == nullptr) return false;
    close_now(*w);
    return true;
  });
}

void GtkWindowHost::close_now(Window& window) {
  // Whatever led here, the pending close request is settled, and its timer must not close the
  // window a second time.
  if (window.close_unanswered_source != 0) g_source_remove(window.close_unanswered_source);
  window.close_unanswered_source = 0;
  // The main window's end is left to the callback set through on_main_closed, which decides
  // between hiding it and ending the application.
  if (close_action_for(window.label) == CloseAction::kAskPage && close_main_) {
    close_main_();
    return;
  }
  gtk_widget_hide(window.widget);
}

bool GtkWindowHost::minimize(std::string_view label) {
  return with_window(main_, [&] {
    Window* w = find(label);
    if (w == nullptr) return false;
    gtk_window_iconify(GTK_WINDOW(w->widget));
    return true;
  });
}

// Nullopt means there is no such window or the call could not run, which false would hide.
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
    // Recorded at once, so a query right after this call already sees the new state.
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

// True means the script was handed to the engine, not that it ran: no callback is given, so an
// exception in the page goes unreported here.
bool GtkWindowHost::eval_script(std::string_view label, std::string_view script) {
  return with_window(main_, [&] {
    Window* w = find(label);
    if (w == nullptr) return false;
    // The length is passed along because a string_view need not end in a zero.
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
    // The engine reports this end as made by the API, so web_process_terminated drops the
    // subscriptions and stops there: a recovery asked for does not count as a crash.
    webkit_web_view_terminate_web_process(w->view);
    // The reload starts a new web process, so descriptors opened since the last marking must be
    // covered first.
    mark_descriptors_close_on_exec();
    webkit_web_view_reload(w->view);
    return true;
  });
}

// Changes the settings of one view; safe_settings_ is what carries the choice to windows created
// later.
void GtkWindowHost::use_safe_settings(WebKitSettings* settings) {
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

// Handles an end that nobody asked for: mark the page as gone, let the recovery record decide, log
// it, then either schedule a reload or show the notice page.
void GtkWindowHost::on_page_ended(Window& window, bool memory_limit) {
  core::console_error_line("[Window] ❌ The page of window '" + window.label + "' ended unexpectedly (" +
                           (memory_limit ? "memory limit" : "crash") + ")");
  // Set first, so that a close request during the pause does not wait for a page that cannot
  // answer. The next committed document clears it.
  window.page_gone = true;
  const RecoveryStep step = window.recovery.on_end(PageRecovery::Clock::now());
  // The log entry is an extra: if it cannot be written, a warning is left and the recovery goes
  // on.
  if (auto logged = core::append_system_log(page_end_error(window.label, memory_limit), page_end_stack(step),
                                            kRecoveryComponent);
      !logged)
    log()->warn("window '{}': the end of its page was not logged: {}", window.label, logged.error());
  // A second end so soon is not bad luck: every window from now on, this one first, draws without
  // the GPU, where the faults of the engine we know of live.
  if (step.safe_settings && !safe_settings_) {
    safe_settings_ = true;
    core::console_error_line("[Window] Hardware acceleration is off in every window from now on");
  }
  // This view takes the setting before its reload, also when the end of another window's page was
  // what turned acceleration off.
  if (safe_settings_) use_safe_settings(webkit_web_view_get_settings(window.view));
  // A window has at most one waiting reload, and the latest end decides its delay.
  if (window.reload_source != 0) g_source_remove(window.reload_source);
  window.reload_source = 0;
  if (!step.reload) {
    core::console_error_line("[Window] ❌ The page of window '" + window.label + "' is not reloaded again");
    mark_descriptors_close_on_exec();
    // The notice is loaded under an application address. It registers no listeners, so a later
    // close request finds no subscription and closes the window without asking.
    webkit_web_view_load_alternate_html(window.view, kGivenUpPage, app_address("index.html").c_str(), nullptr);
    return;
  }
  // Never from inside the engine's own notice.
  window.reload_source = g_timeout_add(static_cast<guint>(step.delay.count()), WindowCallbacks::reload_due, &window);
}

void GtkWindowHost::reload_now(Window& window) {
  mark_descriptors_close_on_exec();
  webkit_web_view_reload(window.view);
}

// May be called from any thread: the listening windows are collected under the subscriptions' own
// lock, and the scripts are then run by one task on the main thread. With no listener nothing is
// posted.
void GtkWindowHost::emit(std::string_view event, std::string json_payload) {
  const auto labels = subscriptions_.windows_listening(event);
  if (labels.empty()) return;
  main_.post([this, labels, event = std::string(event), payload = std::move(json_payload)] {
    // Labels come without repeats, so a page gets one script however many listeners it has; its
    // own deliver function calls them one by one.
    for (const auto& label : labels) deliver(label, event, payload);
  });
}

void GtkWindowHost::emit_to(std::string_view label, std::string_view event, std::string json_payload) {
  const auto labels = subscriptions_.windows_listening(event);
  // The named window gets the event only if its page listens for it; otherwise the payload is
  // dropped without a task on the main thread.
  if (std::find(labels.begin(), labels.end(), label) == labels.end()) return;
  main_.post([this, label = std::string(label), event = std::string(event), payload = std::move(json_payload)] {
    deliver(label, event, payload);
  });
}

void GtkWindowHost::deliver(std::string_view label, const std::string& event, const std::string& json_payload) {
  Window* w = find(label);
  // The window may have been destroyed between the post and this call.
  if (w == nullptr) return;
  const std::string script = deliver_script(event, json_payload);
  webkit_web_view_evaluate_javascript(w->view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

// Decides what the title bar's close does. For the main window the page is asked if it can answer,
// and a timer bounds the wait; keep_open tells delete_event whether GTK may go on to destroy the
// widget.
void GtkWindowHost::on_close_requested(Window& window, bool& keep_open) {
  switch (close_action_for(window.label)) {
    case CloseAction::kAskPage: {
      // Holds for all outcomes below: from here the page or close_now settles the matter, not
      // GTK's default handler.
      keep_open = true;
      const auto listening = subscriptions_.windows_listening(kMainCloseRequestedEvent);
      // Three conditions, since each alone can mislead: a page can have ended, its process can
      // hang while its subscription still stands, or it can run well without having subscribed
      // yet.
      const bool answers = !window.page_gone && webkit_web_view_get_is_web_process_responsive(window.view) &&
                           std::find(listening.begin(), listening.end(), window.label) != listening.end();
      if (answers) {
        // A request is already waiting. A second click before the first bound finds close_waits at
        // 0 and is ignored; once close_unanswered has let a bound pass, it is 1 and the click
        // closes the window.
        if (window.close_unanswered_source != 0) {
          // Asked again after the page let a whole bound pass: the user does not wait for it.
          if (window.close_waits > 0) {
            core::console_line("[Window] The page of window '" + window.label +
                               "' did not take the close request; the window closes without it");
            close_now(window);
          }
          return;
        }
        window.close_waits = 0;
        const std::string script = deliver_script(kMainCloseRequestedEvent, "null");
        // Started before the script is sent, so close_delivered has a timer to stop. It repeats at
        // each bound until close_unanswered ends it.
        window.close_unanswered_source =
            g_timeout_add(static_cast<guint>(kCloseAnswerBound.count()), WindowCallbacks::close_unanswered, &window);
        // The request number goes up here and travels with the delivery, which is compared with it
        // on return.
        webkit_web_view_evaluate_javascript(window.view, script.data(), static_cast<gssize>(script.size()), nullptr,
                                            nullptr, nullptr, WindowCallbacks::close_delivered,
                                            new CloseDelivery{this, window.label, ++window.close_request});
        return;
      }
      // A page that is gone, hangs or does not listen would leave the window unclosable.
      core::console_line("[Window] The page of window '" + window.label +
                         "' cannot answer the close request; the window closes without it");
      close_now(window);
      return;
    }
    case CloseAction::kHide:
      // The widget and its page stay alive, so a later show() brings the same document back.
      gtk_widget_hide(window.widget);
      keep_open = true;
      return;
    case CloseAction::kDestroy:
      keep_open = false;
      return;
  }
}

// Runs while GTK destroys the widget, whoever asked for it, and undoes what create() set up:
// timers, signal handlers, the extra reference, subscriptions and finally the Window itself.
void GtkWindowHost::on_destroyed(Window& window) {
  // A copy, because erasing the entry destroys the string inside the Window.
  const std::string label = window.label;
  // Both timers carry this Window's address and would fire on freed memory.
  if (window.reload_source != 0) g_source_remove(window.reload_source);
  if (window.close_unanswered_source != 0) g_source_remove(window.close_unanswered_source);
  // The manager, view and inspector may be kept alive by other references; disconnected, they can
  // no longer call back with this pointer.
  g_signal_handlers_disconnect_by_data(window.content, &window);
  g_signal_handlers_disconnect_by_data(window.view, &window);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_inspector(window.view), &window);
  g_object_unref(window.content);
  subscriptions_.drop_window(label);
  windows_.erase(label);  // `window` is gone from here on
}

void GtkWindowHost::close_all() {
  std::vector<GtkWidget*> widgets;
  // Collected first: destroying a widget runs on_destroyed, which erases from windows_ and would
  // invalidate the iterator of this loop.
  for (const auto& [label, window] : windows_) widgets.push_back(window->widget);
  for (GtkWidget* widget : widgets) gtk_widget_destroy(widget);
}

// Checks a page's message and passes it on. The request starts out as refused and is replaced only
// when the view shows an application address and the message is a string; the parser then gets the
// run's secret to compare.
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
    // A refusal is answered at once, so the page's promise rejects and does not hang.
    webkit_script_message_reply_return_error_message(reply, request.error().c_str());
    return;
  }
  // Shared because the callback is copyable and PendingReply is not; all copies lead to the same
  // single answer.
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  dispatch_.handle(window.label, std::move(*request), [this, pending](Result<nlohmann::json> result) {
    // A result that is ready on this thread is answered directly. One from a worker is posted,
    // since the reply belongs to the main thread.
    if (main_.on_main_thread()) {
      pending->finish(result);
      return;
    }
    main_.post([pending, result = std::move(result)] { pending->finish(result); });
  });
}

// Carries out a window request of a page. It uses find() and GTK directly, so it has to run on the
// main thread.
Result<nlohmann::json> GtkWindowHost::window_operation(std::string_view label, const BridgeRequest& request) {
  Window* w = find(label);
  // A window that has gone by now gives an empty result, not an error.
  if (w == nullptr) return nlohmann::json();
  if (request.name == "set_title") {
    const auto title = request.args.find("title");
    // A missing title or one that is not a string leaves the title as it is, and the page still
    // gets an empty result.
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
    // The request arrives as a script message without the mouse event, so the pointer's position
    // on the screen is asked for here; the drag is begun for button 1, the primary one.
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(GTK_WINDOW(w->widget), 1, x, y, GDK_CURRENT_TIME);
    return nlohmann::json();
  }
  // A name not handled above is refused with the same text as a missing permission.
  return make_error(permission_denied_text(label, required_operation(request)));
}

// Call on the main thread. The picture covers the visible part of the page and comes later through
// done, as PNG bytes; an unknown label calls done at once with an empty string.
void GtkWindowHost::snapshot(std::string_view label, std::function<void(std::string png)> done) {
  Window* w = find(label);
  if (w == nullptr) {
    done({});
    return;
  }
  webkit_web_view_get_snapshot(w->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                               WindowCallbacks::snapshot_done, new std::function<void(std::string)>(std::move(done)));
}

// Call on the main thread. For an unknown label done runs before this returns, otherwise after the
// engine has finished the script, so callers must cope with both orders.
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
