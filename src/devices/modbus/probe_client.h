// discover_tags_native: the Modbus TCP probe behind the set-up routes. It builds one MBAP
// request frame itself, sends it over a fresh TCP connection, reads the reply under fixed
// deadlines and names the returned coils or registers "Point_<n>". test_connection only opens
// and closes a TCP connection.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace tavrix::devices::modbus {

inline constexpr const char* kRtuDiscoveryRefusedText =
    "RTU discovery is not done over HTTP: use the IPC command modbus_rtu_discover_tags";
inline constexpr const char* kProbeConnectFailedText = "Modbus TCP 연결 실패 ({}): {}";
inline constexpr const char* kProbeConnectTimeoutText = "Modbus TCP 연결 타임아웃 ({})";
inline constexpr const char* kProbeSendFailedText = "Modbus 요청 전송 실패: {}";
inline constexpr const char* kProbeHeaderFailedText = "Modbus 응답 헤더 수신 실패: {}";
inline constexpr const char* kProbeHeaderTimeoutText = "Modbus 응답 타임아웃";
inline constexpr const char* kProbeBadLengthText = "Modbus 응답 길이 이상: {}";
inline constexpr const char* kProbePduFailedText = "Modbus PDU 수신 실패: {}";
inline constexpr const char* kProbePduTimeoutText = "Modbus PDU 수신 타임아웃";
inline constexpr const char* kProbeExceptionText = "Modbus 예외 응답 (FC: 0x{:02X}, Code: {})";
inline constexpr const char* kProbePduShortText = "PDU too short";
inline constexpr const char* kProbeDataShortText = "데이터 부족: expected {} bytes, got {}";
inline constexpr const char* kTestConnectedText = "Modbus TCP 연결 성공 ({})";
inline constexpr const char* kTestFailedText = "연결 실패: {}";
inline constexpr const char* kTestTimeoutText = "연결 타임아웃 (5초)";
inline constexpr const char* kTestOtherTypeNote = " 연결 테스트는 데스크톱 앱의 IPC 명령으로 수행됩니다.";

struct ProbeDeadlines {
  std::chrono::milliseconds connect{5000};
  std::chrono::milliseconds header{5000};
  std::chrono::milliseconds pdu{3000};
};

// Body keys: a non-negative JSON integer cut to the width by its low bits, else the default.
std::uint64_t integer_key(const nlohmann::json& body, const char* key, std::uint64_t fallback, int width_bits);
// "port": an integer key, or a text of decimal digits (one leading "+") within 64 bits; cut to 16 bits.
std::uint16_t port_key(const nlohmann::json& body, std::uint16_t fallback = 502);
std::string text_key(const nlohmann::json& body, const char* key, const std::string& fallback);

// The 12-byte request frame.
std::string probe_frame(std::uint8_t slave, std::uint8_t fc, std::uint16_t offset, std::uint16_t length);

// A reply object: {"status","success","tags"} or {"status","success","message"}.
nlohmann::json discover_tags_native(const nlohmann::json& body, const ProbeDeadlines& deadlines = {});
nlohmann::json test_connection(const nlohmann::json& body, std::chrono::milliseconds connect_deadline = std::chrono::milliseconds(5000));

// StatusReply helpers of the Modbus routes: "success" beside "status".
nlohmann::json modbus_success(nlohmann::json extra = nlohmann::json::object());
nlohmann::json modbus_error(const std::string& message);

}  // namespace tavrix::devices::modbus
