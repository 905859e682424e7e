/*
 * Follows signed-in sessions from one store to another through a hand-over file, as on a restart.
 * One store saves, a second adopts, and the file is gone after the attempt whether or not its
 * sessions were accepted.
 */
#include "server/accounts/session_handover.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/file_read.h"
#include "server/accounts/session_store.h"
#include "testing/temp_home.h"

namespace tavrix::server::accounts {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(SessionHandOver, TheRestartedProcessTakesOverTheSessionsOnceWithinTheirLife) {
  tavrix::testing::TempHome home;
  const fs::path file = session_handover_path();
  // The time is passed to both calls, so the test can step beyond the hand-over's life without
  // waiting.
  const auto written = WallClock::now();

  SessionStore before;
  const std::string admin = before.open({"admin", {true, true, true}, "Plant A"});
  const std::string viewer = before.open({"viewer", {true, false, false}, "Plant A"});
  ASSERT_TRUE(save_sessions_for_restart(before, file, written));
  struct stat info{};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask keeps the permission bits and drops the file type that st_mode also holds.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The tokens never stand in the file in clear.
  const auto text = core::read_file_text(file).value_or("");
  EXPECT_EQ(text.find(admin), std::string::npos);
  // User names must not be readable in the file either.
  EXPECT_EQ(text.find("admin"), std::string::npos);

  SessionStore after;
  EXPECT_EQ(adopt_sessions_after_restart(after, file, written + 10s), 2u);
  EXPECT_FALSE(fs::exists(file));
  const auto taken = after.peek(admin);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->user, "admin");
  EXPECT_TRUE(taken->permissions.admin);
  EXPECT_EQ(taken->project, "Plant A");
  EXPECT_FALSE(after.peek(viewer)->permissions.control);

  // Once only, and not after the hand-over's life.
  EXPECT_EQ(adopt_sessions_after_restart(after, file, written + 10s), 0u);
  // Saved again because the first adoption removed the file. One second past the limit nothing is
  // adopted, yet the file is still deleted.
  ASSERT_TRUE(save_sessions_for_restart(before, file, written));
  SessionStore late;
  EXPECT_EQ(adopt_sessions_after_restart(late, file, written + kSessionHandOverLife + 1s), 0u);
  EXPECT_FALSE(late.peek(admin));
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace tavrix::server::accounts
