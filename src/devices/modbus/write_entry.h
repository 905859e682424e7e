// native_modbus_write: one value to one coil or to the registers of one tag. The value is
// encoded first (value_encoding.h) and refused there when its type cannot hold it, before any
// queue or connection. Serial ports belong to their port loop, so a serial write is queued in
// PENDING_WRITES and answered by that loop; a Modbus TCP write goes out at once over a
// connection of its own.
#pragma once
#include <chrono>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "devices/modbus/modbus_client.h"
#include "devices/modbus/pending_writes.h"
#include "devices/modbus/value_encoding.h"

namespace tavrix::devices::modbus {

inline constexpr const char* kInvalidPortText = "Invalid port format";
inline constexpr const char* kTcpConnectFailedText = "Failed to connect to Modbus TCP";
inline constexpr const char* kTcpWriteFailedText = "Error writing to TCP port";

struct WriteOptions {
  PendingWriteList* writes = nullptr;  // required
  Connector* connector = nullptr;      // required
  std::chrono::milliseconds answer_wait{5000};   // serial: counted from the moment of queuing
  std::chrono::milliseconds tcp_connect_timeout{1000};
  std::chrono::milliseconds tcp_write_timeout{1000};  // so a silent device cannot hold the caller
};

// The request of an encoded write on an open link: fc 5, 6 or 16.
IoResult send_write(ModbusLink& link, std::uint16_t address, const EncodedWrite& write,
                    std::chrono::milliseconds timeout);

// The write value of a request's members (the route's body, the command's arguments): "value"
// must be a JSON number, else the write is refused naming what came; "dataType" (default
// Int16), "byteOrder" (default ABCD) and "tag" are taken when they are texts.
Result<WriteValue> requested_write_value(const nlohmann::json& value, const nlohmann::json& data_type,
                                         const nlohmann::json& byte_order, const nlohmann::json& tag,
                                         std::uint16_t address);

// The value the device now holds (EncodedWrite::value), or the error text.
Result<double> native_modbus_write(std::string_view port, std::uint8_t slave, std::uint8_t fc,
                                   std::uint16_t address, const WriteValue& value, const WriteOptions& options);

}  // namespace tavrix::devices::modbus
