/*
 * Checks two string rules about windows: whether a text may serve as a window label, and whether a
 * window with a given label may call a shell operation. Both tests walk a table of rows, and a row
 * depends on no other. The rules are separate: "project_1765870000000" is a valid label, yet it is
 * granted nothing.
 */
#include "shell/windows/window_labels.h"

#include <gtest/gtest.h>

#include "shell/windows/shell_permissions.h"

namespace tavrix::shell {
namespace {

TEST(WindowLabel, AcceptsLettersAndDigitsOfAnyScriptAndFourMarks) {
  // The label is a std::string and not a char pointer, so the row built with length 9 keeps its
  // zero byte and the "x" after it; a C string would end at "popout_" and test something else.
  struct Case { std::string label; bool valid; };
  const Case cases[] = {
      {"main", true},
      {"popout_p1", true},
      {"project_1765870000000", true},
      {"a-b/c:d_e", true},
      {"popout_배관도", true},     // Hangul letters
      {"popout_٣", true},          // an Arabic-Indic digit
      {"", false},
      {"popout_p 1", false},       // a blank
      {"popout_p.1", false},       // a dot
      {"popout_p%201", false},
      {"popout_\xff", false},      // not UTF-8
      {std::string("popout_\0x", 9), false},
      {"popout_😀", false},        // a symbol, neither letter nor digit
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_window_label(c.label), c.valid) << c.label;
}

TEST(ShellPermissions, GrantTheListedOperationsToMainViewerAndPopOutsOnly) {
  // Pins the size of the grant list, so an operation added or dropped fails here even when no row
  // below names it.
  EXPECT_EQ(granted_shell_operations().size(), 110u);
  struct Case { const char* label; const char* operation; bool granted; };
  // "main" and "viewer" match as whole words in exact case, while "popout_" matches as a prefix,
  // even with nothing after it.
  const Case cases[] = {
      {"main", "plugin:event|listen", true},
      {"viewer", "plugin:dialog|save", true},
      {"popout_p1", "plugin:event|listen", true},
      {"popout_alarm", "plugin:fs|scope-app-recursive", true},
      {"popout_", "plugin:window|set_title", true},
      {"security_dashboard", "plugin:event|listen", false},
      {"project_1765870000000", "plugin:event|listen", false},
      {"mainx", "plugin:event|listen", false},
      {"Main", "plugin:event|listen", false},
      {"main", "plugin:window|internal_toggle_maximize", true},
      {"main", "plugin:window|start_dragging", true},
      {"main", "plugin:menu|set_as_windows_menu_for_nsapp", true},
      {"main", "plugin:window|minimize", false},
      {"viewer", "plugin:window|minimize", false},
      {"popout_p1", "plugin:window|minimize", false},
      {"main", "plugin:window|close", false},
      {"main", "plugin:window|hide", false},
      {"main", "plugin:process|exit", false},
      {"main", "plugin:process|restart", false},
      {"main", "plugin:event|Listen", false},
      {"main", "event|listen", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_shell_operation_granted(c.label, c.operation), c.granted) << c.label << " " << c.operation;
}

}  // namespace
}  // namespace tavrix::shell
