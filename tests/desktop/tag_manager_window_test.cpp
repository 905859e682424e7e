// The tag manager of the front end in a real window, against the loopback API, the native
// Modbus engine and pymodbus devices, driven as a user drives it: live view follows a register
// changed at the device; a value entered in a row takes the desktop's direct road to the device
// (TCP: the engine's write; a silent device brings the polled value back; RTU without a plain
// address: the serial write, its read-back and the feedback route); closing the dialog in edit
// mode stops the engine that live view started.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/api_router.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/pool.h"
#include "database/schema.h"
#include "database/swappable_pool.h"
#include "desktop/desktop_fixture.h"
#include "desktop/embedded_main_window.h"
#include "desktop/loopback_api.h"
#include "desktop/page_state.h"
#include "desktop/window_event_sink.h"
#include "devices/modbus/engine_fixture.h"
#include "devices/modbus/modbus_commands.h"
#include "devices/modbus/native_engine.h"
#include "devices/modbus/peers.h"
#include "devices/modbus/setup_commands.h"
#include "http/server.h"
#include "tags/tag_csv_backup.h"
#include "testing/loopback_port.h"
#include "testing/missing_tool.h"
#include "testing/modbus_slave.h"
#include "testing/temp_home.h"

namespace tavrix::desktop {
namespace {

using namespace std::chrono_literals;
using tavrix::testing::pump_until;

std::string tcp_config(int port) {
  return R"([{"ip":"127.0.0.1","port":")" + std::to_string(port) + R"(","slaveId":"1"}])";
}

// Helpers the page scripts start with: an element by test id, a button by its text, the tag
// manager's row of a key and its shown value.
constexpr const char* kPageHelpers =
    "const $t = (id) => document.querySelector(`[data-testid=\"${id}\"]`);"
    "const $btn = (root, text) => root && [...root.querySelectorAll('button')].find((b) => b.textContent.trim() === text);"
    "const $row = (key) => document.querySelector(`[data-testid=\"tag-manager\"] [data-key=\"${key}\"]`);"
    "const $value = (key) => $row(key)?.querySelector('.tv-tags-col-value')?.firstChild?.textContent.trim();";

class TagManagerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string error = tavrix::testing::start_desktop_display();
    if (!error.empty()) TAVRIX_SKIP_FOR_MISSING_TOOL("no test display: " + error);
    ASSERT_TRUE(database::register_vec0().ok());
  }

  // The database seeded with the statements, the loopback API, the engine and the window.
  void start(const std::vector<std::string>& seed) {
    // The serial writes of the routes are carried out by the engine's port loops.
    ASSERT_EQ(api_.start(home_.root() / "scada.db", seed), "");
    const std::string base = api_.base();

    window_ = std::make_unique<testing::EmbeddedMainWindow>(testing::EmbeddedWindowOptions{base + "/api", home_.root()});
    events_ = std::make_unique<WindowEventSink>(window_->host());
    engine_ = std::make_unique<devices::modbus::NativeModbusEngine>(
        devices::modbus::EngineDeps{&api_.cache(), events_.get(), &api_.writes(), &api_.connector()}, devices::modbus::fast_engine_options(base));
    devices::modbus::register_native_modbus_commands(window_->registry(), *engine_);
    devices::modbus::SetupCommandOptions setup;
    setup.base_url = base;
    devices::modbus::register_modbus_commands(window_->registry(), *engine_, setup);
    ASSERT_TRUE(window_->open());
  }

  // Started on one Modbus TCP device at `port` of loopback, with the tags' statements.
  void start_tcp(int port, const std::vector<std::string>& tags) {
    std::vector<std::string> seed = {
        "INSERT INTO configs (key, value) VALUES ('ui_commType', 'tcp')",
        "INSERT INTO configs (key, value) VALUES ('commType', 'tcp')",
        "INSERT INTO configs (key, value) VALUES ('tcpConfig', '" + tcp_config(port) + "')"};
    seed.insert(seed.end(), tags.begin(), tags.end());
    start(seed);
  }

