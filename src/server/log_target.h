/*
 * Gives the server's sources one shared log target name.
 */
#pragma once

namespace tavrix::server {

inline constexpr const char* kServerLogTarget = "tavrix::server";

}  // namespace tavrix::server
