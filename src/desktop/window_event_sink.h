// Engine events to the windows whose page listens to them; has_subscribers() is false while no
// page listens, so emitters skip building the payload.
#pragma once
#include "core/event_sink.h"
#include "desktop/gtk_window_host.h"

namespace tavrix::desktop {

class WindowEventSink final : public core::EventSink {
 public:
  explicit WindowEventSink(GtkWindowHost& host) : host_(host) {}
  void emit(std::string_view event, std::string json_payload) override { host_.emit(event, std::move(json_payload)); }
  bool has_subscribers() const override { return host_.has_subscribers(); }

 private:
  GtkWindowHost& host_;
};

}  // namespace tavrix::desktop
