// The Modbus set-up IPC commands (modbus_rtu_*, force_tags_update): most forward to the Modbus
// routes of the loopback API; the serial connection test, the serial read and the serial tag
// discovery open the serial line themselves. ModbusState remembers the last accepted connect.
#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tavrix::ipc { class Registry; }

namespace tavrix::devices::modbus {

class NativeModbusEngine;

inline constexpr const char* kInvalidResponseText = "Invalid response";
inline constexpr const char* kSerialOpenedText = "{} 포트 열기 성공 (연결 테스트 정상)";
inline constexpr const char* kSerialOpenFailedText = "포트 열기 실패 ({}): {}";

// Only modbus_rtu_status reads it; it opens nothing. Each field has its own lock, always taken
// `connected` first and never both at once.
class ModbusState {
 public:
  void set_connected(bool connected);
  bool connected() const;
  void set_configs(std::vector<nlohmann::json> configs);
  std::vector<nlohmann::json> configs() const;

 private:
  mutable std::mutex connected_mutex_;
  bool connected_ = false;
  mutable std::mutex configs_mutex_;
  std::vector<nlohmann::json> configs_;
};

struct SerialDiscoveryOptions {
  std::chrono::milliseconds pause_wait{1500};  // at most, for the engine's loops to let go
  int open_attempts = 10;
  std::chrono::milliseconds retry_wait{300};
  std::chrono::milliseconds read_timeout{3000};
};

struct SetupCommandOptions {
  std::string base_url = "http://127.0.0.1:5001";
  std::chrono::milliseconds connect_timeout{2000};
  // Above the probe's own deadlines (5 s + 5 s + 3 s) and the 5 s of a queued write.
  std::chrono::milliseconds request_timeout{20000};
  SerialDiscoveryOptions serial;
};

// `engine` must outlive the registry's calls; the commands share one ModbusState of their own,
// which lives as long as they do.
void register_modbus_commands(ipc::Registry& registry, NativeModbusEngine& engine, SetupCommandOptions options = {});

}  // namespace tavrix::devices::modbus
