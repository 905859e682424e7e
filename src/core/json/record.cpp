/*
 * Moves records to and from JSON by walking a RecordDesc, whose fields carry the keys and the
 * functions that read or write one member behind a void pointer. Writing produces an object;
 * reading takes an object matched by key or an array matched by position. The two lookups return
 * the field count for "none", which read_record compares against.
 */
#include "core/json/record.h"

#include <stdexcept>
#include <string>

namespace tavrix::core::json {

void write_record(JsonWriter& writer, const RecordDesc& desc, const void* record) {
  writer.begin_object();
  for (const FieldDesc& field : desc.fields) {
    // Checked field by field, so earlier fields have already gone to the writer when this throws.
    if (field.write == nullptr) throw std::logic_error(std::string(desc.name) + " has a field that cannot be written");
    writer.key(field.key);
    field.write(writer, record);
  }
  writer.end_object();
}

std::size_t RecordDesc::index_of(std::string_view key) const {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldDesc& f = fields[i];
    // The empty test keeps a document key of "" from matching a field that has no second key.
    if (key == f.key || (!f.second_key.empty() && key == f.second_key)) return i;
  }
  return fields.size();
}

std::size_t RecordDesc::first_missing(std::uint64_t seen) const {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!(seen & (std::uint64_t{1} << i)) && fields[i].presence == Presence::kRequired) return i;
  }
  return fields.size();
}

bool Reader::read_record(const RecordDesc& desc, void* record) {
  const char c = peek();
  const std::size_t count = desc.fields.size();
  if (c == '[') {
    if (!begin_array("a sequence")) return false;
    for (std::size_t i = 0; i < count; ++i) {
      bool more = false;
      if (!next_element(more)) return false;
      if (!more) {
        for (std::size_t j = i; j < count; ++j) {
          // Stricter than for objects, where only kRequired fields must be present.
          if (desc.fields[j].presence != Presence::kDefault)
            return fail_data("invalid length " + std::to_string(i) + ", expected struct " +
                             std::string(desc.name) + " with " + std::to_string(count) + " elements");
        }
        return true;  // the rest keep their defaults
      }
      if (!desc.fields[i].read(*this, record)) {
        add_path_index(i);
        return false;
      }
    }
    bool more = false;
    std::size_t given = count;
    // Extra elements are counted before failing: `[1,2,3,4]` for two fields reports length 4.
    while (next_element(more) && more) {
      if (!skip_value()) return false;
      ++given;
    }
    // When the text breaks off after the last field, `given` still equals `count`, so without this
    // test the record would pass.
    if (failed_) return false;
    if (given != count)
      return fail_data("invalid length " + std::to_string(given) + ", expected struct " +
                       std::string(desc.name) + " with " + std::to_string(count) + " elements");
    return true;
  }
  if (c != '{') return wrong_type("struct " + std::string(desc.name));
  if (!begin_object("a map")) return false;
  // One bit per field, so a description read from an object can have at most 64 fields.
  std::uint64_t seen = 0;
  std::string_view key;
  bool more = false;
  while (next_key(key, more) && more) {
    const std::size_t index = desc.index_of(key);
    if (index == count) {
      if (!skip_value()) return false;
      continue;
    }
    const FieldDesc& f = desc.fields[index];
    // Both keys of a field share one bit, so giving each of them once is a duplicate too.
    if (seen & (std::uint64_t{1} << index)) return fail_data("duplicate field `" + std::string(f.key) + "`");
    seen |= std::uint64_t{1} << index;
    // The key view may point into the key buffer, which a nested key can overwrite.
    const bool key_is_second = key != f.key;
    if (!f.read(*this, record)) {
      add_path_key(key_is_second ? f.second_key : f.key);
      return false;
    }
  }
  if (failed_) return false;
  if (const std::size_t missing = desc.first_missing(seen); missing < count)
    return fail_data("missing field `" + std::string(desc.fields[missing].key) + "`");
  return true;
}

}  // namespace tavrix::core::json
