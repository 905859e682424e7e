// Scripts the desktop tests run in a page to reach the main view's state.
#pragma once
#include <string>

#include "core/app_version.h"

namespace tavrix::desktop::testing {

// Declares `app`, the main view's context value as this render offers it (null before the view
// exists). The page editor that changes it is not part of the front end yet, so tests change the
// state where the editor will. The DOM node names the fiber it was made with, which may be the
// older of React's two trees: the tree whose root the renderer holds as current has this
// render's value.
inline constexpr const char* kAppContextScript =
    "const el = document.querySelector('.tv-app');"
    "const key = el && Object.keys(el).find((k) => k.startsWith('__reactFiber$'));"
    "let fiber = key && el[key];"
    "while (fiber && !(fiber.memoizedProps && fiber.memoizedProps.value && fiber.memoizedProps.value.setHasUnsavedChanges))"
    "  fiber = fiber.return;"
    "let top = fiber; while (top && top.return) top = top.return;"
    "if (fiber && top && top.stateNode && top.stateNode.current !== top && fiber.alternate) fiber = fiber.alternate;"
    "const app = fiber && fiber.memoizedProps.value;";

// Once the first view has started (it reads the reload flag when it does): a logged-in session
// in the window's storage, then a silent reload (which skips the splash) into the mode's route.
inline std::string login_seed_script(const std::string& mode) {
  const std::string route = mode == "edit" ? "#/edit/graphic" : "#/monitor/graphic";
  return "if (document.querySelector('.tv-splash, .tv-app') && !sessionStorage.getItem('scada_auth')) {"
         " sessionStorage.setItem('scada_auth', 'true'); sessionStorage.setItem('scada_user', 'admin');"
         " sessionStorage.setItem('scada_mode', '" + mode + "');"
         " sessionStorage.setItem('scada_project', JSON.stringify({ id: 'default_project', name: 'default_project' }));"
         " localStorage.setItem('tavrix_last_seen_release_notes', '" + std::string(core::kAppVersion) + "');"
         " sessionStorage.setItem('scada_silent_reload', 'true');"
         " location.hash = '" + route + "'; location.reload(); }";
}

// True in the page once the frame of the mode shows its status bar.
inline std::string frame_ready_script(const std::string& mode) {
  return "document.querySelector('.tv-app[data-mode=\"" + std::string(mode == "edit" ? "edit" : "monitoring") +
         "\"] [data-testid=status-bar]')";
}

}  // namespace tavrix::desktop::testing