  void TearDown() override {
    if (engine_) {
      engine_->stop();
      engine_->wait_idle(tavrix::testing::scaled(5s));
    }
    window_.reset();
    api_.stop();
  }

  // Runs the step's script until it reports `line`; the script's last report tells a failure.
  bool step(const std::string& body, const std::string& line, std::chrono::milliseconds bound = 60s) {
    return window_->until_reported(std::string(kPageHelpers) + body, line, bound);
  }

  // Logged in to edit mode, the tag manager opened from the tools menu on "전체태그" with its
  // rows drawn and live view switched on.
  bool open_live_manager(const std::string& first_key) {
    if (!step(testing::login_seed_script("edit") + " if (" + testing::frame_ready_script("edit") + ") report('frame');", "frame"))
      return false;
    return step(
        "const d = $t('tag-manager');"
        "if (!d) { const item = document.querySelector('.tv-menu-item[data-id=\"tools_tag\"]');"
        "  if (item) item.click(); else document.querySelector('.tv-menu[data-menu=\"tools\"] .tv-menu-title')?.click(); return; }"
        "if (!$row('" + first_key + "')) { d.querySelector('[data-node=\"all\"]')?.click(); return; }"
        "const live = d.querySelector('.tv-tags-live-switch input');"
        "if (!live.checked) { live.click(); return; }"
        "report('live');",
        "live");
  }

  // The value typed into the row's live field and confirmed, once (per key and value): the step
  // runs its script again while the report is on its way, and every click is a write the burst
  // limit counts.
  bool enter_live_value(const std::string& key, const std::string& value) {
    const std::string sent = "sent " + key + " " + value;
    return step("const input = $row('" + key + "')?.querySelector('.tv-tags-live input');"
                "if (!input) return; const done = (window.__sentValues = window.__sentValues || new Set());"
                "if (!done.has('" + sent + "')) { done.add('" + sent + "'); input.value = '" + value + "';"
                "  $btn($row('" + key + "'), '확인').click(); }"
                "report('" + sent + "');",
                sent);
  }

  // Until the device has printed `line`, the main loop running meanwhile: the page's write goes
  // out through it, so a wait that held the loop would hold the write back.
  bool device_got(tavrix::testing::ChildProcess& device, const std::string& line,
                  std::chrono::milliseconds bound = 30s) {
    return tavrix::testing::pump_until([&] { return !device.wait_line(line, 0ms).empty(); }, bound);
  }

  // Until the row of `key` shows `text` (and `also` holds); each value it showed meanwhile is
  // reported once, for the failure message.
  bool shows(const std::string& key, const std::string& text, const std::string& also = "true") {
    const std::string done = "shows " + key + " " + text;
    return step("const v = $value('" + key + "'); if (v === '" + text + "' && (" + also + ")) { report('" + done + "'); return; }"
                "window.__seen = window.__seen || {}; if (window.__seen['" + key + "'] !== v) { window.__seen['" + key + "'] = v; report('seen " + key + " ' + v); }",
                done);
  }

  std::string all_reports() const { return window_->all_reports(); }

  std::string api_base() const { return api_.base(); }

  tavrix::testing::TempHome home_;
  testing::LoopbackApi api_;
  std::unique_ptr<testing::EmbeddedMainWindow> window_;
  std::unique_ptr<WindowEventSink> events_;
  std::unique_ptr<devices::modbus::NativeModbusEngine> engine_;
};

