// discover_tags_restapi: one GET of a REST source's tag list, read in any of the common layouts
// and answered as a uniform list of points. It writes nothing.
#pragma once
#include <chrono>
#include <cstddef>

#include <nlohmann/json.hpp>

#include "devices/rest/rest_text.h"

namespace tavrix::devices::rest {

inline constexpr const char* kNoEndpointText = "REST API 엔드포인트 URL이 설정되지 않았습니다.";
inline constexpr const char* kClientFailedText = "HTTP 클라이언트 생성 실패: {}";
inline constexpr const char* kRequestFailedText = "REST API 요청 실패 ({}): {}";
inline constexpr const char* kParseFailedText = "REST API 응답 파싱 실패 (HTTP {}): {}";
inline constexpr const char* kStatusErrorText = "API 응답 오류 ({}): {}";
inline constexpr const char* kInternalErrorText = "API 내부 오류: {}";
inline constexpr const char* kUnknownErrorText = "알 수 없는 오류";
inline constexpr const char* kDefaultTagPath = "api/tags";

struct DiscoveryOptions {
  std::chrono::milliseconds total_timeout{15000};  // connect, answer and the whole body
  std::size_t max_body_bytes = kMaxPeerReplyBytes;
};

// The Authorization value: the token as given, with "Bearer " in front unless it already begins
// with "Bearer ", "Basic " or "Token ". Empty for an empty token.
std::string discovery_authorization(const std::string& token);

// The points of a parsed tag list (a JSON list of point objects).
nlohmann::json extract_discovered_points(const nlohmann::json& document);

// `body` is the route's body, the settings in its member "ip". The reply: {"status":"success",
// "tags":[...]} or {"status":"error","message":...}.
nlohmann::json discover_tags_restapi(const nlohmann::json& body, const DiscoveryOptions& options = {});

}  // namespace tavrix::devices::rest
