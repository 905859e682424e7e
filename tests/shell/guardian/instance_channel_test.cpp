#include "shell/guardian/instance_channel.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "testing/temp_home.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;

TEST(InstanceChannel, ASecondStartReachesTheRunningOneWhateverTheFolderDepth) {
  tavrix::testing::TempDir root;
  // Deeper than a socket address can hold.
  const fs::path folder = root.path() / std::string(60, 'a') / std::string(60, 'b') / "com.tavrix.scada";
  fs::create_directories(folder);
  ASSERT_GT(folder.string().size(), 108u);

  // Nobody listens yet: the second start is told nothing.
  EXPECT_FALSE(ask_running_instance_to_show_main(folder));

  std::atomic<int> asked{0};
  std::atomic<bool> has_window{true};
  {
    InstanceChannel channel(folder, [&] {
      ++asked;
      return has_window.load();
    });
    ASSERT_TRUE(channel.listening());
    struct stat info {};
    ASSERT_EQ(::stat((folder / kInstanceSocketFile).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_TRUE(ask_running_instance_to_show_main(folder));
    EXPECT_TRUE(ask_running_instance_to_show_main(folder));
    EXPECT_EQ(asked, 2);
    // A run without a display has no window to show.
    has_window = false;
    EXPECT_FALSE(ask_running_instance_to_show_main(folder));
    EXPECT_EQ(asked, 3);
  }
  // Gone with the channel, its file too.
  EXPECT_FALSE(fs::exists(folder / kInstanceSocketFile));
  EXPECT_FALSE(ask_running_instance_to_show_main(folder));
}

TEST(InstanceChannel, AFileLeftByAnEndedRunIsReplaced) {
  tavrix::testing::TempDir folder;
  {
    std::FILE* left = std::fopen((folder.path() / kInstanceSocketFile).c_str(), "w");
    ASSERT_NE(left, nullptr);
    std::fclose(left);
  }
  InstanceChannel channel(folder.path(), [] { return true; });
  ASSERT_TRUE(channel.listening());
  EXPECT_TRUE(ask_running_instance_to_show_main(folder.path()));
}

}  // namespace
}  // namespace tavrix::shell
