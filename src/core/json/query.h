// Query strings (application/x-www-form-urlencoded) decoded into a declared record whose
// fields all carry read_text.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/json/record.h"
#include "core/result.h"

namespace tavrix::core::json {

// A query-string failure: the key whose value failed (empty for a missing or duplicate key)
// and the reason without any position.
struct QueryError {
  std::string path;
  std::string message;
  std::string text() const { return path.empty() ? message : path + ": " + message; }
};

// Decodes application/x-www-form-urlencoded pairs into a record whose fields all carry
// read_text; nullopt on success.
std::optional<QueryError> decode_query_record(std::string_view raw_query, const RecordDesc& desc,
                                              void* record);

template <class T>
  requires Record<T>
Result<T> decode_query_string(std::string_view raw_query, QueryError* error_out = nullptr) {
  T value{};
  if (auto error = decode_query_record(raw_query, RecordTraits<T>::desc(), &value)) {
    if (error_out) *error_out = *error;
    return make_error(error->text());
  }
  return value;
}

}  // namespace tavrix::core::json
