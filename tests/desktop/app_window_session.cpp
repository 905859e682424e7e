/*
 * Runs the application as a child process and works its pages from outside, by evaluating
 * JavaScript through the web inspector. A session is started first, then wait_for_main() stores
 * the main page's socket, which the later steps evaluate in unless the session follows the first
 * listed page. The project, login and logout helpers are scripts handed to step(), which polls
 * until the page gives the expected answer. Failures come back as false or an empty result, and
 * last_ keeps the latest answer or start error for the test's message.
 */
#include "desktop/app_window_session.h"

#include <regex>

#include "core/app_version.h"
#include "desktop/desktop_fixture.h"
#include "desktop/page_state.h"
#include "desktop/xvfb_display.h"
#include "testing/file_text.h"
#include "testing/missing_tool.h"

namespace tavrix::desktop::testing {

void AppWindowTest::SetUp() {
  const std::string display_error = tavrix::testing::start_desktop_display();
  if (!display_error.empty()) TAVRIX_SKIP_FOR_MISSING_TOOL("no test display: " + display_error);
}

std::string default_step_prefix() {
  return std::string(kPageHelpers) + kAppContextScript;
}

// port_ is declared before inspector_, so it already has its value when the inspector is built
// from it. A port of 0 is not reported here but by start().
AppWindowSession::AppWindowSession(std::string step_prefix)
    : port_(free_loopback_port()), inspector_(port_), step_prefix_(std::move(step_prefix)) {}

bool AppWindowSession::start(std::vector<std::string> extra_env, std::vector<std::string> args) {
  if (port_ == 0) {
    last_ = "no free loopback port for the inspector";
    return false;
  }
  std::vector<std::string> env{"DISPLAY=" + tavrix::testing::XvfbDisplay::shared().display(),
                               "WEBKIT_INSPECTOR_HTTP_SERVER=127.0.0.1:" + std::to_string(port_)};
  for (auto& e : extra_env) env.push_back(std::move(e));
  application_ = std::make_unique<app::testing::AppProcess>(home(), std::move(args), std::move(env));
  if (!application_->started()) last_ = "the application did not start";
  return application_->started();
}

std::optional<std::string> AppWindowSession::target_of(bool viewer) const {
  std::optional<std::string> found;
  // The loop does not stop at a match, so with several matching pages the last one listed wins.
  for (const auto& target : inspector_.targets())
    if ((target.address.find("viewer=true") != std::string::npos) == viewer) found = target.socket;
  return found;
}

std::string AppWindowSession::other_window_with(const std::string& test_id, std::chrono::seconds bound) {
  const std::string probe = "document.querySelector('[data-testid=" + test_id + "]') ? 'yes' : 'no'";
  std::string found;
  app::testing::wait_until(
      [&] {
        // An evaluation that gives no answer counts as "not yet" and is tried again. The main page
        // is recognised by its socket, so main_ must be set before this is called.
        for (const auto& target : inspector_.targets())
          if (target.socket != main_ && inspector_.evaluate(target.socket, probe).value_or("") == "yes") found = target.socket;
        return !found.empty();
      },
      bound);
  return found;
}

bool AppWindowSession::wait_for_main(std::chrono::seconds bound) {
  return app::testing::wait_until([&] { return !(main_ = target_of(false).value_or("")).empty(); }, bound);
}

bool AppWindowSession::step(const std::string& body, const std::string& expected, std::chrono::seconds bound) {
  if (!follow_first_page_) return step_in(main_, body, expected, bound);
  const std::string script = "(() => { " + step_prefix_ + body + " })()";
  return app::testing::wait_until(
      [&] {
        // Looked up again on every poll, so a page listed by a replacement process is picked up.
        // While nothing is listed, last_ keeps its earlier value.
        const auto targets = inspector_.targets();
        return !targets.empty() &&
               (last_ = inspector_.evaluate(targets.front().socket, script).value_or("unreachable")) == expected;
      },
      bound);
}

bool AppWindowSession::step_in(const std::string& target, const std::string& body, const std::string& expected,
                               std::chrono::seconds bound) {
  // The arrow function lets the body use return and keeps its constants local to one run. The same
  // script runs on every poll, so a body must bear repetition: a click meant to happen once needs
  // a flag on window. An unexpected answer does not end the wait; it only stays in last_.
  const std::string script = "(() => { " + step_prefix_ + body + " })()";
  return app::testing::wait_until(
      [&] { return (last_ = inspector_.evaluate(target, script).value_or("unreachable")) == expected; }, bound);
}

bool AppWindowSession::wait_for_login_screen() {
  return step("localStorage.setItem('tavrix_last_seen_release_notes', '" + std::string(core::kAppVersion) + "');"
              "return $t('login-status')?.dataset.up === 'true' ? 'up' : '';",
              "up");
}

bool AppWindowSession::create_project(const std::string& name) {
  return step(create_project_script(name), "created");
}

bool AppWindowSession::choose_project(const std::string& name) {
  return step(choose_project_script(name), "chosen");
}

bool AppWindowSession::log_in_as_admin() {
  const std::string credentials = tavrix::testing::file_text(app_data() / "initial-credentials.txt");
  std::smatch match;
  // A text holding (user "admin"): pw1 gives "pw1", as the capture ends at the first whitespace.
  // The match points into credentials, so that string must outlive it.
  if (!std::regex_search(credentials, match, std::regex(R"(\(user "admin"\): (\S+))"))) {
    last_ = "no admin password in the credentials: " + credentials;
    return false;
  }
  const std::string password = match[1];
  // A refused login leaves its reason in last() instead of an empty answer.
  return step("if (document.querySelector('.tv-app[data-mode=\"edit\"] [data-testid=status-bar]')) return 'edit';"
              "const refused = $t('login-error')?.textContent.trim(); if (refused) return 'refused: ' + refused;"
              "const field = $t('login-password'); if (!field) return '';"
              "if ($t('login-user').value !== 'admin') { $fill($t('login-user'), 'admin'); return ''; }"
              "if (field.value !== '" + password + "') { $fill(field, '" + password + "'); return ''; }"
              "if (!window.__submitted) { window.__submitted = true; $t('login-submit').click(); } return '';",
              "edit");
}

bool AppWindowSession::log_out() {
  // Works backwards from the goal, one click per poll: the first opens the file menu, the next
  // picks the logout item, the last confirms. A dialog with another text is left alone, and the
  // step then waits until its bound.
  return step("if ($t('login-screen')) return 'logged out';"
              "const d = $t('confirm-dialog');"
              "if (d) { if (d.textContent.includes('로그아웃하시겠습니까?')) $btn(d, '로그아웃').click(); return ''; }"
              "const item = document.querySelector('.tv-menu-item[data-id=\"file_logout\"]');"
              "if (item) item.click(); else document.querySelector('.tv-menu[data-menu=\"file\"] .tv-menu-title').click();"
              "return '';",
              "logged out");
}

std::optional<int> AppWindowSession::finish() {
  // A session whose start() never created a process also gives nullopt, not only one that fails to
  // end in time.
  if (!application_) return std::nullopt;
  application_->terminate();
  return application_->wait_exit(std::chrono::seconds(60));
}

}  // namespace tavrix::desktop::testing
