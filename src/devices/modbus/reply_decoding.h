// Reading the two loopback replies the supervisor starts from: the polling plan of
// GET /api/rtu-blocks and the serial settings under data.rtuConfig of GET /api/configs.
// One bad element fails the whole reply (no partial plan).
#pragma once
#include <string_view>
#include <vector>

#include "core/result.h"
#include "devices/modbus/poll_plan.h"

namespace tavrix::devices::modbus {

// An absent or null "blocks" is an empty plan.
Result<std::vector<PollBlock>> decode_blocks_reply(std::string_view body);
// An absent or null "rtuConfig" is an empty list; a missing "data" is an error.
Result<std::vector<SerialConfig>> decode_configs_reply(std::string_view body);

}  // namespace tavrix::devices::modbus
