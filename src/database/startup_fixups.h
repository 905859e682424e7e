// One pass at start-up that repairs tag data left by older versions, then warms TagCache from
// the tags table. Runs on its own thread; setup does not wait for it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/tag_cache.h"
#include "database/pool.h"

namespace tavrix::database {

// The first "_"-separated piece of a tag id that reads "COM" + digits (any letter case), in the
// id's own case; nullopt when there is none.
std::optional<std::string> comm_port_of_tag_id(std::string_view id);

void run_startup_db_fixups(const Pool& pool, core::TagCache& tag_cache);

}  // namespace tavrix::database
