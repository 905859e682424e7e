// The setup step of the application: files first, then the start-up table, in which each
// engine and server is started by one line. Steps share what earlier ones made through the
// context; what a step starts stays in `running` for the life of the process.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "database/pool.h"
#include "devices/modbus/write_entry.h"

namespace tavrix::core { class TagCache; class EventSink; }
namespace tavrix::database { class SwappableDbPool; }
namespace tavrix::shell { class DesktopShell; }
namespace tavrix::engines::redundancy { class RedundancyState; }
namespace tavrix::tags { class TagCsvBackup; }

namespace tavrix::app {

inline constexpr const char* kProjectSkippedLine = "[Startup] ❌ Project skipped: ";
inline constexpr const char* kDefaultProjectInsteadText = ". Starting on the default project instead.";
inline constexpr const char* kStartupComponent = "Application start-up";

struct StartupContext {
  core::TagCache* tag_cache = nullptr;
  core::EventSink* events = nullptr;
  std::uint16_t loopback_port = 5001;
  std::uint16_t mobile_port = 5002;                   // 0: the kernel picks one at each start
  tags::TagCsvBackup* csv_backup = nullptr;           // the application's, for the tag routes
  devices::modbus::WriteOptions modbus_writes;        // the application's write queue and connector
  std::optional<std::filesystem::path> bacnet_write_trace_file;  // the control path's BACnet trace
  // The window heartbeats' watchdog, started right after the tray; empty: none (no windows).
  std::function<void()> start_watchdog;
  // Whether the native Modbus engine polls, told to GET /api/comm-status.
  std::function<bool()> modbus_polling;

  // Filled in order by setup_app and the table's steps.
  std::string project_name;                                // from ".last_project"
  std::string db_path;                                     // TAVRIX_DB_PATH
  std::optional<database::Pool> pool;                      // the pool opened at start
  std::unique_ptr<database::SwappableDbPool> shared_pool;  // what routes and commands use
  // Made before the engines that read it and outlives them (destroyed after `running`).
  std::unique_ptr<engines::redundancy::RedundancyState> redundancy;
  std::uint16_t bound_loopback_port = 0;                   // 0 while the loopback API is not up
  std::vector<std::shared_ptr<void>> running;              // engines, servers, tasks
  // Leaves the login sessions for the process an in-application restart starts.
  std::function<void()> save_sessions_for_restart;

  int exit_code_on_failure = 1;  // the exit code when a step fails
  // The engines' address of the loopback API, which starts after them.
  std::string loopback_base_url() const;
  StartupContext();
  ~StartupContext();
  StartupContext(StartupContext&&) = delete;
};

struct StartupStep {
  std::string name;
  // An error ends the start-up; a step whose failure must not (a server) logs and succeeds.
  std::function<Status(StartupContext&)> start;
};

// Database, start-up fix-ups, shared pool, then the engines and last the HTTP servers.
std::vector<StartupStep> startup_table();

// Tray, folders, leftover update folder, database choice and TAVRIX_DB_PATH, then each step of
// `table` in order. The error names the step's failure.
Status setup_app(shell::DesktopShell& shell, StartupContext& context, const std::vector<StartupStep>& table);

}  // namespace tavrix::app
