#include "shell/guardian/instance_lock.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "testing/temp_home.h"

namespace tavrix::shell {
namespace {

TEST(InstanceLock, OneHolderPerFolderUntilItLetsGo) {
  tavrix::testing::TempDir folder;
  {
    InstanceLock first(folder.path() / "app");
    ASSERT_EQ(first.state(), InstanceLock::State::kHeld);
    InstanceLock second(folder.path() / "app");
    EXPECT_EQ(second.state(), InstanceLock::State::kTakenByAnother);
    tavrix::testing::TempDir other;
    EXPECT_EQ(InstanceLock(other.path()).state(), InstanceLock::State::kHeld);
  }
  EXPECT_EQ(InstanceLock(folder.path() / "app").state(), InstanceLock::State::kHeld);
}

TEST(InstanceLock, AnInheritedDescriptorIsAdoptedOnlyWhenItIsThisFoldersLock) {
  tavrix::testing::TempDir folder;
  InstanceLock holder(folder.path());
  ASSERT_TRUE(holder.share_with_next_process());
  // A copy of the descriptor shares the open file description, as the one exec passes on does.
  const int copy = ::dup(holder.fd());
  ::setenv(kInstanceLockFdVariable, std::to_string(copy).c_str(), 1);
  {
    InstanceLock adopted(folder.path());
    EXPECT_EQ(adopted.state(), InstanceLock::State::kHeld);
    EXPECT_EQ(adopted.fd(), copy);
    EXPECT_EQ(std::getenv(kInstanceLockFdVariable), nullptr);  // consumed
  }
  tavrix::testing::TempDir other;
  ::setenv(kInstanceLockFdVariable, "0", 1);  // standard input: not a lock file of this folder
  EXPECT_EQ(InstanceLock(other.path()).state(), InstanceLock::State::kHeld);
  EXPECT_EQ(std::getenv(kInstanceLockFdVariable), nullptr);
}

}  // namespace
}  // namespace tavrix::shell
