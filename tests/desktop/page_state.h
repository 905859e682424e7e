// Scripts the desktop tests run in a page to reach the main view's state.
#pragma once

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

}  // namespace tavrix::desktop::testing
