/*
 * Builds the menu first and then the indicator that shows it. A missing session bus is a success
 * without an icon, while a failed menu, item or indicator is an error. The menu signals carry a
 * raw pointer to the Tray, and activated() uses it to reach the handler.
 */
#include "desktop/tray.h"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include "core/logging.h"

namespace tavrix::desktop {

Result<std::unique_ptr<Tray>> Tray::create(const std::filesystem::path& icon_png, Handler handler) {
  std::unique_ptr<Tray> tray(new Tray(std::move(handler)));
  tray->menu_ = gtk_menu_new();
  if (tray->menu_ == nullptr) return make_error("tray menu could not be created");
  // Turns the floating reference into an owned one, which the destructor gives back.
  g_object_ref_sink(tray->menu_);
  for (const auto& item : kTrayItems) {
    GtkWidget* entry = gtk_menu_item_new_with_label(item.text);
    if (entry == nullptr) return make_error(std::string("tray item could not be created: ") + item.id);
    // Stored without a copy or a destroy function, which works because the ids are string
    // literals.
    g_object_set_data(G_OBJECT(entry), "tavrix-item-id", const_cast<char*>(item.id));
    // The pointer stays valid when the unique_ptr is moved to the caller, as the Tray itself does
    // not move.
    g_signal_connect(entry, "activate", G_CALLBACK(Tray::activated), tray.get());
    gtk_menu_shell_append(GTK_MENU_SHELL(tray->menu_), entry);
  }
  gtk_widget_show_all(tray->menu_);

  // The indicator lives on the session bus; without one it fails later inside its own timers,
  // so the icon is left out (the menu stays for nothing to show it).
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    core::console_error_line(std::string(kNoSessionBusLine) + (error != nullptr ? error->message : ""));
    if (error != nullptr) g_error_free(error);
    return Result<std::unique_ptr<Tray>>(std::move(tray));
  }
  g_object_unref(bus);

  // For "/opt/icons/tray.png" the name is "tray" and the theme path "/opt/icons".
  const std::string icon_name = icon_png.stem().string();
  tray->indicator_ =
      app_indicator_new_with_path(kTrayId, icon_name.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS,
                                  icon_png.parent_path().string().c_str());
  if (tray->indicator_ == nullptr) return make_error("tray icon could not be created");
  app_indicator_set_menu(tray->indicator_, GTK_MENU(tray->menu_));
  app_indicator_set_status(tray->indicator_, APP_INDICATOR_STATUS_ACTIVE);
  return Result<std::unique_ptr<Tray>>(std::move(tray));
}

Tray::~Tray() {
  if (indicator_ != nullptr) g_object_unref(indicator_);
  if (menu_ != nullptr) {
    // Destroying breaks the menu's ties to its items; the reference taken in create() keeps the
    // menu valid until the unref.
    gtk_widget_destroy(menu_);
    g_object_unref(menu_);
  }
}

void Tray::activated(GtkWidget* item, void* data) {
  const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "tavrix-item-id"));
  auto* tray = static_cast<Tray*>(data);
  if (id != nullptr && tray->handler_) tray->handler_(id);
}

}  // namespace tavrix::desktop
