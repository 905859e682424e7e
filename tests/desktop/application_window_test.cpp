// The built application on the private display, seen only from outside: its main window appears
// under the window manager, and the embedded front end in it reaches the command registry (its
// language call at start writes the language file). A picture of the screen is kept.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "testing/missing_tool.h"
#include "app/app_process.h"
#include "desktop/desktop_fixture.h"
#include "desktop/xvfb_display.h"
#include "shell/app_context.h"
#include "shell/app_info_commands.h"
#include "testing/file_text.h"
#include "testing/temp_home.h"

// Last: Xlib defines Status, None and Bool as macros.
#include "desktop/x_windows.h"

namespace tavrix::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::testing::AppProcess;
using app::testing::wait_until;
using tavrix::testing::file_text;
using tavrix::testing::items_property;
using tavrix::testing::managed_windows_of;
using tavrix::testing::utf8_property;

bool maximized(Display* x, Window window) {
  const auto state = items_property(x, window, "_NET_WM_STATE", XA_ATOM);
  if (!state) return false;
  int both = 0;
  for (const unsigned long atom : *state) {
    if (atom == XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_VERT", False) ||
        atom == XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_HORZ", False))
      ++both;
  }
  return both == 2;
}

// Processes of the group that still run; those that ended but wait for their reaper do not count.
int running_in_group(pid_t group) {
  int running = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string stat = file_text(entry.path() / "stat");
    const auto end_of_name = stat.rfind(')');
    if (end_of_name == std::string::npos) continue;
    std::istringstream fields(stat.substr(end_of_name + 1));
    char state = 0;
    pid_t parent = 0;
    pid_t process_group = 0;
    if (!(fields >> state >> parent >> process_group)) continue;
    if (process_group == group && state != 'Z' && state != 'X') ++running;
  }
  return running;
}

TEST(DesktopApplication, MainWindowShowsTheFrontEndWhoseCallsReachTheCommands) {
  const std::string display_error = tavrix::testing::start_desktop_display();
  if (!display_error.empty()) TAVRIX_SKIP_FOR_MISSING_TOOL("no test display: " + display_error);
  const std::string display = tavrix::testing::XvfbDisplay::shared().display();
  tavrix::testing::TempDir home;
  const fs::path lang_file =
      home.path() / ".local/share" / std::string(shell::app_identity().identifier) / shell::kLangFileName;

  AppProcess application(home.path(), {"--child"}, {"DISPLAY=" + display});
  ASSERT_TRUE(application.started());
  Display* x = XOpenDisplay(display.c_str());
  ASSERT_NE(x, nullptr);

  // The main window as declared, managed and maximized by the window manager.
  const std::string title(shell::declared_main_window().title);
  const bool shown = wait_until(
      [&] {
        for (const Window window : managed_windows_of(x, application.pid())) {
          if (utf8_property(x, window, "_NET_WM_NAME") == title && maximized(x, window)) return true;
        }
        return false;
      },
      60s);
  EXPECT_TRUE(shown) << application.output();

  // The front end tells the back end its language (its default, Korean) once at start, through
  // the bridge into the registry's set_lang: only that writes the file.
  EXPECT_TRUE(wait_until([&] { return file_text(lang_file) == R"({"lang":"ko"})"; }, 60s))
      << "language file: " << file_text(lang_file) << "\n"
      << application.output();

  if (shown) {
    tavrix::testing::pump_for(1s);  // fonts and the first frames
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, DefaultRootWindow(x), &attributes);
    GdkPixbuf* picture =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), 0, 0, attributes.width, attributes.height);
    if (picture != nullptr) {
      const auto folder = fs::path(TAVRIX_BUILD_DIR) / "ui-artefacts";
      fs::create_directories(folder);
      gdk_pixbuf_save(picture, (folder / "desktop-application.png").c_str(), "png", nullptr, nullptr);
      g_object_unref(picture);
    }
  }
  XCloseDisplay(x);

  application.terminate();
  EXPECT_EQ(application.wait_exit(60s), 0) << application.output();
  // The web processes it started end with it.
  EXPECT_TRUE(wait_until([&] { return running_in_group(application.pid()) == 0; }, 60s));
}

}  // namespace
}  // namespace tavrix::desktop
