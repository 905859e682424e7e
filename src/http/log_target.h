// The log target of every record of src/http.
#pragma once

namespace tavrix::http {

inline constexpr const char* kHttpLogTarget = "tavrix::http";

}  // namespace tavrix::http
