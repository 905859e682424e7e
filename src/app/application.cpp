#include "app/application.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <thread>

#include "app/api_router.h"
#include "app/command_table.h"
#include "core/db_path.h"
#include "core/event_sink.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/places.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/startup_fixups.h"
#include "database/swappable_pool.h"
#include "devices/modbus/native_engine.h"
#include "tags/tag_csv_backup.h"
#include "http/server.h"
#include "ipc/registry.h"

namespace tavrix::app {
namespace {

constexpr const char* kNoDisplayLine = "[Startup] No display found: windows and tray are off, everything else runs.";

// The loopback API's port; tests start the binary with 0 so the kernel picks a free one.
constexpr const char* kApiPortVariable = "TAVRIX_API_PORT";
constexpr std::uint16_t kDefaultApiPort = 5001;

std::uint16_t loopback_port() {
  const char* text = std::getenv(kApiPortVariable);
  if (text == nullptr) return kDefaultApiPort;
  if (auto port = core::parse_u16(text)) return *port;
  std::string line = "[Startup] ❌ Ignoring ";
  line.append(kApiPortVariable).append("=").append(text).append(": not a port number");
  core::console_error_line(line);
  return kDefaultApiPort;
}

bool has_display() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Blocked before any thread exists, so every thread inherits the mask and only sigwait sees them.
sigset_t block_stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  return set;
}

int run_application() {
  const sigset_t stop_signals = block_stop_signals();
  if (!has_display()) core::console_line(kNoDisplayLine);

  core::ensure_product_folders();

  // Process-wide state that outlives every task started below.
  core::TagCache tag_cache;

  const std::string db_path = core::project_database_path(core::current_project_name()).string();
  core::db_path_set(db_path);
  auto opened = database::init_database();
  if (!opened) {
    core::console_error_line("[Startup] ❌ Failed to initialize native database at " + db_path + ": " +
                             opened.error());
    return 1;
  }
  const database::Pool pool = *opened;

  // Runs once beside everything started after it; nobody waits for it except the shutdown.
  std::jthread fixups([pool, &tag_cache] { database::run_startup_db_fixups(pool, tag_cache); });

  database::SwappableDbPool shared_pool(pool);

  // ---- Later start-up steps go here, in this order: redundancy monitor, engines (historian,
  // REST/SSE source engine, BACnet polling engine), then the HTTP servers. ----

  // The loopback API starts last. A restarted process may come up before the old one has let
  // go of the port, so binding is retried for a few seconds; a port that stays taken is one line.
  http::ServerOptions loopback_options;
  loopback_options.port = loopback_port();
  http::Server loopback(loopback_options,
                        std::make_shared<const http::Router>(build_api_router(tag_cache, shared_pool)));
  if (auto started = loopback.start(std::chrono::seconds(5)); !started) {
    core::console_error_line(loopback.options().log_prefix + " " + started.error());
  }

  // The native Modbus engine is not started here: the front end starts and stops it. It reaches
  // its plan and intake over the loopback API, so it learns the port the server really bound.
  // No window shows events yet, so they are dropped.
  core::NullEventSink events;
  devices::modbus::EngineOptions modbus_options;
  modbus_options.base_url = "http://127.0.0.1:" + std::to_string(loopback.running() ? loopback.port()
                                                                                       : loopback_options.port);
  devices::modbus::NativeModbusEngine modbus_engine({&tag_cache, &events}, modbus_options);

  ipc::Registry commands;
  build_command_table(commands, CommandStates{&shared_pool, &tag_cache, &modbus_engine});

  int signal_number = 0;
  sigwait(&stop_signals, &signal_number);
  // A tag change may still wait out its delay before the CSV backup is written.
  tags::flush_tags_csv_backup();
  return 0;
}

}  // namespace

int run_main(bool child, int argc, char** argv) {
  (void)argc;
  (void)argv;
  core::init_logging();
  // The guardian that restarts the application comes later; until then the application runs in
  // this process whether or not "--child" was given.
  (void)child;
  return run_application();
}

}  // namespace tavrix::app
