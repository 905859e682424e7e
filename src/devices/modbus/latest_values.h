// LatestValues: the newest value of each tag since the last flush, the body the supervisor posts
// to the intake. A tag is known by the text "{type}_{key}"; a later value replaces an earlier
// one in place, so each value is touched once when it arrives and once when it is written out.
// Tags stay known from flush to flush, so a steady plan allocates nothing per value.
// Not thread-safe: the supervisor alone uses it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "devices/modbus/poll_plan.h"

namespace tavrix::devices::modbus {

class LatestValues {
 public:
  // The tag's slot: the same number for the same "{type}_{key}" as long as this lives.
  std::uint32_t put(TagUpdate&& update);
  bool empty() const { return changed_.empty(); }
  // Values put since the last take, one per tag, in the order their tags first came.
  std::size_t size() const { return changed_.size(); }
  // {"tags":[...]} of those values; afterwards empty.
  std::string take_json();
  // The values of the last take did not reach the store: each goes into `newer` unless `newer`
  // already holds a value of its tag (one polled after the take), so the next flush carries the
  // newest value of every tag. Only the last take is given back, once.
  void give_back_taken(LatestValues& newer);

 private:
  std::uint32_t slot_for(const TagUpdate& update);
  // The slot of the update's tag, without making one.
  std::optional<std::uint32_t> find_slot(const TagUpdate& update);

  std::unordered_map<std::string, std::uint32_t> slot_of_;
  std::vector<TagUpdate> slots_;
  std::vector<std::uint8_t> in_changed_;
  std::vector<std::uint32_t> changed_;
  std::vector<std::uint32_t> taken_;  // the slots of the last take, until the next one
  std::string id_;  // reused, so a lookup builds no new text
  std::uint32_t guess_ = 0;
};

}  // namespace tavrix::devices::modbus
