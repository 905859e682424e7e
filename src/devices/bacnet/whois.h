// The Who-Is scan: one broadcast Who-Is (plus the configured subnet and router), then the I-Am
// answers collected for ten seconds into WhoIsState, which the status route and the target
// selection read.
//
// Every scan has a generation: a scan that is still winding down after a stop cannot clear the
// running flag of, or add devices to, the scan started after it.
#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/writer.h"
#include "core/result.h"
#include "devices/bacnet/frames.h"

namespace tavrix::devices::bacnet {

inline constexpr const char* kWhoIsLogPrefix = "[BACnet Who-Is] ";
inline constexpr const char* kAlreadyScanningText = "Already scanning";
inline constexpr const char* kWhoIsStartedText = "BACnet Who-Is started";
inline constexpr const char* kWhoIsStoppedText = "BACnet Who-Is stopped";

struct BacnetDevice {
  std::uint32_t instance_id = 0;
  std::string ip;
  std::uint32_t max_apdu = 1476;
  std::uint16_t vendor_id = 0;
  std::uint16_t network = 0;
  std::string mac;
};
// {"instanceId","ip","maxApdu","vendorId","network","mac"} in that order.
void write_bacnet_device(core::json::JsonWriter& writer, const BacnetDevice& device);

class WhoIsState {
 public:
  // Sets running, empties the devices and returns the new scan's generation; nothing while a
  // scan runs.
  std::optional<std::uint64_t> begin_scan();
  void stop();  // clears running; the devices stay
  bool running() const;
  // Whether the scan of `generation` should go on.
  bool scan_running(std::uint64_t generation) const;
  void end_scan(std::uint64_t generation);
  // Stores (or replaces) a device found by the scan of `generation`; false when that scan is over.
  bool record(std::uint64_t generation, const BacnetDevice& device);
  std::vector<BacnetDevice> devices() const;
  std::optional<BacnetDevice> find(std::uint32_t instance) const;

 private:
  mutable std::mutex mutex_;
  bool running_ = false;
  std::uint64_t generation_ = 0;
  std::map<std::uint32_t, BacnetDevice> devices_;
};

// The one state of the process (the routes' and the target selection's default).
WhoIsState& whois_state();

struct WhoIsOptions {
  std::string broadcast_destination = "255.255.255.255:47808";
  std::chrono::milliseconds scan_duration{10000};
  std::chrono::milliseconds receive_wait{500};
  std::string default_local_port = "47808";
};

// What a scan is asked to do, read from the start request's body.
struct WhoIsRequest {
  std::uint16_t target_network = kAllNetworks;
  std::optional<std::uint32_t> low;
  std::optional<std::uint32_t> high;
  std::optional<std::string> local_port;
  std::optional<std::string> config_ip;
  std::optional<std::string> config_port;
  std::optional<std::string> config_local_ip;
  std::optional<std::string> local_ip;
};
WhoIsRequest whois_request_from_json(const nlohmann::json& body);

// The scan of `generation`: binds, sends, collects until the time is up or the scan is stopped,
// and clears running at its end. Blocks its caller for the scan's duration.
void run_whois_scan(WhoIsState& state, std::uint64_t generation, const WhoIsRequest& request,
                    const WhoIsOptions& options, std::stop_token stop = {});

// Starts scans on threads of its own and joins them when it goes.
class WhoIsScanner {
 public:
  explicit WhoIsScanner(WhoIsState& state = whois_state(), WhoIsOptions options = {});
  ~WhoIsScanner();
  WhoIsScanner(const WhoIsScanner&) = delete;
  WhoIsScanner& operator=(const WhoIsScanner&) = delete;

  // The reply message: kWhoIsStartedText, or kAlreadyScanningText when one runs.
  std::string start(const nlohmann::json& body);
  void stop();
  WhoIsState& state() { return state_; }
  // Waits until every scan thread has ended (tests); false on time-out.
  bool wait_idle(std::chrono::milliseconds timeout);

 private:
  void reap_finished();
  WhoIsState& state_;
  WhoIsOptions options_;
  std::mutex mutex_;
  struct Scan {
    std::jthread thread;
    std::atomic<bool> finished{false};
  };
  std::list<std::unique_ptr<Scan>> scans_;
};

// The scanner behind the routes of the application.
WhoIsScanner& whois_scanner();

}  // namespace tavrix::devices::bacnet
