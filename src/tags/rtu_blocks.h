// GET /api/rtu-blocks: the Modbus polling plan. The Modbus tags ("BI", "BO", "AI", "AO") are
// placed on a port and slave (the port map), a read function code and a zero-based offset, and
// the tags of one port, slave, function code and type are cut into blocks of neighbouring
// registers: a block spans less than 100 registers from its first to its last tag (one more
// when a two-register value ends it), well inside one request's 125 registers or 2000 bits.
// Also POST /api/rtu-ingest (rtu_ingest.h): register_rtu_routes adds both.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::database {
class Pool;
class SwappableDbPool;
}
namespace tavrix::http { class Router; }

namespace tavrix::tags {

// The register number of a tag address: ":virtual" removed, then the whole text or the text
// after its last "_" as a signed 32-bit integer; nullopt for no number or 0.
std::optional<std::int32_t> register_number(std::string_view address);

struct PlanPlace {
  std::uint8_t fc = 0;
  std::uint16_t offset = 0;
  bool operator==(const PlanPlace&) const = default;
};
// nullopt for numbers whose offset would not fit 16 bits (no Modbus register has them).
std::optional<PlanPlace> plan_place(std::int32_t register_number, std::string_view tag_type);

// The first "_"-separated part after the first that is "COM" + digits or begins with
// "/DEV/TTY" (compared in upper case), as written.
std::optional<std::string> comm_port_of_address(std::string_view text);

// The reply body {"status":"success","blocks":[...]} with every key in record order.
std::string rtu_blocks_body(const database::Pool& pool);

void register_rtu_routes(http::Router& router, database::SwappableDbPool& pool);

}  // namespace tavrix::tags
