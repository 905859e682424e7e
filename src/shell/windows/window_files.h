// The small files behind the windows, in the application data folder: one preferences file per
// user ("window-prefs-" + user id + ".json") and the project handed over to the viewer window
// ("viewer_project_tmp.json"). Both are written whole (temporary file and rename).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tavrix::shell {

inline constexpr const char* kViewerHandoverFileName = "viewer_project_tmp.json";
inline constexpr const char* kDefaultPrefsUser = "default";

// {"sidebar": true, "palette": true}: what a user without a readable preferences file gets.
nlohmann::json default_window_prefs();

// The preferences file of `user_id` ("default" when absent or empty) in `folder`; nullopt when
// the id could leave the file name: it holds "\", "/", ".." or a NUL.
std::optional<std::filesystem::path> window_prefs_file(const std::filesystem::path& folder,
                                                       const std::optional<std::string>& user_id);

// The stored value, whatever its shape; the default object when the id is refused or the file is
// missing, unreadable or not JSON (nesting is limited).
nlohmann::json read_window_prefs(const std::filesystem::path& folder, const std::optional<std::string>& user_id);
// Compact JSON over the file; false when the id is refused or the write failed.
bool write_window_prefs(const std::filesystem::path& folder, const std::optional<std::string>& user_id,
                        const nlohmann::json& prefs);

// The hand-over file's text as written; nullopt when missing or unreadable (or not UTF-8, which no
// launch writes).
std::optional<std::string> read_viewer_handover(const std::filesystem::path& file);

}  // namespace tavrix::shell
