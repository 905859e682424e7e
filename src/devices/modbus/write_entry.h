// native_modbus_write: one value to one coil or holding register. Serial ports belong to their
// port loop, so a serial write is queued in PENDING_WRITES and answered by that loop; a Modbus
// TCP write goes out at once over a connection of its own.
#pragma once
#include <chrono>
#include <cstdint>
#include <string_view>

#include "core/result.h"
#include "devices/modbus/modbus_client.h"
#include "devices/modbus/pending_writes.h"

namespace tavrix::devices::modbus {

inline constexpr const char* kInvalidPortText = "Invalid port format";
inline constexpr const char* kTcpConnectFailedText = "Failed to connect to Modbus TCP";
inline constexpr const char* kTcpWriteFailedText = "Error writing to TCP port";
inline constexpr const char* kUnsupportedWriteFcText = "Unsupported write FC";

struct WriteOptions {
  PendingWriteList* writes = nullptr;  // required
  Connector* connector = nullptr;      // required
  std::chrono::milliseconds answer_wait{5000};   // serial: counted from the moment of queuing
  std::chrono::milliseconds tcp_connect_timeout{1000};
  std::chrono::milliseconds tcp_write_timeout{1000};  // so a silent device cannot hold the caller
};

// fc 5: on when the value is above 0 (NaN is off).
bool coil_state(double value);
// fc 6: clamped to 0..65535, cut to its integer part; NaN gives 0.
std::uint16_t register_word(double value);

Status native_modbus_write(std::string_view port, std::uint8_t slave, std::uint8_t fc,
                           std::uint16_t address, double value, const WriteOptions& options);

}  // namespace tavrix::devices::modbus
