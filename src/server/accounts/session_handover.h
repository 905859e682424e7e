// The login sessions across an in-application restart (the update's install): the process that
// restarts leaves them sealed in one file, the process it starts takes them over once and removes
// the file, so the windows' automatic logins after an update find their tokens. A file older
// than the hand-over's life, or one that does not open, hands over nothing.
#pragma once
#include <chrono>
#include <filesystem>

#include "core/result.h"

namespace tavrix::server::accounts {

class SessionStore;

inline constexpr const char* kSessionHandOverFile = ".restart_sessions";
inline constexpr std::chrono::seconds kSessionHandOverLife{180};

std::filesystem::path session_handover_path();  // app_data_dir()/.restart_sessions

using WallClock = std::chrono::system_clock;

Status save_sessions_for_restart(const SessionStore& sessions, const std::filesystem::path& file,
                                 WallClock::time_point now = WallClock::now());
// The number of sessions taken over; the file is gone afterwards in every case.
std::size_t adopt_sessions_after_restart(SessionStore& sessions, const std::filesystem::path& file,
                                         WallClock::time_point now = WallClock::now());

}  // namespace tavrix::server::accounts
