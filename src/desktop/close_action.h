// What closing a window by its title bar does, by label: the main window never closes by itself
// (the page asks about unsaved work and hides it), the viewer is kept for its next launch, every
// other window goes.
#pragma once
#include <string_view>

namespace tavrix::desktop {

inline constexpr const char* kMainCloseRequestedEvent = "main-close-requested";

enum class CloseAction {
  kAskPage,  // emit kMainCloseRequestedEvent to the window and keep it open
  kHide,
  kDestroy,
};

CloseAction close_action_for(std::string_view label);

}  // namespace tavrix::desktop
