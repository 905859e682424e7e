// A page in a window asks the application's version and starts the native Modbus engine with
// their IPC commands, and receives the engine's "tag-updates" events, polled from a pymodbus
// device through the real loopback routes.
#include <gtest/gtest.h>

#include "testing/missing_tool.h"
#include "app/api_router.h"
#include "core/app_version.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/pool.h"
#include "database/schema.h"
#include "database/swappable_pool.h"
#include "desktop/desktop_fixture.h"
#include "desktop/gtk_window_host.h"
#include "desktop/main_thread.h"
#include "desktop/window_event_sink.h"
#include "devices/modbus/engine_fixture.h"
#include "devices/modbus/modbus_commands.h"
#include "devices/modbus/native_engine.h"
#include "devices/modbus/peers.h"
#include "http/server.h"
#include "project/backup.h"
#include "shell/app_info_commands.h"
#include "tags/tag_csv_backup.h"
#include "testing/temp_home.h"

namespace tavrix::desktop {
namespace {

using namespace std::chrono_literals;

// Two paths meet in one TagCache: the HTTP server answers from the cache and the database on a
// loopback port, while the engine, given that port's address, polls the device and hands events to
// the window's sink. The page sends each outcome back through the 'report' command, so the test
// judges the page by the lines collected in Reports.
TEST(PageModbus, PageStartsTheEngineAndReceivesTagUpdates) {
  const std::string display_error = tavrix::testing::start_desktop_display();
  if (!display_error.empty()) TAVRIX_SKIP_FOR_MISSING_TOOL("no test display: " + display_error);
  tavrix::testing::TempHome home;
  // Holding register 0 holds 215. Tag address 40001 is the first holding register in Modbus
  // notation, so offset 0, and the tag's expression x / 10 turns 215 into 21.5.
  tavrix::testing::PymodbusTcpPeer device(R"({"hr":{"0":215}})");

  ASSERT_TRUE(database::register_vec0().ok());
  auto pool = database::Pool::create((home.root() / "scada.db").string());
  ASSERT_TRUE(pool.ok()) << pool.error();
  ASSERT_TRUE(database::prepare_schema(*pool).ok());
  // The tag finds its device by label: comm_port 'PLC1' matches the port_label in tcpConfig, whose
  // port is the one this peer was given. The stored value '0' differs from the expected 21.50, so
  // the seed can't pass for a polled value.
  for (const auto& [sql, params] : std::vector<std::pair<std::string, std::vector<database::Value>>>{
           {"INSERT INTO configs (key, value) VALUES ('ui_commType', 'tcp')", {}},
           {"INSERT INTO configs (key, value) VALUES ('tcpConfig', ?)",
            {R"([{"ip":"127.0.0.1","port":)" + std::to_string(device.port()) + R"(,"slaveId":1,"port_label":"PLC1"}])"}},
           {"INSERT INTO tags (id, name, type, address, data_type, comm_port, read_expr, value) "
            "VALUES ('TEMP', 'TEMP', 'AI', '40001', 'Int16', 'PLC1', 'x / 10', '0')",
            {}},
       }) {
    auto done = pool->execute(sql, params);
    ASSERT_TRUE(done.ok()) << done.error();
  }
  database::SwappableDbPool shared(*pool);
  core::TagCache cache;
  tags::TagCsvBackup csv_backup;
  devices::modbus::PendingWriteList api_writes;
  devices::modbus::LibmodbusConnector api_connector;
  auto router = std::make_shared<http::Router>(app::build_api_router(cache, shared, csv_backup, {&api_writes, &api_connector}));
  http::ServerOptions server_options;
  // Port 0 lets the system pick a free one; api.port() gives the real number to the engine below,
  // so the server has to be started first.
  server_options.port = 0;
  http::Server api(server_options, router);
  ASSERT_TRUE(api.start().ok());

  tavrix::testing::TestPages pages;
  // Each step is awaited in turn: the listener is registered before the engine starts, so the
  // first update isn't missed. A rejected call ends up as a 'failed' report, which shows in the
  // test's output.
  pages.add("/index.html", R"HTML(<!doctype html><body><script>
    const shell = window.__TAVRIX__;
    const report = (text) => shell.core.invoke('report', { text: String(text) });
    (async () => {
      await report('version ' + JSON.stringify(await shell.core.invoke('get_app_version', {})));
      await shell.event.listen('tag-updates', (p) => report('tag-updates ' + JSON.stringify(p)));
      await report('started ' + JSON.stringify(await shell.core.invoke('start_native_modbus', {})));
    })().catch((e) => report('failed ' + e));
  </script></body>)HTML");

  MainThread main;
  WindowHostOptions options;
  options.is_granted = tavrix::testing::test_is_granted;
  options.hardware_acceleration = false;
  GtkWindowHost host(main, pages.source(), options);
  WindowEventSink events(host);

  devices::modbus::PendingWriteList writes;
  devices::modbus::LibmodbusConnector connector;
  // The engine keeps pointers to the cache, sink, write list and connector, so it is declared
  // after them and destroyed before them.
  devices::modbus::NativeModbusEngine engine(
      devices::modbus::EngineDeps{&cache, &events, &writes, &connector},
      devices::modbus::fast_engine_options("http://127.0.0.1:" + std::to_string(api.port())));
  ipc::Registry registry;
  tavrix::testing::Reports reports;
  reports.register_on(registry);
  shell::register_app_info_commands(registry);
  devices::modbus::register_native_modbus_commands(registry, engine);
  host.attach(registry);

  // Nobody listens before the window exists; the same check turns true below, once the page has
  // called listen.
  EXPECT_FALSE(events.has_subscribers());
  shell::WindowSpec spec;
  spec.label = "main";
  spec.address = "index.html";
  spec.title = "t-modbus";
  ASSERT_TRUE(host.create(spec));
  // The 'started' report and the first update may come in either order, so every line collected so
  // far is searched on each pass.
  const bool seen = tavrix::testing::pump_until([&] {
    if (!reports.saw_prefix("main: started ")) return false;
    for (const auto& line : reports.lines())
      if (line.rfind("main: tag-updates ", 0) == 0 &&
          line.find(R"({"key":"TEMP","type":"AI","value":"21.50"})") != std::string::npos)
        return true;
    return false;
  });
  std::string all;
  for (const auto& line : reports.lines()) all += line + "\n";
  EXPECT_TRUE(seen) << all;
  EXPECT_TRUE(reports.saw(std::string("main: version \"") + core::kAppVersion + "\"")) << all;
  EXPECT_TRUE(events.has_subscribers());
  EXPECT_EQ(cache.get("TEMP"), 21.5);

  // The engine is stopped and given time to go idle while the main thread object, window and sink
  // it reports to still exist.
  engine.stop();
  EXPECT_TRUE(engine.wait_idle(tavrix::testing::scaled(5s)));
  main.stop();
}

}  // namespace
}  // namespace tavrix::desktop
