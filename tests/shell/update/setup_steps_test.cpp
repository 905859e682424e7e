/*
 * Checks that the `_up_` folder in the state folder is removed with everything in it, while a file
 * beside it stays.
 */
#include "shell/update/setup_steps.h"

#include <gtest/gtest.h>

#include "core/places.h"
#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;

using tavrix::testing::write_text;

TEST(RemoveLeftoverUpdateFolder, RemovesTheFolderWithItsContents) {
  testing::TempHome home;
  const fs::path state = core::app_state_dir();
  // Nested, so that a removal that only handles empty folders would fail here.
  write_text(state / "_up_/nested/package.bin", "x");
  write_text(state / "keep.txt", "y");
  remove_leftover_update_folder(state);
  EXPECT_FALSE(fs::exists(state / "_up_"));
  EXPECT_TRUE(fs::exists(state / "keep.txt"));
  remove_leftover_update_folder(state);  // nothing left: nothing happens
}

}  // namespace
}  // namespace tavrix::shell
