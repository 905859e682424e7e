// Points: the blocks that read tags and drive them.
#include <optional>
#include <string>

#include "engines/logic/blocks/blocks.h"
#include "engines/logic/numeric.h"

namespace tavrix::engines::logic {
namespace {

// The latest value the wire sheet knows for a tag: the turn's tag values, then what a point of
// this page drove, else 0.
double current_value(const BlockContext& b, const std::optional<std::string>& tag) {
  if (!tag) return 0;
  if (auto it = b.tags().find(*tag); it != b.tags().end()) return it->second;
  if (auto it = b.virtual_memory().find(*tag); it != b.virtual_memory().end()) return it->second;
  return 0;
}

double cached_value(const BlockContext& b) {
  auto tag = b.tag_id();
  if (!tag) return 0;
  auto it = b.tags().find(*tag);
  return it == b.tags().end() ? 0.0 : it->second;
}

void read_point(BlockContext& b) { b.out("out", current_value(b, b.tag_id())); }

// The editor stores no config value for a wired pin, so a wire into "in1" drives the tag just
// as a constant in config does.
void drive_point(BlockContext& b) {
  auto tag = b.tag_id();
  if (b.config("in1") == nullptr && !b.wired("in1")) {
    b.out("out", current_value(b, tag));
    return;
  }
  const double v = b.input("in1", 0);
  if (tag) {
    auto last = b.state_number("lastWriteVal");
    // Repeated every 20th pass, so a write lost on the way is made good within a minute.
    const bool repeat = b.pass_count() % 20 == 0;
    if (!last || repeat || *last != v) {
      b.writes().push_back(LogicWrite{*tag, "GENERIC", v});
      b.set_number("lastWriteVal", v);
    }
    b.virtual_memory()[*tag] = v;
  }
  b.out("out", v);
}

void ext_ai(BlockContext& b) { b.out("out", cached_value(b)); }
void ext_bi(BlockContext& b) { b.out_flag("out", cached_value(b) != 0.0); }
void ext_ao(BlockContext& b) { b.out("out", b.input("in1", 0)); }
void ext_bo(BlockContext& b) { b.out_flag("out", on(b.input("in1", 0))); }

}  // namespace

void add_point_blocks(BlockTable& t) {
  t.insert(t.end(), {{"NumericPoint", read_point},
                     {"BooleanPoint", read_point},
                     {"AnalogWritable", drive_point},
                     {"DigitalWritable", drive_point},
                     {"AnalogVirtual", drive_point},
                     {"DigitalVirtual", drive_point},
                     {"ExtAI", ext_ai},
                     {"ExtBI", ext_bi},
                     {"ExtAO", ext_ao},
                     {"ExtBO", ext_bo}});
}

}  // namespace tavrix::engines::logic
