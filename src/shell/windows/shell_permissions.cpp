/*
 * Decides whether a window may call one of the shell's script operations. The grouped table is
 * flattened once into a sorted list of full names; a query checks the window's label first and
 * then searches that list for an exact match. An operation absent from the table is refused, so
 * granting one means adding it there.
 */
#include "shell/windows/shell_permissions.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "shell/windows/window_labels.h"

namespace tavrix::shell {
namespace {

// An initializer_list does not own its elements. Those of kGroups live as long as the table
// because its braces initialise them directly; a Group filled from a temporary list would be left
// pointing at dead storage.
struct Group {
  std::string_view name;
  std::initializer_list<std::string_view> operations;
};

// The window group grants queries, the title, dragging and the internal maximize toggle, but not
// minimize, maximize, close, hide, show or focus: pages use the program's window commands for
// those. Nothing of the process group is granted.
const Group kGroups[] = {
    {"app",
     {"bundle_type", "identifier", "register_listener", "remove_listener", "supports_multiple_windows", "version",
      "shell_version"}},
    {"dialog", {"message", "open", "save"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"fs",
     {"exists", "read_dir", "read_file", "read_text_file", "read_text_file_lines", "read_text_file_lines_next",
      "scope-app-index", "scope-app-recursive"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu",
     {"append", "create_default", "insert", "is_checked", "is_enabled", "items", "popup", "prepend", "remove",
      "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp", "set_as_window_menu",
      "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text", "text"}},
    {"opener", {"open_url", "reveal_item_in_dir"}},
    {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
    {"resources", {"close"}},
    {"shell", {"open"}},
    {"tray",
     {"get_by_id", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template", "set_menu",
      "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
    {"updater", {"check", "download", "download_and_install", "install"}},
    {"webview",
     {"create_webview_window", "get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
    {"window",
     {"activity_name", "available_monitors", "create", "current_monitor", "cursor_position", "get_all_windows",
      "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated",
      "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized",
      "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size", "primary_monitor",
      "scale_factor", "scene_identifier", "set_title", "start_dragging", "theme", "title"}},
};

std::vector<std::string> build_sorted() {
  std::vector<std::string> names;
  for (const auto& group : kGroups)
    for (std::string_view op : group.operations)
      names.push_back("plugin:" + std::string(group.name) + "|" + std::string(op));
  // The binary search needs the full names in order, which the table does not provide: "version"
  // stands before "shell_version" in "app". New operations may therefore be added at any place in
  // their group.
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::string>& sorted_operations() {
  // Built on the first call, with the language guarding against two threads building it together.
  // It is never changed afterwards, so the span handed out by granted_shell_operations stays valid
  // while the program runs.
  static const std::vector<std::string> kSorted = build_sorted();
  return kSorted;
}

}  // namespace

std::span<const std::string> granted_shell_operations() { return sorted_operations(); }

bool is_shell_operation_granted(std::string_view window_label, std::string_view operation) {
  if (!is_permitted_window(window_label)) return false;
  const auto& names = sorted_operations();
  // std::less<> compares the stored strings with the view directly, without a temporary string.
  // The whole name must match: "plugin:event|listen" is found, plain "listen" is not.
  return std::binary_search(names.begin(), names.end(), operation, std::less<>());
}

}  // namespace tavrix::shell
