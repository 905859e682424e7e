// The alarm history of the open project for the front end: add a row, clear a tag's open rows,
// acknowledge one or all rows, read a page. Each function runs one statement under one read
// guard of the shared pool; the commands only turn the outcome into a reply.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tavrix::database { class SwappableDbPool; }
namespace tavrix::ipc { class Registry; }

namespace tavrix::engines::alarm {

struct AlarmHistoryEntry {
  std::int64_t id = 0;
  std::string start_time;
  std::string end_time;  // empty for an open row
  std::string tag_id;
  std::string message;
  std::string priority;
  std::string status;
  bool ack = false;
};

nlohmann::json to_json(const AlarmHistoryEntry& entry);

Status insert_alarm_history_log(const database::SwappableDbPool& pool, const std::string& tag_id,
                                const std::string& message, const std::string& priority, const std::string& status);
Status update_alarm_clear_time(const database::SwappableDbPool& pool, const std::string& tag_id);
Status ack_alarm(const database::SwappableDbPool& pool, std::int64_t id);
// The rows of a tag, named by its id or its name, that are still active and not acknowledged.
Status ack_open_alarms_of_tag(const database::SwappableDbPool& pool, const std::string& tag_id);
Status ack_all_alarms(const database::SwappableDbPool& pool);
// Newest row first.
Result<std::vector<AlarmHistoryEntry>> get_alarm_history_logs(const database::SwappableDbPool& pool,
                                                              std::uint32_t limit, std::uint32_t offset);

// insert_alarm_history_log, update_alarm_clear_time, ack_alarm, ack_all_alarms and
// get_alarm_history_logs, all asynchronous, with camelCase argument keys.
void register_alarm_commands(ipc::Registry& registry, database::SwappableDbPool& pool);

}  // namespace tavrix::engines::alarm
