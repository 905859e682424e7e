// The shell with windows: the tray's menu, the main window built when the loop starts, and the
// loop ending cleanly on SIGTERM.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "testing/missing_tool.h"
#include "desktop/desktop_fixture.h"
#include "desktop/gtk_desktop_shell.h"
#include "testing/eventually.h"
#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::desktop {
namespace {

using namespace std::chrono_literals;

// A one-colour 16 by 16 image, encoded in memory so that the test needs no icon file.
std::string small_png() {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 16, 16);
  gdk_pixbuf_fill(pixbuf, 0x2060a0ff);
  gchar* buffer = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr);
  // Built with the size, because PNG data contains zero bytes. It is a copy, so the buffer can be
  // freed right after.
  std::string png(buffer, size);
  g_free(buffer);
  g_object_unref(pixbuf);
  return png;
}

TEST(GtkDesktopShell, TrayMenuMainWindowAtLoopStartAndACleanEndOnSigterm) {
  const std::string display_error = tavrix::testing::start_desktop_display();
  if (!display_error.empty()) TAVRIX_SKIP_FOR_MISSING_TOOL("no test display: " + display_error);
  tavrix::testing::TempHome home;
  tavrix::testing::TestPages pages;
  pages.add("/index.html", "<!doctype html><title>main page</title>");

  std::vector<std::string> tray_calls;
  DesktopShellOptions options;
  options.pages = pages.source();
  options.main_window.label = "main";
  options.main_window.address = "index.html";
  options.main_window.title = "Tavrix (편집모드)";
  options.main_window.maximized = true;
  options.windows.is_granted = tavrix::testing::test_is_granted;
  options.windows.hardware_acceleration = false;
  // The "+" tells whether the main window already existed when the item was chosen.
  options.show_main = [&](shell::WindowHost& host) { tray_calls.push_back(host.exists("main") ? "show_main+" : "show_main"); };
  options.open_alarm = [&](shell::WindowHost&) { tray_calls.push_back("open_alarm"); };
  options.tray_icon_png = small_png();
  options.tray_icon_file = home.root() / "state/tray-icon.png";

  GtkDesktopShell shell(options);
  ASSERT_TRUE(shell.create_tray().ok());
  ASSERT_NE(shell.tray(), nullptr);
  // create_tray has written the icon to the file byte for byte.
  EXPECT_EQ(tavrix::testing::file_text(options.tray_icon_file), *options.tray_icon_png);

  std::vector<std::string> texts;
  // The list belongs to the caller but its items stay with the menu, so only the list is freed
  // below.
  GList* items = gtk_container_get_children(GTK_CONTAINER(shell.tray()->menu()));
  for (GList* it = items; it != nullptr; it = it->next) {
    texts.emplace_back(gtk_menu_item_get_label(GTK_MENU_ITEM(it->data)));
    EXPECT_TRUE(gtk_widget_get_sensitive(GTK_WIDGET(it->data)));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"알람 제어반 띄우기", "스카다 메인 화면", "시스템 완전 종료"}));
  // The second item goes first, so the recorded order shows that each item calls its own callback.
  gtk_menu_item_activate(GTK_MENU_ITEM(g_list_nth_data(items, 1)));
  gtk_menu_item_activate(GTK_MENU_ITEM(g_list_nth_data(items, 0)));
  g_list_free(items);
  // No "+" on show_main: the window does not exist yet.
  EXPECT_EQ(tray_calls, (std::vector<std::string>{"show_main", "open_alarm"}));

  EXPECT_FALSE(shell.windows().exists("main"));  // not before the loop runs
  bool maximized = false;
  // run_event_loop blocks this thread, so another one has to watch and stop it. The signal is sent
  // even if the window never appears, so the test then fails instead of hanging.
  std::thread stopper([&] {
    // From another thread, as the crash detector and the commands ask.
    if (tavrix::testing::eventually([&] { return shell.windows().exists("main"); }, 20s)) {
      // Polled, since the window manager may maximize the window some time after it exists. No
      // value counts as not maximized.
      tavrix::testing::eventually([&] { return shell.windows().is_maximized("main").value_or(false); }, 5s);
      maximized = shell.windows().is_maximized("main").value_or(false);
    }
    ::kill(::getpid(), SIGTERM);
  });
  EXPECT_EQ(shell.run_event_loop(), 0);
  // Joined before maximized is read, because the other thread writes that plain bool.
  stopper.join();
  EXPECT_TRUE(maximized);
  // After the loop, calls from any thread answer at once instead of waiting for it.
  std::thread late([&] { EXPECT_FALSE(shell.windows().show("main")); });
  late.join();
}

}  // namespace
}  // namespace tavrix::desktop
