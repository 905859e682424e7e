// The self-update from the application's own window on the private display: the guardian runs
// the application; the update menu finds a newer version on a loopback HTTPS store whose
// manifest and package the test signed with its own minisign key; the prompt downloads it,
// counts down and restarts; the guardian starts the installed version, and its login screen logs
// the administrator in again by itself with the hand-over the prompt left.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "core/base64.h"
#include "desktop/app_window_session.h"
#include "shell/https_peer_fixture.h"
#include "shell/signing_fixture.h"
#include "shell/update/update_manifest.h"
#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::testing::wait_until;
using shell::testing::HttpsPeer;
using shell::testing::quoted;
using shell::testing::run;
using shell::testing::SigningKey;
using tavrix::testing::write_text;

using DesktopUpdate = testing::AppWindowTest;

TEST_F(DesktopUpdate, ASignedUpdateFromTheMenuRestartsIntoTheNewVersionAndLogsInAgain) {
  testing::AppWindowSession session;
  tavrix::testing::TempDir store_dir;
  HttpsPeer store(store_dir.path());
  SigningKey key(store_dir.path() / "keys", "release");

  // The new version's program: it marks that it ran, then is the built application.
  const fs::path content = store_dir.path() / "content";
  const fs::path marker = session.home() / "new-version-ran";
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
  const fs::path app_data = session.app_data();
  write_text(app_data / "install.json", nlohmann::json{{"update_manifest_url", store.url("manifest.json")},
                                                       {"update_public_key", key.setting()},
                                                       {"update_ca_file", store.cert().string()}}
                                            .dump());
  ::chmod((app_data / "install.json").c_str(), 0600);

  // No "--child": the guardian, which starts the application and, after the update's restart,
  // the installed version; so each step looks up the page it finds then.
  ASSERT_TRUE(session.start({}, {})) << session.last();
  session.follow_first_page();

  ASSERT_TRUE(session.wait_for_login_screen()) << session.last() << session.output();
  // A project made in the login screen's project manager, then chosen there.
  ASSERT_TRUE(session.create_project("Plant U")) << session.last();
  ASSERT_TRUE(session.choose_project("Plant U")) << session.last();
  ASSERT_TRUE(session.log_in_as_admin()) << session.last();

  // The update menu's check finds 1.3.0; the prompt downloads it.
  ASSERT_TRUE(session.step("const p = $t('update-prompt');"
                           "if (p) return p.querySelector('.tv-update-latest')?.textContent.trim() ?? 'no version';"
                           "const item = document.querySelector('.tv-menu-item[data-id=\"help_check_update\"]');"
                           "if (item) item.click(); else document.querySelector('.tv-menu[data-menu=\"update\"] .tv-menu-title').click();"
                           "return '';",
                           "v1.3.0"))
      << session.last() << session.output();
  ASSERT_TRUE(session.step("const p = $t('update-prompt'); if (!p) return 'no prompt';"
                           "if (p.querySelector('[data-state=\"downloaded\"]')) return 'downloaded';"
                           "if (!window.__downloading) { window.__downloading = true; $t('update-now').click(); } return '';",
                           "downloaded"))
      << session.last() << session.output();
  const fs::path installed = session.home() / ".local/state/com.tavrix.scada/app";
  EXPECT_EQ(fs::read_symlink(installed / "current"), fs::path("versions/1.3.0"));

  // The countdown ends in the restart; the installed version runs and logs in by itself.
  ASSERT_TRUE(wait_until([&] { return fs::exists(marker); }, 60s)) << session.output();
  ASSERT_TRUE(session.step("if (document.querySelector('.tv-app[data-mode=\"edit\"] [data-testid=status-bar]') && !window.__submitted)"
                           "  return $t('project-name')?.textContent.trim();"
                           // What the screen shows meanwhile, for the failure message.
                           "return JSON.stringify({ login: !!$t('login-screen'), error: $t('login-error')?.textContent ?? null,"
                           "  handOver: localStorage.getItem('scada_update_autologin'), status: $t('login-status')?.dataset.up ?? null });",
                           "Plant U", 90s))
      << session.last() << session.output();

  session.finish();
}

}  // namespace
}  // namespace tavrix::desktop
