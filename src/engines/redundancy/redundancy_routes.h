// GET /api/redundancy/heartbeat (what a standby polls on its peer), GET /api/redundancy/status
// and POST /api/redundancy/config.
#pragma once

namespace tavrix::database { class SwappableDbPool; }
namespace tavrix::http { class Router; }

namespace tavrix::engines::redundancy {

class RedundancyState;

inline constexpr const char* kStatusPath = "/api/redundancy/status";
inline constexpr const char* kConfigPath = "/api/redundancy/config";
inline constexpr const char* kConfigSavedText = "이중화 설정이 업데이트되었습니다.";
inline constexpr const char* kConfigSaveFailedText = "설정 저장 실패: ";

void register_redundancy_routes(http::Router& router, database::SwappableDbPool& pool, RedundancyState& state);

}  // namespace tavrix::engines::redundancy
