// The texts the shell shows through GTK itself (window titles, the tray menu, dialogs) are
// Korean; without a font that covers Korean they would show as boxes. Each is laid out with the
// font GTK gives a window, and no glyph may be missing. A character that no font has shows that
// the count does see missing glyphs.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "desktop/desktop_fixture.h"
#include "desktop/tray.h"
#include "shell/app_context.h"
#include "shell/windows/app_windows.h"
#include "shell/windows/brand_name.h"

namespace tavrix::desktop {
namespace {

// Glyphs of `text` that the window's font and its fallbacks cannot show.
int missing_glyphs(GtkWidget* widget, const std::string& text) {
  PangoLayout* layout = gtk_widget_create_pango_layout(widget, text.c_str());
  const int missing = pango_layout_get_unknown_glyphs_count(layout);
  g_object_unref(layout);
  return missing;
}

TEST(NativeTexts, KoreanTitlesAndTrayItemsHaveAFontWithEveryGlyph) {
  const std::string display_error = tavrix::testing::start_desktop_display();
  if (!display_error.empty()) GTEST_SKIP() << "no test display: " << display_error;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);

  // Unassigned code points: a box in every font, so this is what a missing font looks like.
  ASSERT_EQ(missing_glyphs(window, "\xCD\xB8\xCD\xB9"), 2);

  std::vector<std::string> texts{std::string(shell::declared_main_window().title)};
  for (const shell::FixedWindow* fixed : {&shell::kRestoredMainWindow, &shell::kAlarmWindow, &shell::kTwinWindow,
                                          &shell::kEnergyWindow, &shell::kSecurityWindow}) {
    texts.push_back(shell::fixed_window_spec(*fixed, "Tavrix").title);
  }
  texts.push_back(shell::popout_window_spec("p1", "/plant", "Tavrix").title);
  texts.push_back(std::string("Tavrix") + std::string(shell::kMonitoringTitleSuffix));
  for (const TrayItem& item : kTrayItems) texts.emplace_back(item.text);
  for (const std::string& text : texts) EXPECT_EQ(missing_glyphs(window, text), 0) << text;

  gtk_widget_destroy(window);
}

}  // namespace
}  // namespace tavrix::desktop
