// Where engine events go: the desktop windows in the application, a recorder in tests.
#pragma once
#include <string>
#include <string_view>

namespace tavrix::core {

class EventSink {
 public:
  virtual ~EventSink() = default;
  // Errors of delivery are the sink's own; emitters never retry.
  virtual void emit(std::string_view event, std::string json_payload) = 0;
  // False when no window would receive an event, so emitters can skip building its payload.
  virtual bool has_subscribers() const { return true; }
};

// Drops every event (no window yet, or a headless run).
class NullEventSink final : public EventSink {
 public:
  void emit(std::string_view, std::string) override {}
  bool has_subscribers() const override { return false; }
};

}  // namespace tavrix::core
