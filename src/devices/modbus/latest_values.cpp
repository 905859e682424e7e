#include "devices/modbus/latest_values.h"

#include "core/json/writer.h"

namespace tavrix::devices::modbus {

std::optional<std::uint32_t> LatestValues::find_slot(const TagUpdate& u) {
  id_.assign(u.type).append("_").append(u.key);
  if (auto it = slot_of_.find(id_); it != slot_of_.end()) return it->second;
  return std::nullopt;
}

std::uint32_t LatestValues::slot_for(const TagUpdate& u) {
  // A port loop sends its tags in the same order every cycle and they got their slots in that
  // order, so the slot after the last one is nearly always right; the lookup is the fallback.
  if (guess_ < slots_.size() && slots_[guess_].key == u.key && slots_[guess_].type == u.type) return guess_;
  id_.assign(u.type).append("_").append(u.key);
  if (auto it = slot_of_.find(id_); it != slot_of_.end()) return it->second;
  const auto slot = static_cast<std::uint32_t>(slots_.size());
  slot_of_.emplace(id_, slot);
  slots_.emplace_back();
  in_changed_.push_back(0);
  return slot;
}

std::uint32_t LatestValues::put(TagUpdate&& u) {
  const std::uint32_t slot = slot_for(u);
  slots_[slot] = std::move(u);  // its own key and type: "{type}_{key}" texts can coincide
  guess_ = slot + 1;
  if (!in_changed_[slot]) {
    in_changed_[slot] = 1;
    changed_.push_back(slot);
  }
  return slot;
}

std::string LatestValues::take_json() {
  core::json::JsonWriter w;
  w.begin_object().key("tags").begin_array();
  for (std::uint32_t slot : changed_) {
    database::records::write(w, slots_[slot]);
    in_changed_[slot] = 0;
  }
  w.end_array().end_object();
  taken_.swap(changed_);
  changed_.clear();
  return w.take();
}

void LatestValues::give_back_taken(LatestValues& newer) {
  for (std::uint32_t slot : taken_) {
    const TagUpdate& u = slots_[slot];
    if (const auto held = newer.find_slot(u); held && newer.in_changed_[*held]) continue;
    TagUpdate copy = u;
    newer.put(std::move(copy));
  }
  taken_.clear();
}

}  // namespace tavrix::devices::modbus