TEST_F(TagManagerWindowTest, LiveViewFollowsTheDeviceAndAnEnteredValueReachesItsRegister) {
  tavrix::testing::PymodbusTcpPeer device(R"({"hr":{"0":215}})");
  ASSERT_NE(device.port(), 0);
  start_tcp(device.port(), {"INSERT INTO tags (id, name, type, address, data_type, read_expr, value) "
                            "VALUES ('TEMP', 'Supply temperature', 'AI', '40001', 'Int16', 'x / 10', '0')",
                            "INSERT INTO tags (id, name, type, address, data_type, scale, value) "
                            "VALUES ('SP', 'Set point', 'AO', '40010', 'Int16', '10', '0')"});
  ASSERT_TRUE(open_live_manager("TEMP")) << all_reports();
  EXPECT_TRUE(engine_->running());
  ASSERT_TRUE(shows("TEMP", "21.5")) << all_reports();

  // Changed at the device: the row follows.
  ASSERT_TRUE(tavrix::testing::write_holding_register(device.port(), 0, 300));
  EXPECT_TRUE(shows("TEMP", "30")) << all_reports();

  // 50 on a set point of scale 10: register 9 (address 40010) gets 5, as the control route
  // would write it; the polled register then reads back as 50.
  ASSERT_TRUE(enter_live_value("SP", "50")) << all_reports();
  EXPECT_TRUE(device_got(device.process(), "SET 6 9 5"));
  EXPECT_TRUE(shows("SP", "50")) << all_reports();
  // The entered value is no longer held: the row follows the device again.
  ASSERT_TRUE(tavrix::testing::write_holding_register(device.port(), 9, 7));
  EXPECT_TRUE(shows("SP", "70")) << all_reports();
}

// The desktop's direct road with tags as discovery leaves them: one registered before the port was
// stored with it (the host alone) takes its device's port; a Float32 goes as one fc 16 request;
// a value the data type cannot hold is refused with the back end's reason and nothing is sent.
TEST_F(TagManagerWindowTest, ADiscoveredTagIsWrittenByItsDeviceAndDataTypeOrRefusedWithTheReason) {
  tavrix::testing::PymodbusTcpPeer device(R"({"hr":{"4":7}})");
  ASSERT_NE(device.port(), 0);
  start_tcp(device.port(), {"INSERT INTO tags (id, name, type, address, data_type, comm_port, value) "
                            "VALUES ('OLD', 'Found earlier', 'AO', '40005', 'Int16', '127.0.0.1', '7')",
                            "INSERT INTO tags (id, name, type, address, data_type, comm_port, value) "
                            "VALUES ('F', 'Found now', 'AO', '40011', 'Float32', '127.0.0.1:" +
                                std::to_string(device.port()) + "', '0')"});
  ASSERT_TRUE(open_live_manager("OLD")) << all_reports();
  ASSERT_TRUE(shows("OLD", "7")) << all_reports();

  ASSERT_TRUE(enter_live_value("OLD", "321")) << all_reports();
  EXPECT_TRUE(device_got(device.process(), "SET 6 4 321")) << all_reports();
  ASSERT_TRUE(enter_live_value("F", "21.5")) << all_reports();
  EXPECT_TRUE(device_got(device.process(), "SET 16 10 16812 0")) << all_reports();

  ASSERT_TRUE(enter_live_value("OLD", "70000")) << all_reports();
  EXPECT_TRUE(step("const toast = [...document.querySelectorAll('[data-testid=toast]')]"
                   ".find((t) => t.textContent.includes("
                   "\"Modbus write refused: tag 'OLD' is Int16 and holds -32768 to 32767, not 70000\"));"
                   "if (toast && $value('OLD') === '321') report('refused');",
                   "refused"))
      << all_reports();
  // The one write register 4 ever got is the 321.
  for (const auto& line : device.process().lines()) {
    if (line.starts_with("SET 6 4 ")) {
      EXPECT_EQ(line, "SET 6 4 321");
    }
  }
}

TEST_F(TagManagerWindowTest, AWriteTheSilentDeviceNeverAnswersBringsThePolledValueBack) {
  tavrix::testing::SilentListener device;
  ASSERT_NE(device.port(), 0);
  start_tcp(device.port(), {"INSERT INTO tags (id, name, type, address, data_type, value) VALUES ('SP', 'Set point', 'AO', '40010', 'Int16', '12')"});
  ASSERT_TRUE(open_live_manager("SP")) << all_reports();
  ASSERT_TRUE(shows("SP", "12")) << all_reports();

  ASSERT_TRUE(enter_live_value("SP", "99")) << all_reports();
  // The entered value is held until the write fails; then the poll shows the stored one again.
  EXPECT_TRUE(step("const toast = [...document.querySelectorAll('[data-testid=toast]')].find((t) => t.textContent.includes('하드웨어 제어 실패'));"
                   "if (toast && $value('SP') === '12') report('back');",
                   "back"))
      << all_reports();
}

