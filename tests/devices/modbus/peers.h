// Outside Modbus peers for the engine's tests: python3-pymodbus as TCP server and RTU slave and
// socat pseudo-terminal pairs; the in-process libmodbus slave comes from tests/testing.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testing/eventually.h"
#include "testing/loopback_port.h"
#include "testing/modbus_slave.h"

namespace tavrix::testing {

// A child process whose standard output and error lines are collected.
class ChildProcess {
 public:
  explicit ChildProcess(std::vector<std::string> argv);
  ~ChildProcess();  // SIGTERM, then reaps it
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The first line containing `needle`, waiting up to `timeout`; empty when none came.
  std::string wait_line(const std::string& needle, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  std::vector<std::string> lines() const;

 private:
  int pid_ = -1;
  int fd_ = -1;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::string> lines_;
};

// pymodbus on 127.0.0.1:<ephemeral>; preset e.g. R"({"hr":{"0":16712}})".
class PymodbusTcpPeer {
 public:
  explicit PymodbusTcpPeer(const std::string& preset = "{}");
  std::uint16_t port() const { return port_; }
  std::string endpoint() const { return "127.0.0.1:" + std::to_string(port_); }
  ChildProcess& process() { return process_; }

 private:
  ChildProcess process_;
  std::uint16_t port_ = 0;
};

// socat pty pair: what is written to one end is read at the other.
class SocatPair {
 public:
  SocatPair();
  const std::string& a() const { return a_; }
  const std::string& b() const { return b_; }

 private:
  ChildProcess process_;
  std::string a_, b_;
};

class PymodbusRtuPeer {
 public:
  PymodbusRtuPeer(const std::string& device, int baud, const std::string& parity, int bytesize, int stopbits,
                  const std::string& preset = "{}");
  ChildProcess& process() { return process_; }

 private:
  ChildProcess process_;
};

}  // namespace tavrix::testing
