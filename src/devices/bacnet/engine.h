// The BACnet polling engine: while the project talks BACnet, every cycle sends one ReadProperty
// for present-value to the device of each addressed tag, all at once (at most 64 sockets open),
// and stores the numbers that come back in the `tags` table and in TagCache.
//
// It follows the current project: each cycle reads through the shared SwappableDbPool, holding
// a read guard only while it reads the configuration and tags and while it stores the values,
// never across the device reads. Values read from a project that was switched away meanwhile
// are dropped.
//
// Threads: BacnetEngine owns one EngineLoop thread, started by start(); the destructor stops
// and joins it.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine_loop.h"
#include "core/tag_cache.h"
#include "database/swappable_pool.h"
#include "devices/bacnet/udp_exchange.h"
#include "devices/bacnet/whois.h"

namespace tavrix::devices::bacnet {

inline constexpr const char* kEngineLogPrefix = "[BACnet Engine]";
inline constexpr const char* kEngineStartingLine = "[BACnet Engine] Starting...";
inline constexpr const char* kDefaultDeviceAddress = "127.0.0.1";

// The engine polls only while "commType" begins with "bacnet" (exactly, no trimming).
bool is_bacnet_comm_type(std::string_view comm_type);
// Object type by tag type ("AI", "BV", ...); analog-input for any other text.
std::uint16_t polled_object_type(std::string_view tag_type);
// The part of the address after its last ":" as an unsigned 32-bit number; 1 when it does not read.
std::uint32_t polled_instance(std::string_view address);
// The "ip" text of a "modbusConfig" object, else 127.0.0.1.
std::string default_device_address(const std::optional<std::string>& modbus_config_text);

struct BacnetEngineOptions {
  std::chrono::milliseconds first_delay{5000};
  std::chrono::milliseconds cycle_pause{2000};       // after a cycle, and when nothing was read
  std::chrono::milliseconds standby_recheck{1000};
  std::chrono::milliseconds not_bacnet_recheck{5000};
  ExchangeOptions reads{std::chrono::milliseconds(500), 1024, 64, kDefaultPort};
};

struct BacnetEngineDeps {
  database::SwappableDbPool* pool = nullptr;
  core::TagCache* tag_cache = nullptr;
  // This node is the standby node of a redundant pair (enabled configuration, role "STANDBY").
  std::function<bool()> is_standby = [] { return false; };
  const WhoIsState* whois = &whois_state();
};

struct CycleOutcome {
  enum class Kind { kStandby, kNotBacnet, kNoTags, kNoValues, kProjectSwitched, kStored };
  Kind kind = Kind::kNoTags;
  std::size_t reads = 0;   // requests sent
  std::size_t stored = 0;  // values stored
  std::chrono::milliseconds wait{0};
};

// One cycle of the engine, without its wait.
CycleOutcome run_bacnet_cycle(const BacnetEngineDeps& deps, const BacnetEngineOptions& options);

class BacnetEngine {
 public:
  BacnetEngine(BacnetEngineDeps deps, BacnetEngineOptions options = {});
  ~BacnetEngine();
  BacnetEngine(const BacnetEngine&) = delete;
  BacnetEngine& operator=(const BacnetEngine&) = delete;

  // run_bacnet_engine: prints the start line and starts the loop (first cycle after the first
  // delay); a second call does nothing.
  void start();
  void stop();

 private:
  BacnetEngineDeps deps_;
  BacnetEngineOptions options_;
  std::unique_ptr<core::EngineLoop> loop_;
};

}  // namespace tavrix::devices::bacnet