TEST_F(TagManagerWindowTest, AnRtuTagWithoutPlainAddressIsWrittenReadBackAndFedBack) {
  tavrix::testing::SocatPair pair;
  ASSERT_FALSE(pair.a().empty());
  tavrix::testing::PymodbusRtuPeer device(pair.b(), 19200, "N", 8, 1, R"({"hr":{"0":7}})");
  ASSERT_NE(device.process().wait_line("READY"), "");
  // The engine keys its ports in upper case and takes "COM<n>" and "/dev/..." for serial lines, so
  // a pseudo-terminal is reached by a COM name in the working directory.
  const std::filesystem::path line = std::filesystem::current_path() / ("COM" + std::to_string(::getpid()));
  std::filesystem::remove(line);
  std::filesystem::create_symlink(pair.a(), line);
  const std::unique_ptr<const std::filesystem::path, void (*)(const std::filesystem::path*)> cleanup(
      &line, [](const std::filesystem::path* l) { std::filesystem::remove(*l); });
  const std::string rtu = R"([{"port":")" + line.filename().string() + R"(","baudRate":"19200","slaveId":"1"}])";
  // LEVEL keeps the engine's loop on the line; "AO:40005" has no address of its own, so its id
  // gives register 4 and the write takes the serial road with its read-back.
  start({"INSERT INTO configs (key, value) VALUES ('ui_commType', 'rtu')",
         "INSERT INTO configs (key, value) VALUES ('commType', 'rtu')",
         "INSERT INTO configs (key, value) VALUES ('rtuConfig', '" + rtu + "')",
         "INSERT INTO tags (id, name, type, address, data_type, value) VALUES ('LEVEL', 'Level', 'AI', '40001', 'Int16', '0')",
         "INSERT INTO tags (id, name, type, address, data_type, write_expr, value) "
         "VALUES ('AO:40005', 'Valve', 'AO', '', 'Int16', 'x*10', '0')"});
  ASSERT_TRUE(open_live_manager("LEVEL")) << all_reports();
  ASSERT_TRUE(shows("LEVEL", "7")) << all_reports();

  ASSERT_TRUE(enter_live_value("AO:40005", "4")) << all_reports();
  EXPECT_TRUE(device_got(device.process(), "SET 6 4 40"));
  // The value read back from register 4 reaches the store through the feedback route.
  EXPECT_TRUE(shows("AO:40005", "40")) << all_reports();
  auto rows = api_.pool().read_pool().pool().query("SELECT value FROM tags WHERE id = 'AO:40005'");
  ASSERT_TRUE(rows.ok() && !rows->empty());
  EXPECT_EQ(database::text_of(rows->front().front()).value_or(""), "40");
}

TEST_F(TagManagerWindowTest, ClosingTheManagerInEditModeStopsTheEngineLiveViewStarted) {
  tavrix::testing::PymodbusTcpPeer device(R"({"hr":{"0":215}})");
  start_tcp(device.port(), {"INSERT INTO tags (id, name, type, address, data_type, read_expr, value) "
                            "VALUES ('TEMP', 'Supply temperature', 'AI', '40001', 'Int16', 'x / 10', '0')"});
  ASSERT_TRUE(open_live_manager("TEMP")) << all_reports();
  ASSERT_TRUE(pump_until([&] { return engine_->running(); }, 20s));
  ASSERT_TRUE(shows("TEMP", "21.5")) << all_reports();

  ASSERT_TRUE(step("const d = $t('tag-manager'); if (d) { $btn(d, '닫기').click(); return; } report('closed');", "closed"))
      << all_reports();
  EXPECT_TRUE(pump_until([&] { return !engine_->running(); }, 20s));
}

}  // namespace
}  // namespace tavrix::desktop
