// The built application as the window tests drive it from outside: its own HOME, its web
// inspector on a free loopback port, the main window's page, and steps that evaluate a script
// there until it answers what the test waits for.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_process.h"
#include "desktop/page_inspector.h"
#include "testing/temp_home.h"

namespace tavrix::desktop::testing {

// Window tests start on the private display; without one they skip (or fail under CI).
class AppWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
};

// What every step's script starts with unless the test says otherwise.
std::string default_step_prefix();

class AppWindowSession {
 public:
  explicit AppWindowSession(std::string step_prefix = default_step_prefix());

  // The home is there from the start, so a test can lay files in it before start().
  const std::filesystem::path& home() const { return home_.path(); }
  std::filesystem::path app_data() const { return home() / ".local/share/com.tavrix.scada"; }

  // The application on the display with the inspector on; `args` as they are (no "--child"
  // starts the guardian). False, with last() saying why, when no port or no process.
  bool start(std::vector<std::string> extra_env = {}, std::vector<std::string> args = {"--child"});
  // Until a page other than a viewer's is listed; that one is main().
  bool wait_for_main(std::chrono::seconds bound = std::chrono::seconds(60));
  // For a process that is replaced (the guardian's restart): each step looks up the first page
  // listed then, instead of main().
  void follow_first_page() { follow_first_page_ = true; }
  // The socket of a viewer's page (viewer) or another page (!viewer), if one is listed.
  std::optional<std::string> target_of(bool viewer) const;
  // The page of a window other than main() whose document holds the element `test_id`, once one
  // does; empty when none did within `bound`.
  std::string other_window_with(const std::string& test_id, std::chrono::seconds bound);

  // Evaluates the prefix and `body` in main() (or `target`) until it answers `expected`.
  bool step(const std::string& body, const std::string& expected, std::chrono::seconds bound = std::chrono::seconds(60));
  bool step_in(const std::string& target, const std::string& body, const std::string& expected,
               std::chrono::seconds bound = std::chrono::seconds(60));
  // The last answer of a step, for a failure message.
  const std::string& last() const { return last_; }

  // The login screen up with its probe of the back end answered; the release notes count as seen.
  bool wait_for_login_screen();
  // A new project from the login screen's project manager, then that project chosen there.
  bool create_project(const std::string& name);
  bool choose_project(const std::string& name);
  // The administrator, with the password the first start wrote, until the edit frame shows.
  bool log_in_as_admin();
  // The logout from the file menu, confirmed, until the login screen shows.
  bool log_out();

  app::testing::AppProcess& application() { return *application_; }
  const PageInspector& inspector() const { return inspector_; }
  const std::string& main() const { return main_; }
  std::string output() const { return application_ ? application_->output() : std::string(); }
  // Asked to end; the exit code, or nullopt when it has not ended within a minute.
  std::optional<int> finish();

 private:
  tavrix::testing::TempDir home_;
  std::uint16_t port_;
  PageInspector inspector_;
  std::string step_prefix_;
  std::unique_ptr<app::testing::AppProcess> application_;
  bool follow_first_page_ = false;
  std::string main_;
  std::string last_;
};

}  // namespace tavrix::desktop::testing
