// The wire sheet's catalogue and the engine agree on which block types the engine evaluates:
// a type marked for the engine that it lacks would look live and write nothing, and one the
// engine runs but the palette marks as display-only would surprise the engineer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "core/file_read.h"
#include "engines/logic/blocks/blocks.h"

namespace tavrix::engines::logic {
namespace {

TEST(BlockCatalogueTest, EngineFlagsNameExactlyTheEngineTypes) {
  const auto text = core::read_file_text(std::string(TAVRIX_SOURCE_DIR) + "/ui/src/screens/wiresheet/catalogue/blocks.json");
  ASSERT_TRUE(text.has_value());
  const auto catalogue = nlohmann::json::parse(*text);
  std::set<std::string> marked;
  std::set<std::string> all;
  for (const auto& block : catalogue.at("blocks")) {
    all.insert(block.at("type").get<std::string>());
    if (block.at("engine").get<bool>()) marked.insert(block.at("type").get<std::string>());
  }
  std::set<std::string> engine;
  for (auto name : engine_block_types()) engine.emplace(name);
  EXPECT_EQ(marked, engine);
  for (const auto& name : engine) EXPECT_TRUE(all.contains(name)) << name;
}

}  // namespace
}  // namespace tavrix::engines::logic
