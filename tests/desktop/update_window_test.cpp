// The self-update from the application's own window on the private display: the guardian runs
// the application; the update menu finds a newer version on a loopback HTTPS store whose
// manifest and package the test signed with its own minisign key; the prompt downloads it,
// counts down and restarts; the guardian starts the installed version, and its login screen logs
// the administrator in again by itself with the hand-over the prompt left.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "app/app_process.h"
#include "core/app_version.h"
#include "core/base64.h"
#include "desktop/desktop_fixture.h"
#include "desktop/page_inspector.h"
#include "desktop/page_state.h"
#include "shell/https_peer_fixture.h"
#include "shell/signing_fixture.h"
#include "shell/update/update_manifest.h"
#include "testing/file_text.h"
#include "testing/missing_tool.h"
#include "testing/temp_home.h"

// Last: Xlib defines Status, None and Bool as macros.
#include "desktop/xvfb_display.h"

namespace tavrix::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::testing::AppProcess;
using app::testing::wait_until;
using shell::testing::HttpsPeer;
using shell::testing::quoted;
using shell::testing::run;
using shell::testing::SigningKey;
using tavrix::testing::file_text;
using tavrix::testing::write_text;
using testing::free_loopback_port;
using testing::kAppContextScript;
using testing::kPageHelpers;
using testing::PageInspector;

