/*
 * Turns the JSON text of a reply into the plain structs the port loops use. Each function decodes
 * the whole body into a record first, returns the decoding error if that fails, and otherwise
 * moves the strings out of the record, which is local and not used again.
 */
#include "devices/modbus/reply_decoding.h"

#include "core/json/record.h"
#include "database/records/communication_records.h"

namespace tavrix::devices::modbus {

namespace records = database::records;

Result<std::vector<PollBlock>> decode_blocks_reply(std::string_view body) {
  auto reply = core::json::decode<records::RtuBlocksResponse>(body);
  if (!reply) return Error{reply.error()};
  std::vector<PollBlock> blocks;
  if (!reply->blocks) return blocks;
  for (auto& b : *reply->blocks) {
    // Members are filled by position, so this list must follow the field order of PollBlock. The
    // mapping starts empty and is filled below, its positions still as text.
    PollBlock p{std::move(b.port), b.slave_id, b.fc, b.offset, b.count, std::move(b.type), {}};
    for (auto& [position, tags] : b.mapping) {
      std::vector<PollTag> list;
      for (auto& t : tags) {
        list.push_back(PollTag{std::move(t.key), std::move(t.type), std::move(t.data_type), std::move(t.byte_order),
                               std::move(t.read_expr), std::move(t.write_expr)});
      }
      p.mapping.emplace_back(position, std::move(list));
    }
    blocks.push_back(std::move(p));
  }
  return blocks;
}

Result<std::vector<SerialConfig>> decode_configs_reply(std::string_view body) {
  auto reply = core::json::decode<records::ConfigResponse>(body);
  if (!reply) return Error{reply.error()};
  std::vector<SerialConfig> configs;
  if (!reply->data.rtu_config) return configs;
  for (auto& c : *reply->data.rtu_config) {
    configs.push_back(SerialConfig{std::move(c.port), std::move(c.baud_rate), std::move(c.data_bits),
                                   std::move(c.stop_bits), std::move(c.parity)});
  }
  return configs;
}

}  // namespace tavrix::devices::modbus
