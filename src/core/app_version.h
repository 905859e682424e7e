// The application's version: get_app_version answers it, backups stamp it, the updater compares
// against it and the guardian picks the program by it.
#pragma once

namespace tavrix::core {

inline constexpr const char* kAppVersion = "1.2.235";

}  // namespace tavrix::core
