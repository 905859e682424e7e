#include "tags/rtu_ingest.h"

#include "core/number_text.h"
#include "database/pool.h"

namespace tavrix::tags {

std::string ingest_value_text(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return core::shortest_decimal(value.get<double>());
  if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
  return "0";
}

void ingest_values(const database::Pool& pool, const nlohmann::json& body) {
  if (!body.is_object()) return;
  auto tags = body.find("tags");
  if (tags == body.end() || !tags->is_array()) return;
  auto conn = pool.acquire();
  if (!conn) return;
  if (!(*conn)->exec("BEGIN IMMEDIATE")) return;
  // Most polled values repeat the stored one; skipping those rows saves a page write per tag
  // every second and leaves the same table behind.
  constexpr const char* kUpdate = "UPDATE tags SET value = ?1 WHERE id = ?2 AND value IS NOT ?1";
  for (const auto& element : *tags) {
    if (!element.is_object()) continue;
    auto key = element.find("key");
    auto value = element.find("value");
    if (key == element.end() || !key->is_string() || value == element.end()) continue;
    auto stmt = (*conn)->prepare(kUpdate);
    if (!stmt) continue;
    if (!(*stmt)->bind(1, ingest_value_text(*value)) || !(*stmt)->bind(2, key->get<std::string>())) continue;
    (void)(*stmt)->run();
  }
  // A failed commit loses the batch as a whole; the connection is rolled back when handed back.
  (void)(*conn)->exec("COMMIT");
}

}  // namespace tavrix::tags
