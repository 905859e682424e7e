// What a port loop works on: the blocks of its port, the serial settings of the project, and
// the values it produces. Plain values, filled from the loopback replies by the supervisor.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "database/records/reply_records.h"

namespace tavrix::devices::modbus {

struct PollTag {
  std::string key;
  std::string type;
  std::string data_type;
  std::string byte_order;
  std::optional<std::string> read_expr;
  std::optional<std::string> write_expr;
};

struct PollBlock {
  std::string port;
  std::uint8_t slave_id = 0;
  std::uint8_t fc = 0;
  std::uint16_t offset = 0;
  std::uint16_t count = 0;
  std::string type;
  // position text ("0" is the register at offset) -> tags whose value starts there
  std::vector<std::pair<std::string, std::vector<PollTag>>> mapping;
};

struct SerialConfig {
  std::string port;
  std::optional<std::string> baud_rate;
  std::optional<std::string> data_bits;
  std::optional<std::string> stop_bits;
  std::optional<std::string> parity;
};

using database::records::TagUpdate;
using Batch = std::vector<TagUpdate>;

}  // namespace tavrix::devices::modbus
