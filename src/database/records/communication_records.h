// The Modbus polling plan and the serial settings as the loopback API serves them to the Modbus
// engine: the replies of GET /api/rtu-blocks and GET /api/configs.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json/record.h"

namespace tavrix::database::records {

// Serial settings of one port; the configuration value "rtuConfig" is a list of them.
struct RtuConfig {
  std::string port;
  std::optional<std::string> baud_rate;  // "baudRate"
  std::optional<std::string> data_bits;  // "dataBits"
  std::optional<std::string> stop_bits;  // "stopBits"
  std::optional<std::string> parity;
  bool operator==(const RtuConfig&) const = default;
};

struct ConfigData {
  std::optional<std::vector<RtuConfig>> rtu_config;  // "rtuConfig"
  bool operator==(const ConfigData&) const = default;
};

struct ConfigResponse {
  std::string status;
  ConfigData data;
  bool operator==(const ConfigResponse&) const = default;
};

// One tag read from a block.
struct TagMapping {
  std::string key;
  std::string type;
  std::string data_type;   // "dataType"
  std::string byte_order;  // "byteOrder"
  std::optional<std::string> read_expr;   // "readExpr"
  std::optional<std::string> write_expr;  // "writeExpr"
  bool operator==(const TagMapping&) const = default;
};

// One read request of the polling plan.
struct ModbusBlock {
  std::string port;
  std::uint8_t slave_id = 0;  // "slaveId"
  std::uint8_t fc = 0;
  std::uint16_t offset = 0;
  std::uint16_t count = 0;
  std::string type;
  // Position inside the block in decimal digits -> the tags whose value starts there.
  std::map<std::string, std::vector<TagMapping>> mapping;
  bool operator==(const ModbusBlock&) const = default;
};

struct RtuBlocksResponse {
  std::string status;
  std::optional<std::vector<ModbusBlock>> blocks;  // absent means no blocks
  bool operator==(const RtuBlocksResponse&) const = default;
};

}  // namespace tavrix::database::records

TAVRIX_JSON_RECORD(tavrix::database::records::RtuConfig);
TAVRIX_JSON_RECORD(tavrix::database::records::ConfigData);
TAVRIX_JSON_RECORD(tavrix::database::records::ConfigResponse);
TAVRIX_JSON_RECORD(tavrix::database::records::TagMapping);
TAVRIX_JSON_RECORD(tavrix::database::records::ModbusBlock);
TAVRIX_JSON_RECORD(tavrix::database::records::RtuBlocksResponse);