TEST(DesktopUpdate, ASignedUpdateFromTheMenuRestartsIntoTheNewVersionAndLogsInAgain) {
  const std::string display_error = tavrix::testing::start_desktop_display();
  if (!display_error.empty()) TAVRIX_SKIP_FOR_MISSING_TOOL("no test display: " + display_error);
  const std::string display = tavrix::testing::XvfbDisplay::shared().display();
  tavrix::testing::TempDir home;
  tavrix::testing::TempDir store_dir;
  HttpsPeer store(store_dir.path());
  SigningKey key(store_dir.path() / "keys", "release");

  // The new version's program: it marks that it ran, then is the built application.
  const fs::path content = store_dir.path() / "content";
  const fs::path marker = home.path() / "new-version-ran";
  write_text(content / "tavrix", "#!/bin/sh\necho ran > " + quoted(marker) + "\nexec " + quoted(TAVRIX_BINARY) + " \"$@\"\n");
  ::chmod((content / "tavrix").c_str(), 0755);
  const fs::path package = store.site() / "tavrix-1.3.0.zip";
  run("cd " + quoted(content) + " && zip -qr " + quoted(package) + " .");
  const std::string signature = key.sign(package, "timestamp:1 version:1.3.0");
  const nlohmann::json manifest{
      {"version", "1.3.0"},
      {"platforms",
       {{shell::kUpdatePlatform, {{"url", store.url("tavrix-1.3.0.zip")}, {"signature", core::base64_encode(signature)}}}}}};
  write_text(store.site() / "manifest.json", manifest.dump());
  const fs::path app_data = home.path() / ".local/share/com.tavrix.scada";
  write_text(app_data / "install.json", nlohmann::json{{"update_manifest_url", store.url("manifest.json")},
                                                       {"update_public_key", key.setting()},
                                                       {"update_ca_file", store.cert().string()}}
                                            .dump());
  ::chmod((app_data / "install.json").c_str(), 0600);

  const std::uint16_t inspector_port = free_loopback_port();
  ASSERT_NE(inspector_port, 0);
  // No "--child": the guardian, which starts the application and, after the update's restart,
  // the installed version.
  AppProcess guardian(home.path(), {},
                      {"DISPLAY=" + display, "WEBKIT_INSPECTOR_HTTP_SERVER=127.0.0.1:" + std::to_string(inspector_port)});
  ASSERT_TRUE(guardian.started());
  const PageInspector inspector(inspector_port);

  std::string last;
  const auto main_page = [&] {
    const auto targets = inspector.targets();
    return targets.empty() ? std::string() : targets.front().socket;
  };
  const auto step = [&](const std::string& body, const std::string& expected, std::chrono::seconds bound = 60s) {
    const std::string script = std::string("(() => { ") + kPageHelpers + kAppContextScript + body + " })()";
    return wait_until(
        [&] {
          const std::string target = main_page();
          return !target.empty() && (last = inspector.evaluate(target, script).value_or("unreachable")) == expected;
        },
        bound);
  };

  ASSERT_TRUE(step("localStorage.setItem('tavrix_last_seen_release_notes', '" + std::string(core::kAppVersion) + "');"
                   "return $t('login-status')?.dataset.up === 'true' ? 'up' : '';",
                   "up"))
      << last << guardian.output();
  // A project made in the login screen's project manager, then chosen there.
  ASSERT_TRUE(step("const d = $t('new-project-dialog');"
                   "if (!d) { const m = $t('project-manager');"
                   "  if (JSON.parse(localStorage.getItem('scada_projects') || '[]').some((p) => p.name === 'Plant U')) return 'created';"
                   "  if (m) $btn(m, '새 프로젝트 생성').click(); else $t('login-project').click(); return ''; }"
                   "const name = d.querySelector('input');"
                   "if (document.activeElement !== name) return '';"
                   "if (name.value !== 'Plant U') { $fill(name, 'Plant U'); return ''; }"
                   "const create = $btn(d, '프로젝트 생성'); if (!create.disabled) create.click(); return '';",
                   "created"))
      << last;
  ASSERT_TRUE(step("if ($t('login-project').textContent.trim() === 'Plant U' && !$t('project-manager')) return 'chosen';"
                   "const m = $t('project-manager'); if (!m) { $t('login-project').click(); return ''; }"
                   "const row = [...m.querySelectorAll('[data-testid=project-row]')].find((r) => r.textContent.includes('Plant U'));"
                   "if (!row) return '';"
                   "if (row.getAttribute('aria-selected') !== 'true') row.click(); else $btn(m, '선택').click(); return '';",
                   "chosen"))
      << last;
  std::smatch match;
  const std::string credentials = file_text(app_data / "initial-credentials.txt");
  ASSERT_TRUE(std::regex_search(credentials, match, std::regex(R"(\(user "admin"\): (\S+))"))) << credentials;
  const std::string password = match[1];
  ASSERT_TRUE(step("if (document.querySelector('.tv-app[data-mode=\"edit\"] [data-testid=status-bar]')) return 'edit';"
                   "const refused = $t('login-error')?.textContent.trim(); if (refused) return 'refused: ' + refused;"
                   "const field = $t('login-password'); if (!field) return '';"
                   "if ($t('login-user').value !== 'admin') { $fill($t('login-user'), 'admin'); return ''; }"
                   "if (field.value !== '" + password + "') { $fill(field, '" + password + "'); return ''; }"
                   "if (!window.__submitted) { window.__submitted = true; $t('login-submit').click(); } return '';",
                   "edit"))
      << last;

  // The update menu's check finds 1.3.0; the prompt downloads it.
  ASSERT_TRUE(step("const p = $t('update-prompt');"
                   "if (p) return p.querySelector('.tv-update-latest')?.textContent.trim() ?? 'no version';"
                   "const item = document.querySelector('.tv-menu-item[data-id=\"help_check_update\"]');"
                   "if (item) item.click(); else document.querySelector('.tv-menu[data-menu=\"update\"] .tv-menu-title').click();"
                   "return '';",
                   "v1.3.0"))
      << last << guardian.output();
  ASSERT_TRUE(step("const p = $t('update-prompt'); if (!p) return 'no prompt';"
                   "if (p.querySelector('[data-state=\"downloaded\"]')) return 'downloaded';"
                   "if (!window.__downloading) { window.__downloading = true; $t('update-now').click(); } return '';",
                   "downloaded"))
      << last << guardian.output();
  const fs::path installed = home.path() / ".local/state/com.tavrix.scada/app";
  EXPECT_EQ(fs::read_symlink(installed / "current"), fs::path("versions/1.3.0"));

  // The countdown ends in the restart; the installed version runs and logs in by itself.
  ASSERT_TRUE(wait_until([&] { return fs::exists(marker); }, 60s)) << guardian.output();
  ASSERT_TRUE(step("if (document.querySelector('.tv-app[data-mode=\"edit\"] [data-testid=status-bar]') && !window.__submitted)"
                   "  return $t('project-name')?.textContent.trim();"
                   // What the screen shows meanwhile, for the failure message.
                   "return JSON.stringify({ login: !!$t('login-screen'), error: $t('login-error')?.textContent ?? null,"
                   "  handOver: localStorage.getItem('scada_update_autologin'), status: $t('login-status')?.dataset.up ?? null });",
                   "Plant U", 90s))
      << last << guardian.output();

  guardian.terminate();
  guardian.wait_exit(60s);
}

}  // namespace
}  // namespace tavrix::desktop
