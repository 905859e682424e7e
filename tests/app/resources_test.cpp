/*
 * Compares the .sgx file names in the source tree with the names get_templates returns when the
 * command table reads the resources folder beside the built binary, so a template the build left
 * out, or an extra one lying there, fails the test.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/command_table.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/swappable_pool.h"
#include "ipc/registry.h"
#include "testing/temp_home.h"

namespace tavrix::app {
namespace {

namespace fs = std::filesystem;

// The build puts the shipped resources beside the binary, where the application's command table
// finds them: the templates of the source tree answer get_templates.
TEST(ShippedResources, TemplatesBesideTheBinaryAnswerTheTemplateCommand) {
  tavrix::testing::TempHome home;
  const fs::path beside_binary = fs::path(TAVRIX_BINARY).parent_path() / "resources";
  ASSERT_TRUE(fs::is_directory(beside_binary / "templates"));

  std::set<std::string> shipped;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(TAVRIX_SOURCE_DIR) / "resources/templates"))
    if (entry.path().extension() == ".sgx") shipped.insert(entry.path().filename().string());
  // Two empty sets would compare equal at the end, so an empty source folder has to fail here.
  ASSERT_FALSE(shipped.empty());

  auto pool = database::init_database();
  ASSERT_TRUE(pool) << pool.error();
  database::SwappableDbPool shared(*pool);
  core::TagCache cache;
  ipc::Registry registry;
  CommandStates states;
  states.pool = &shared;
  states.tag_cache = &cache;
  states.resource_dir = beside_binary;
  build_command_table(registry, states);

  auto templates = registry.call("get_templates").get();
  ASSERT_TRUE(templates) << templates.error();
  std::set<std::string> answered;
  // Both sides keep bare file names in a set, so neither order nor subfolder counts.
  for (const auto& t : *templates) answered.insert(t["filename"].get<std::string>());
  EXPECT_EQ(answered, shipped);
}

}  // namespace
}  // namespace tavrix::app
