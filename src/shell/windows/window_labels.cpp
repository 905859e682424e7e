/*
 * Checks the characters of a window label and matches labels against the permission patterns,
 * which are tried in turn until one fits.
 */
#include "shell/windows/window_labels.h"

#include <glib.h>

#include <string>

namespace tavrix::shell {

bool is_valid_window_label(std::string_view label) {
  if (label.empty()) return false;
  const char* end = nullptr;
  if (!g_utf8_validate(label.data(), static_cast<gssize>(label.size()), &end)) return false;
  // g_utf8_validate stops at an embedded NUL, which is no label character either.
  if (end != label.data() + label.size()) return false;
  // Stepping by character relies on the validation above; the GLib macros assume well-formed
  // UTF-8.
  for (const char* p = label.data(); p < end; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (g_unichar_isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_') continue;
    return false;
  }
  return true;
}

bool label_matches_pattern(std::string_view label, std::string_view pattern) {
  // The star counts only at the end: "popout_*" matches any label starting with "popout_",
  // including "popout_" itself.
  if (!pattern.empty() && pattern.back() == '*') return label.starts_with(pattern.substr(0, pattern.size() - 1));
  return label == pattern;
}

bool is_permitted_window(std::string_view label) {
  for (std::string_view pattern : kPermittedLabelPatterns)
    if (label_matches_pattern(label, pattern)) return true;
  return false;
}

}  // namespace tavrix::shell
