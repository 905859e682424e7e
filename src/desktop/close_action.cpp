/*
 * Maps a window label to its close action by exact, case-sensitive comparison.
 */
#include "desktop/close_action.h"

namespace tavrix::desktop {

CloseAction close_action_for(std::string_view label) {
  if (label == "main") return CloseAction::kAskPage;
  if (label == "viewer") return CloseAction::kHide;
  return CloseAction::kDestroy;
}

}  // namespace tavrix::desktop
