// POST /api/rtu-ingest: a batch of polled or computed values into the value column of `tags`,
// one transaction per batch. TagCache and the "tag-updates" event are the producers' own.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/record.h"
#include "core/result.h"
#include "database/tag_values.h"

namespace tavrix::database { class Pool; }
namespace tavrix::http { class Router; }

namespace tavrix::tags {

// Text unchanged; a number as its shortest decimal; true/false as "1"/"0"; anything else "0".
std::string ingest_value_text(const nlohmann::json& value);

// One usable element of the batch: the tag id ("key") and its value already as the stored text.
using IngestValue = database::TagText;

// The batch as the route reads it. Decoded straight from the body text (no generic tree): an
// object is required; "tags" that is missing or not a list gives no values; an element that is
// not an object, has no text "key" or no "value" is left out; later keys win, as in any
// JSON object read.
struct IngestBatch {
  std::vector<IngestValue> values;
};

// Writes each value whose text differs from the stored one, in one transaction, finding the rows
// by `rowids` where it can. Every failure (no connection, the write lock not had within the busy
// time-out, a failed UPDATE or COMMIT) writes nothing and comes back as the reply text, the cause
// logged.
Status ingest_values(const database::Pool& pool, const IngestBatch& batch, database::TagRowids* rowids = nullptr);

}  // namespace tavrix::tags

template <>
struct tavrix::core::json::Codec<tavrix::tags::IngestBatch> {
  static bool read(Reader& reader, tavrix::tags::IngestBatch& out);
};
