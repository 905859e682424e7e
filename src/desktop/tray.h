// The tray icon and its menu (libayatana-appindicator3). A click on an item hands its id to the
// handler on the main thread. Made and destroyed on the main thread.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "core/result.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _AppIndicator AppIndicator;

namespace tavrix::desktop {

struct TrayItem {
  const char* id;
  const char* text;
};

// In this order, all enabled, without accelerators.
inline constexpr TrayItem kTrayItems[] = {
    {"open_alarm", "알람 제어반 띄우기"},
    {"show_main", "스카다 메인 화면"},
    {"quit", "시스템 완전 종료"},
};

inline constexpr const char* kTrayId = "com.tavrix.scada";
inline constexpr const char* kNoSessionBusLine = "[Tray] ❌ No session bus, the tray icon is not shown: ";

class Tray {
 public:
  using Handler = std::function<void(std::string_view item_id)>;

  // The icon is a PNG file; its folder becomes the indicator's icon theme path.
  static Result<std::unique_ptr<Tray>> create(const std::filesystem::path& icon_png, Handler handler);
  ~Tray();
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

  GtkWidget* menu() const { return menu_; }  // the items, for tests
  bool shown() const { return indicator_ != nullptr; }

 private:
  explicit Tray(Handler handler) : handler_(std::move(handler)) {}
  static void activated(GtkWidget* item, void* data);

  Handler handler_;
  GtkWidget* menu_ = nullptr;
  AppIndicator* indicator_ = nullptr;
};

}  // namespace tavrix::desktop
