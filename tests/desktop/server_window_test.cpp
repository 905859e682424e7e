// The web server settings in a real window: started from its dialog on a free port, the web
// server serves the front end's index.html from its folder; stopped from the dialog, the port
// refuses connections.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/api_router.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/pool.h"
#include "database/schema.h"
#include "database/swappable_pool.h"
#include "desktop/desktop_fixture.h"
#include "desktop/embedded_main_window.h"
#include "desktop/loopback_api.h"
#include "desktop/page_inspector.h"
#include "desktop/page_state.h"
#include "devices/modbus/modbus_client.h"
#include "devices/modbus/pending_writes.h"
#include "devices/modbus/write_entry.h"
#include "http/server.h"
#include "server/network_servers.h"
#include "server/server_settings.h"
#include "tags/tag_csv_backup.h"
#include "testing/http_client.h"
#include "testing/missing_tool.h"
#include "testing/temp_home.h"

namespace tavrix::desktop {
namespace {

using namespace std::chrono_literals;
using tavrix::testing::pump_until;

// Written into the test's own index.html, so a response holding it shows that the page came from
// that folder.
constexpr const char* kServedIndexMarker = "served-front-end-index";

// $set goes through the prototype's value setter to get past any value property a page framework
// has put on the element itself; the bubbling input event then tells listeners, which a plain
// assignment would not.
constexpr const char* kServerPageHelpers =
    "const $t = (id) => document.querySelector(`[data-testid=\"${id}\"]`);"
    "const $set = (input, value) => { Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);"
    "  input.dispatchEvent(new Event('input', { bubbles: true })); };";

class ServerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string error = tavrix::testing::start_desktop_display();
    if (!error.empty()) TAVRIX_SKIP_FOR_MISSING_TOOL("no test display: " + error);
    // The web server's own folder of front-end files: an index.html the test recognises.
    const auto folder = home_.root() / "web_dist";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "index.html") << "<!DOCTYPE html><html><body>" << kServedIndexMarker << "</body></html>";
    // The addresses keep the listeners on loopback. No web port is set here, as the test types one
    // into the dialog.
    server::NetworkServerOptions options;
    options.web_address = "127.0.0.1";
    options.mobile_address = "127.0.0.1";
    options.mobile_port = 0;
    options.loopback_port = 0;
    options.front_end_folder = folder;
    // The servers and the API need each other: the routes take a bare pointer to servers_, so it
    // is built first, and the router is handed back to it once the API has started.
    servers_ = std::make_unique<server::NetworkServers>(web_settings_, mobile_settings_, options);
    app::ServerRouteStates states;
    states.servers = servers_.get();
    ASSERT_EQ(api_.start(home_.root() / "scada.db", {}, states), "");
    servers_->set_router(api_.router());

    window_ = std::make_unique<testing::EmbeddedMainWindow>(testing::EmbeddedWindowOptions{
        api_.base() + "/api", home_.root()});
    ASSERT_TRUE(window_->open());
  }

  // The API stops before servers_ is freed, because its route states were given a bare pointer to
  // it.
  void TearDown() override {
    window_.reset();
    api_.stop();
    servers_.reset();
  }

  // Scripts are written to be run over and over, one action per pass. Starting the server takes a
  // pass to open the dialog, one to type the port, one to press the button, then one that finds
  // the running state and reports it.
  bool step(const std::string& body, const std::string& line, std::chrono::milliseconds bound = 60s) {
    return window_->until_reported(std::string(kServerPageHelpers) + body, line, bound);
  }

  std::string all_reports() const { return window_->all_reports(); }

  // Declared so that destruction, in reverse, keeps TearDown's order: window, API, servers, then
  // the settings and the home folder.
  tavrix::testing::TempHome home_;
  server::WebServerSettings web_settings_;
  server::MobileServerSettings mobile_settings_;
  std::unique_ptr<server::NetworkServers> servers_;
  testing::LoopbackApi api_;
  std::unique_ptr<testing::EmbeddedMainWindow> window_;
};

TEST_F(ServerWindowTest, TheDialogStartsAWebServerThatServesTheFrontEndAndStopsIt) {
  const std::uint16_t port = testing::free_loopback_port();
  ASSERT_NE(port, 0);
  const std::string p = std::to_string(port);
  ASSERT_TRUE(step(tavrix::desktop::testing::login_seed_script("edit") + " if (" + tavrix::desktop::testing::frame_ready_script("edit") + ") report('frame');", "frame"))
      << all_reports();

  // Opened from the status bar; the port typed while stopped, then started.
  ASSERT_TRUE(step("const d = $t('web-server-dialog'); if (!d) { $t('web-server')?.click(); return; }"
                   "const input = d.querySelector('input[type=number]'); const button = $t('web-server-toggle');"
                   "if (input.value !== '" + p + "') { $set(input, '" + p + "'); return; }"
                   "if (button.textContent === '시작하기') { button.click(); return; }"
                   "if ($t('web-server-state').textContent.includes('웹 서버 동작 중') && input.disabled) report('running');",
                   "running"))
      << all_reports();
  // Asks the server object itself, since the page's text alone does not prove that it listens.
  EXPECT_TRUE(servers_->web_state().listening);
  const auto index = tavrix::testing::http_get(port, "/");
  EXPECT_EQ(index.status, 200);
  EXPECT_NE(index.body.find(kServedIndexMarker), std::string::npos) << index.body;
  // A path with no file of its own is answered with the same page.
  EXPECT_NE(tavrix::testing::http_get(port, "/monitor/graphic").body.find(kServedIndexMarker), std::string::npos);

  // The button is pressed while its label offers to stop; 'stopped' is reported once the port
  // field can be edited again.
  ASSERT_TRUE(step("const button = $t('web-server-toggle');"
                   "if (button.textContent === '중단하기') { button.click(); return; }"
                   "if ($t('web-server-state').textContent.includes('웹 서버 중단됨') && !$t('web-server-dialog').querySelector('input[type=number]').disabled) report('stopped');",
                   "stopped"))
      << all_reports();
  // Polled, so a listener that closes a little after the page's text changes still passes.
  EXPECT_TRUE(pump_until([&] { return !servers_->web_state().listening; }, 10s));
  EXPECT_TRUE(pump_until(
      [&] {
        // Connecting is the probe: a runtime_error from the constructor is taken as a refusal. If
        // the connection succeeds, it goes out of scope and the next poll tries again.
        try {
          tavrix::testing::RawConnection connection(port);
          return false;
        } catch (const std::runtime_error&) {
          return true;
        }
      },
      10s));
}

}  // namespace
}  // namespace tavrix::desktop
