// The built application on the private display, on a loopback port the kernel chose, seen from
// outside through /proc: its window's network helper talks to that port (the page was handed the
// API this instance serves), and no web helper holds a descriptor of the application's own (its
// listening socket, its database, its lock, the random device a library opened), which every
// helper would otherwise inherit.
#include <gtest/gtest.h>
#include <linux/kcmp.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_process.h"
#include "desktop/desktop_fixture.h"
#include "desktop/xvfb_display.h"
#include "testing/file_text.h"
#include "testing/group_processes.h"
#include "testing/temp_home.h"

namespace tavrix::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::testing::AppProcess;
using app::testing::wait_until;
using tavrix::testing::file_text;

// What each open descriptor of a process refers to ("socket:[123]", "/path/file", ...).
std::map<int, std::string> descriptors(pid_t pid) {
  std::map<int, std::string> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    std::error_code link_error;
    const auto target = fs::read_symlink(entry.path(), link_error);
    if (!link_error) found[std::stoi(entry.path().filename().string())] = target.string();
  }
  return found;
}

// The running processes of the group whose name starts with "WebKit", by name.
std::multimap<std::string, pid_t> web_helpers(pid_t group) {
  std::multimap<std::string, pid_t> found;
  for (const auto& p : tavrix::testing::group_processes(group))
    if (p.name.starts_with("WebKit")) found.emplace(p.name, p.pid);
  return found;
}

// The port of the loopback API from the instance's LISTENING line; 0 before it is there.
std::uint16_t api_port(const std::string& output) {
  static const std::regex line(R"(API server LISTENING on http://127\.0\.0\.1:([0-9]+))");
  std::smatch match;
  return std::regex_search(output, match, line) ? static_cast<std::uint16_t>(std::stoi(match[1])) : 0;
}

// Whether `pid` holds an established TCP connection to 127.0.0.1:`port`.
bool connected_to(pid_t pid, std::uint16_t port) {
  std::set<std::string> sockets;
  for (const auto& [fd, target] : descriptors(pid))
    if (target.starts_with("socket:[")) sockets.insert(target.substr(8, target.size() - 9));
  char remote[16];
  std::snprintf(remote, sizeof(remote), "0100007F:%04X", port);
  std::istringstream table(file_text("/proc/" + std::to_string(pid) + "/net/tcp"));
  std::string row;
  std::getline(table, row);  // the heading
  while (std::getline(table, row)) {
    std::istringstream fields(row);
    std::string slot, local, peer, state, queues, timer, retransmits, uid, timeout, inode;
    fields >> slot >> local >> peer >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
    if (peer == remote && state == "01" && sockets.count(inode) != 0) return true;
  }
  return false;
}

// Whether two descriptors of two processes are one open file (the second one inherited).
bool same_open_file(pid_t a, int fd_a, pid_t b, int fd_b, const std::string& target_a, const std::string& target_b) {
  const long same = ::syscall(SYS_kcmp, a, b, KCMP_FILE, fd_a, fd_b);
  if (same >= 0) return same == 0;
  return target_a == target_b;  // no kcmp: a socket or a pipe is one object by its inode
}

TEST(DesktopHelpers, WindowReachesItsOwnApiAndNoHelperHoldsTheApplicationsDescriptors) {
  const std::string display_error = tavrix::testing::start_desktop_display();
  if (!display_error.empty()) GTEST_SKIP() << "no test display: " << display_error;
  tavrix::testing::TempDir home;

  // TAVRIX_API_PORT=0, as every test runs the binary: the kernel picks the port.
  AppProcess application(home.path(), {"--child"}, {"DISPLAY=" + tavrix::testing::XvfbDisplay::shared().display()});
  ASSERT_TRUE(application.started());
  std::uint16_t port = 0;
  ASSERT_TRUE(wait_until([&] { return (port = api_port(application.output())) != 0; }, 60s)) << application.output();
  ASSERT_NE(port, 5001);

  // The front end probes its API at start and keeps asking: its requests leave from the network
  // helper, towards this instance's port.
  pid_t network = 0;
  const bool reached = wait_until(
      [&] {
        for (const auto& [name, pid] : web_helpers(application.pid())) {
          if (name.starts_with("WebKitNetwork") && connected_to(pid, port)) network = pid;
        }
        return network != 0;
      },
      60s);
  EXPECT_TRUE(reached) << "no connection of the window to 127.0.0.1:" << port << "\n" << application.output();

  const auto helpers = web_helpers(application.pid());
  ASSERT_TRUE(helpers.count("WebKitWebProces") + helpers.count("WebKitWebProcess") > 0) << application.output();
  const auto own = descriptors(application.pid());
  ASSERT_FALSE(own.empty());
  // The application holds its listening socket, its database and its instance lock.
  int own_sockets = 0;
  for (const auto& [fd, target] : own) own_sockets += target.starts_with("socket:[") ? 1 : 0;
  EXPECT_GT(own_sockets, 0);

  for (const auto& [name, pid] : helpers) {
    const auto theirs = descriptors(pid);
    EXPECT_FALSE(theirs.empty()) << name;
    for (const auto& [fd, target] : theirs) {
      // The standard streams are handed on on purpose; shared memory and event counters are the
      // web engine's own, passed to its helpers over their connection. The engine's memory monitor
      // opens the kernel's memory figures without close-on-exec a while after the window starts;
      // a helper started after that holds them too. They are the engine's, not ours.
      if (fd <= 2 || target.starts_with("/memfd:") || target.starts_with("anon_inode:") ||
          target.starts_with("/proc/") || target.starts_with("/sys/fs/cgroup/"))
        continue;
      for (const auto& [own_fd, own_target] : own) {
        if (own_fd <= 2) continue;
        EXPECT_FALSE(same_open_file(application.pid(), own_fd, pid, fd, own_target, target))
            << name << " " << pid << " holds the application's descriptor " << own_fd << " (" << own_target
            << ") as " << fd;
      }
    }
  }

  application.terminate();
  EXPECT_EQ(application.wait_exit(60s), 0) << application.output();
}

}  // namespace
}  // namespace tavrix::desktop
