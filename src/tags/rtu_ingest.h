// POST /api/rtu-ingest: a batch of polled or computed values into the value column of `tags`,
// one transaction per batch. TagCache and the "tag-updates" event are the producers' own.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace tavrix::database { class Pool; }

namespace tavrix::tags {

// Text unchanged; a number as its shortest decimal; true/false as "1"/"0"; anything else "0".
std::string ingest_value_text(const nlohmann::json& value);

// Stores every element {"key": text, "value": any} of body["tags"]; other shapes and every
// failure store nothing more and are not reported.
void ingest_values(const database::Pool& pool, const nlohmann::json& body);

}  // namespace tavrix::tags
