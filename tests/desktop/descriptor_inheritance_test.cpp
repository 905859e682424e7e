// Descriptors a library opened without close-on-exec are marked before the web engine starts its
// helpers, so none of them is inherited; the standard streams stay as they are.
#include "desktop/descriptor_inheritance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tavrix::desktop {
namespace {

bool close_on_exec(int fd) { return (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0; }

TEST(DescriptorInheritance, MarksEveryInheritableDescriptorAboveTheStandardStreams) {
  const int inherited = ::open("/dev/urandom", O_RDONLY);  // as a library opens it
  const int already = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(inherited, 0);
  ASSERT_GE(already, 0);
  const bool stdout_before = close_on_exec(1);
  ASSERT_FALSE(close_on_exec(inherited));

  EXPECT_GE(mark_descriptors_close_on_exec(), 1);
  EXPECT_TRUE(close_on_exec(inherited));
  EXPECT_TRUE(close_on_exec(already));
  EXPECT_EQ(close_on_exec(1), stdout_before);
  ::close(inherited);
  ::close(already);
}

}  // namespace
}  // namespace tavrix::desktop
