// Outside BACnet peers for the tests: a BACnet/IP device from npm (tests/peers/bacnet) started
// as a child process, a raw UDP responder inside the test process, and a thread that runs a
// test body inside a network namespace of its own (for broadcasts).
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "devices/modbus/peers.h"

namespace tavrix::devices::bacnet::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;

// The device listens on `settings["address"]` (127.0.0.2 unless given) at a port the kernel
// picks unless `settings["port"]` names one.
class BacnetDevicePeer {
 public:
  explicit BacnetDevicePeer(nlohmann::json settings);
  std::uint16_t port() const { return port_; }
  std::string endpoint() const { return address_ + ":" + std::to_string(port_); }
  tavrix::testing::ChildProcess& process() { return *process_; }
  // The first "WRITE ..." line containing `fragment`, waiting up to two seconds.
  std::string wait_write(const std::string& fragment);

 private:
  std::string address_;
  std::unique_ptr<tavrix::testing::ChildProcess> process_;
  std::uint16_t port_ = 0;
};

// A UDP socket on 127.0.0.1:<ephemeral> that answers each datagram with the datagrams
// `respond` returns (each sent from this socket, or, when `from_other_socket`, from a second one).
class UdpResponder {
 public:
  struct Answer {
    std::vector<std::uint8_t> bytes;
    bool from_other_socket = false;
  };
  using Respond = std::function<std::vector<Answer>(const std::vector<std::uint8_t>& request)>;
  explicit UdpResponder(Respond respond);
  ~UdpResponder();
  std::uint16_t port() const { return port_; }
  std::string endpoint() const { return "127.0.0.1:" + std::to_string(port_); }
  std::size_t requests() const { return requests_; }

 private:
  int fd_ = -1;
  int other_fd_ = -1;
  std::uint16_t port_ = 0;
  Respond respond_;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> requests_{0};
  std::thread thread_;
};

// A UDP port on 127.0.0.1 where nothing listens.
std::uint16_t closed_udp_port();

// Runs `body` on a thread inside a new network namespace with its loopback up and a route for
// the limited broadcast over it. Returns false (and `why`) when namespaces are not permitted.
bool run_in_network_namespace(const std::function<void()>& body, std::string& why);

// Runs the ip program (iproute2) with `args`; true when it succeeded.
bool ip_command(std::vector<std::string> args);

}  // namespace tavrix::devices::bacnet::testing
