// Window labels: the rule the shell applies to every label, the labels the application uses, and
// the label patterns of the permission set. The front end picks its role from the label, so these
// texts are a contract with the pages.
#pragma once
#include <array>
#include <string_view>

namespace tavrix::shell {

inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr std::string_view kViewerWindowLabel = "viewer";
inline constexpr std::string_view kAlarmWindowLabel = "popout_alarm";
inline constexpr std::string_view kTwinWindowLabel = "popout_3d";
inline constexpr std::string_view kEnergyWindowLabel = "popout_bems";
inline constexpr std::string_view kSecurityWindowLabel = "security_dashboard";
// "popout_" + page id: one pop-out per page.
inline constexpr std::string_view kPopoutLabelPrefix = "popout_";
// "project_" + milliseconds since 1970: a new window on every request.
inline constexpr std::string_view kProjectLabelPrefix = "project_";

// Non-empty, valid UTF-8, and every character a letter or digit of any script, or "-", "/", ":",
// "_". A page id with a blank or a dot therefore never becomes a window.
bool is_valid_window_label(std::string_view label);

// The windows the permission set covers: an exact label, or a prefix followed by "*".
inline constexpr std::array<std::string_view, 3> kPermittedLabelPatterns = {"main", "viewer", "popout_*"};

bool label_matches_pattern(std::string_view label, std::string_view pattern);
// True for "main", "viewer" and every "popout_" window; false for "security_dashboard" and the
// "project_" windows, which get no shell operation at all.
bool is_permitted_window(std::string_view label);

}  // namespace tavrix::shell
