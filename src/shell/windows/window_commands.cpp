/*
 * Binds command names to the functions that control and open windows and that read or write their
 * stored data. Control commands take their target from the call's context, never from an argument;
 * the remaining commands ignore the context and so also work without a calling window. The
 * handlers run after registration has returned, so they hold shared ownership of the options and
 * of the one WindowControl, but only a plain pointer to the host.
 */
#include "shell/windows/window_commands.h"

#include <memory>

#include "core/places.h"
#include "ipc/registry.h"
#include "shell/windows/app_windows.h"
#include "shell/windows/window_control.h"
#include "shell/windows/window_files.h"

namespace tavrix::shell {
namespace {

using json = nlohmann::json;
using ipc::Args;
using ipc::ArgType;
using ipc::CallContext;

// A control command acting on the calling window; the body gets its label.
using ControlBody = std::function<void(const Args&, std::string_view label)>;

// Wraps a control body into a registry handler. With an empty label the call is rejected and the
// body does not run. The body returns nothing, so once it has run the answer is null, even if the
// labelled window no longer exists.
ipc::Body on_calling_window(ControlBody body) {
  return [body = std::move(body)](const Args& args, const CallContext& context) -> Result<json> {
    if (context.window_label.empty()) return make_error(kNotCalledFromWindowText);
    body(args, context.window_label);
    return json(nullptr);
  };
}

}  // namespace

void register_window_commands(ipc::Registry& registry, WindowHost& host, WindowCommandOptions options) {
  // Has to happen before the options are moved into a const object. Calling an empty std::function
  // would throw std::bad_function_call.
  if (!options.app_data_dir) options.app_data_dir = core::app_data_dir;
  auto shared = std::make_shared<const WindowCommandOptions>(std::move(options));
  // One object serves all five control commands, so they share its record of missing labels and a
  // lost window is warned about once, not once per command.
  auto control = std::make_shared<WindowControl>(host);
  WindowHost* windows = &host;

  registry.add_sync("update_window_mode", {ipc::required("mode", ArgType::kText)},
                    on_calling_window([control, shared](const Args& args, std::string_view label) {
                      control->update_mode(label, args.text("mode"), shared->brand_folders());
                    }));
  registry.add_sync("close_window", {},
                    on_calling_window([control](const Args&, std::string_view label) { control->close(label); }));
  registry.add_sync("window_minimize", {},
                    on_calling_window([control](const Args&, std::string_view label) { control->minimize(label); }));
  registry.add_sync("window_maximize", {}, on_calling_window([control](const Args&, std::string_view label) {
                      control->toggle_maximized(label);
                    }));
  registry.add_sync("toggle_devtools", {}, on_calling_window([control](const Args&, std::string_view label) {
                      control->toggle_devtools(label);
                    }));

  // Names no window and takes no label, so unlike the control commands it is not wrapped in
  // on_calling_window.
  registry.add_sync("restore_main_window", {}, [windows, shared](const Args&, const CallContext&) -> Result<json> {
    restore_main_window(*windows, shared->brand_folders());
    return json(nullptr);
  });
  // The array is gone when this function returns, but the handlers copy the window pointer out of
  // it, and that points at an object outside this function. A further fixed window needs only a
  // new row.
  const std::pair<const char*, const FixedWindow*> fixed[] = {
      {"open_alarm_window", &kAlarmWindow},
      {"open_3d_window", &kTwinWindow},
      {"open_bems_window", &kEnergyWindow},
      {"open_security_window", &kSecurityWindow},
  };
  for (const auto& [name, window] : fixed) {
    registry.add_async(name, {}, [windows, shared, window](const Args&, const CallContext&) -> Result<json> {
      open_or_raise(*windows, *window, shared->brand_folders());
      return json(nullptr);
    });
  }
  registry.add_async("open_popout_window",
                     {ipc::required("pageId", ArgType::kText), ipc::required("projectPath", ArgType::kText)},
                     [windows, shared](const Args& args, const CallContext&) -> Result<json> {
                       open_popout_window(*windows, args.text("pageId"), args.text("projectPath"),
                                          shared->brand_folders());
                       return json(nullptr);
                     });
  // The clock is read inside the handler, so a window's label gets the time of its call and not
  // that of registration.
  registry.add_async("open_new_project_window", {ipc::required("projectJson", ArgType::kText)},
                     [windows, shared](const Args& args, const CallContext&) -> Result<json> {
                       open_new_project_window(*windows, args.text("projectJson"), shared->now(),
                                               shared->brand_folders());
                       return json(nullptr);
                     });
  // projectJson may be left out; opt_text passes that on to launch_viewer_window. The hand-over
  // path built here must stay the same as the one in read_viewer_project, which reads what was
  // left for the viewer.
  registry.add_async("launch_viewer_window", {ipc::optional("projectJson", ArgType::kText)},
                     [windows, shared](const Args& args, const CallContext&) -> Result<json> {
                       launch_viewer_window(*windows, args.opt_text("projectJson"),
                                            shared->app_data_dir() / kViewerHandoverFileName,
                                            shared->brand_folders());
                       return json(nullptr);
                     });

  // Without a hand-over text the answer is null, not an error, so the page has to handle both.
  registry.add_sync("read_viewer_project", {}, [shared](const Args&, const CallContext&) -> Result<json> {
    auto text = read_viewer_handover(shared->app_data_dir() / kViewerHandoverFileName);
    return text ? json(std::move(*text)) : json(nullptr);
  });
  registry.add_sync("get_window_prefs", {ipc::optional("userId", ArgType::kText)},
                    [shared](const Args& args, const CallContext&) -> Result<json> {
                      return read_window_prefs(shared->app_data_dir(), args.opt_text("userId"));
                    });
  // prefs accepts any kind of JSON value and is passed on unchecked here. Unlike the window
  // commands, which answer null, this one returns the result of the write.
  registry.add_sync("set_window_prefs",
                    {ipc::optional("userId", ArgType::kText), ipc::required("prefs", ArgType::kAny)},
                    [shared](const Args& args, const CallContext&) -> Result<json> {
                      return json(write_window_prefs(shared->app_data_dir(), args.opt_text("userId"),
                                                     args.value("prefs")));
                    });
}

}  // namespace tavrix::shell
