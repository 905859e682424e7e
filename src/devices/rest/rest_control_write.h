// rest_control_write: the REST branch of the control path. The control value goes to the REST
// source of "restapiConfig" as one POST of {"address","function","slaveId","targetIp","value"}
// (keys in byte order). Only writable tag types are sent; a tag type the source cannot write,
// or a project without an endpoint, is an error: storing the value as if it had been written
// would show operators a set-point the plant never got.
//
// The caller holds the shared pool's read guard across the POST, so the whole exchange has a
// time limit: a source that accepts the connection and never answers must not hold a project
// switch.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tavrix::database { class Pool; }

namespace tavrix::devices::rest {

inline constexpr const char* kRestSendFailedText = "REST API 전송 실패: {}";
inline constexpr const char* kRestAnswerErrorText = "REST API 응답 오류 ({}): {}";
inline constexpr const char* kRestNoEndpointText = "REST API write refused: no endpointUrl is configured";
inline constexpr const char* kRestReadOnlyTypeText = "REST API write refused: tag type '{}' is not writable";
inline constexpr const char* kUnknownStatusText = "<unknown status code>";

struct RestWriteSettings {
  std::string endpoint_url;  // as configured
  std::string write_param = "modbus/write";
  std::string token;  // clear, trimmed
  std::string target_ip;
  std::int32_t slave_id = 1;
};

// From the stored "restapiConfig" text (nullopt: no row): not JSON gives an empty object, an
// array its first element; the token restored from its protected form.
RestWriteSettings decode_rest_write_settings(const std::optional<std::string>& stored);

// endpointUrl without trailing "/", "/", writeParam without leading "/".
std::string rest_write_url(const RestWriteSettings& settings);
// 5 for "BO"/"BD", 6 for "AO"/"AD" (any letter case); none for read-only types.
std::optional<int> rest_write_function(std::string_view tag_type);
// The body object; the value cut toward zero, saturating at the 64-bit range.
nlohmann::json rest_write_body(const RestWriteSettings& settings, std::int32_t register_number, int function,
                               double value);
// "404 Not Found"; a code without a standard phrase: "599 <unknown status code>".
std::string rest_status_text(long code);
// The body bytes decoded by the charset of `content_type` (UTF-8 when none is named) into UTF-8;
// bytes that do not decode give the empty text.
std::string decode_body_text(std::string_view bytes, std::string_view content_type);

struct RestWriteOptions {
  std::chrono::milliseconds connect_timeout{3000};
  std::chrono::milliseconds total_timeout{5000};
};

// Runs with the caller's read guard held: reads "restapiConfig" from `pool`.
Status rest_control_write(const database::Pool& pool, std::string_view tag_id, std::string_view tag_type,
                          std::int32_t register_number, double value, const RestWriteOptions& options = {});

}  // namespace tavrix::devices::rest
