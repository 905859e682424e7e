/*
 * Builds the Modbus polling plan from the `tags` table and takes polled values back into it. For
 * the plan, each tag's address becomes a register number, then a function code and offset, while
 * its port label is resolved through the port map. The tags are collected in nested sorted maps,
 * and add_blocks depends on that order to cut each group into blocks in a single pass. Both routes
 * hold the pool's read guard while they use the database.
 */
#include "tags/rtu_blocks.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <tuple>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/text.h"
#include "database/connection.h"
#include "http/body.h"
#include "database/pool.h"
#include "database/swappable_pool.h"
#include "devices/modbus/value_decoding.h"
#include "http/router.h"
#include "http/status_reply.h"
#include "tags/log_target.h"
#include "tags/port_map.h"
#include "tags/rtu_ingest.h"

namespace tavrix::tags {
namespace {

using ordered_json = nlohmann::ordered_json;

constexpr const char* kPlanTypes[] = {"BI", "BO", "AI", "AO"};
// Limits the distance between the first and last offset, not the number of tags: a block starting
// at 0 can take offset 99 but not 100.
constexpr int kMaxBlockSpan = 100;

// NULL and numeric columns give nullopt. For an id or address that drops the tag; for the data
// type it means "Int16".
std::optional<std::string> owned_text_column(const database::Statement& st, int col) {
  if (st.column_type(col) != SQLITE_TEXT) return std::nullopt;
  return st.text(col);
}

// Blank text counts as missing so that the caller can look elsewhere for the port. Other text
// comes back untrimmed.
std::optional<std::string> present_text(const database::Statement& st, int col) {
  auto t = owned_text_column(st, col);
  if (t && core::trim(*t).empty()) return std::nullopt;
  return t;
}


// Tags can share a block only when all four members match. The defaulted comparison follows
// declaration order, which also sets the order of the blocks in the reply; endpoints compare as
// text, so "COM10" precedes "COM2".
struct GroupKey {
  std::string endpoint;
  std::uint8_t slave_id;
  std::uint8_t fc;
  std::string type;
  auto operator<=>(const GroupKey&) const = default;
};

struct Mapping {
  std::string key, type, data_type;
  std::optional<std::string> read_expr, write_expr;
};

ordered_json mapping_json(const Mapping& m) {
  ordered_json j;
  j["key"] = m.key;
  j["type"] = m.type;
  j["dataType"] = m.data_type;
  j["byteOrder"] = "ABCD";
  // An expression that is not stored as text becomes JSON null, distinct from an empty one, which
  // stays "".
  j["readExpr"] = m.read_expr ? ordered_json(*m.read_expr) : ordered_json(nullptr);
  j["writeExpr"] = m.write_expr ? ordered_json(*m.write_expr) : ordered_json(nullptr);
  return j;
}

// Expects offsets in ascending order, which the map guarantees. Each round takes at least the
// first offset, since its distance is 0, so `last` is valid and the loop advances. Offsets 0, 50,
// 99 and 100 give one block for the first three and another for 100.
void add_blocks(const GroupKey& g, const std::map<std::uint16_t, std::vector<Mapping>>& offsets, ordered_json& out) {
  auto it = offsets.begin();
  while (it != offsets.end()) {
    const std::uint16_t first = it->first;
    auto last = it;
    auto end = it;
    while (end != offsets.end() && end->first - first < kMaxBlockSpan) last = end++;
    // The last tag's value may span more registers than its first: they are read too.
    std::size_t width = 1;
    // Several tags may sit on the last offset, and the widest decides. From offset 10 to 20 with a
    // two-register value at the end, the count is 20 - 10 + 2 = 12.
    for (const auto& m : last->second) width = std::max(width, devices::modbus::register_count(m.data_type));
    const int count = last->first - first + static_cast<int>(width);
    ordered_json mapping = ordered_json::object();
    for (auto m = it; m != end; ++m) {
      ordered_json list = ordered_json::array();
      for (const auto& t : m->second) list.push_back(mapping_json(t));
      // Keys are distances from the block's start: offset 20 in a block starting at 10 is listed
      // under "10".
      mapping[std::to_string(m->first - first)] = std::move(list);
    }
    ordered_json block;
    block["port"] = g.endpoint;
    block["slaveId"] = g.slave_id;
    block["fc"] = g.fc;
    block["offset"] = first;
    block["count"] = static_cast<std::uint16_t>(std::min(count, 0xFFFF));
    block["type"] = g.type;
    block["mapping"] = std::move(mapping);
    out.push_back(std::move(block));
    it = end;
  }
}

std::string reply(ordered_json blocks) {
  ordered_json body;
  body["status"] = "success";
  body["blocks"] = std::move(blocks);
  // Stored text with invalid UTF-8 would make a default dump throw; the replace handler
  // substitutes the bad bytes, so one tag cannot cost the whole plan.
  return body.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace

// "AI_1_40001:virtual" loses its suffix, fails as a whole number, and yields 40001 from the part
// after the last underscore.
std::optional<std::int32_t> register_number(std::string_view address) {
  std::string text(address);
  for (std::size_t p; (p = text.find(":virtual")) != std::string::npos;) text.erase(p, 8);
  auto n = core::parse_i32(text);
  if (!n) {
    const auto underscore = text.rfind('_');
    n = core::parse_i32(underscore == std::string::npos ? text : text.substr(underscore + 1));
  }
  if (!n || *n == 0) return std::nullopt;
  return n;
}

std::optional<PlanPlace> plan_place(std::int32_t r, std::string_view tag_type) {
  std::int64_t offset;
  std::uint8_t fc;
  // The number's range outranks the tag type: a "BI" tag at 40001 is still read with function code
  // 3. 40000 and 40001 both give offset 0, and 40108 gives 107.
  if (r >= 40000 && r <= 49999) {
    fc = 3, offset = r == 40000 ? 0 : r - 40001;
  } else if (r >= 30000 && r <= 39999) {
    fc = 4, offset = r == 30000 ? 0 : r - 30001;
  } else if (r >= 10000 && r <= 19999) {
    fc = 2, offset = r == 10000 ? 0 : r - 10001;
  } else {
    // Outside the three ranges the type picks the function code. Numbers of 1 or less, negatives
    // included, land on offset 0, and 2 on offset 1.
    fc = (tag_type == "AO" || tag_type == "AI") ? 3 : 1;
    offset = r >= 2 ? std::int64_t{r} - 1 : 0;
  }
  // Only the last branch can get here: 65536 gives the highest offset, 65535, and 65537 is
  // refused.
  if (offset > 0xFFFF) return std::nullopt;
  return PlanPlace{fc, static_cast<std::uint16_t>(offset)};
}

std::optional<std::string> comm_port_of_address(std::string_view text) {
  std::size_t start = text.find('_');
  while (start != std::string_view::npos) {
    const std::size_t next = text.find('_', start + 1);
    std::string_view part = text.substr(start + 1, next == std::string_view::npos ? std::string_view::npos : next - start - 1);
    const std::string up = core::ascii_upper(part);
    // Digits are required after "COM", so a part such as "COMMON" is not mistaken for a port.
    const bool com = up.size() > 3 && up.starts_with("COM") &&
                     up.find_first_not_of("0123456789", 3) == std::string::npos;
    if (com || up.starts_with("/DEV/TTY")) return std::string(part);
    start = next;
  }
  return std::nullopt;
}

std::string rtu_blocks_body(const database::Pool& pool) {
  const PortMap ports = load_port_map(pool);
  // Without a configured port no tag can be placed, so the table is not read.
  if (ports.fallback.endpoint.empty()) return reply(ordered_json::array());

  std::map<GroupKey, std::map<std::uint16_t, std::vector<Mapping>>> groups;
  auto conn = pool.acquire();
  if (conn) {
    for (const char* type : kPlanTypes) {
      auto walked = (*conn)->for_each_row(
          "SELECT id, type, address, data_type, comm_port, read_expr, write_expr FROM tags WHERE type = ?",
          {std::string(type)}, [&](const database::Statement& st) {
            auto id = owned_text_column(st, 0);
            auto address = owned_text_column(st, 2);
            // Leaves the callback only: this tag is skipped and the walk goes on.
            if (!id || !address) return;
            auto r = register_number(*address);
            if (!r) return;
            auto place = plan_place(*r, type);
            if (!place) return;
            auto label = present_text(st, 4);
            if (label) {
              label = std::string(core::trim(*label));
            } else {
              // The stored port wins; otherwise the tag id, not the address, is searched. If that
              // finds nothing either, resolve gets nullopt and returns the fallback.
              label = comm_port_of_address(*id);
            }
            const PortTarget& target = ports.resolve(label);
            // Data type and expressions as stored: an empty data type is an unknown type that
            // decodes as "0", and "" stays "" for the reader to judge.
            Mapping m{*id, owned_text_column(st, 1).value_or(type), owned_text_column(st, 3).value_or("Int16"),
                      owned_text_column(st, 5), owned_text_column(st, 6)};
            // Tags on the same offset are all kept, so one register can feed several tags.
            groups[GroupKey{target.endpoint, target.slave_id, place->fc, type}][place->offset].push_back(std::move(m));
          });
      // The plan keeps the rows read before a failure; the supervisor asks again at its next start.
      if (!walked) core::logger(kTagsLogTarget)->debug("{} reading {} tags for the plan failed: {}", http::kApiLogPrefix, type, walked.error());
    }
  }
  ordered_json blocks = ordered_json::array();
  for (const auto& [key, offsets] : groups) add_blocks(key, offsets, blocks);
  return reply(std::move(blocks));
}

// The handlers keep a reference to `pool`, so it must outlive the router.
void register_rtu_routes(http::Router& router, database::SwappableDbPool& pool) {
  router.get("/api/rtu-blocks", [&pool](http::Request&) {
    auto guard = pool.read_pool();
    http::Response res;
    res.body = rtu_blocks_body(guard.pool());
    return res;
  });
  // The intake stores the same tags every second: it keeps where their rows are.
  auto rowids = std::make_shared<database::TagRowids>();
  router.post("/api/rtu-ingest", [&pool, rowids](http::Request& req) {
    auto batch = http::decode_body<IngestBatch>(req.header("content-type"), req.body);
    // Decoding comes before the guard, so a refused body never holds up a project switch.
    if (!batch) return http::refusal(batch);
    auto guard = pool.read_pool();
    if (auto stored = ingest_values(guard.pool(), *batch.value, rowids.get()); !stored)
      return http::status_error(stored.error());
    return http::status_success();
  });
}

}  // namespace tavrix::tags
