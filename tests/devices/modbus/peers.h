// Outside Modbus peers for the engine's tests: python3-pymodbus as TCP server and RTU slave and
// socat pseudo-terminal pairs; the in-process libmodbus slave comes from tests/testing.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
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

// A Modbus TCP peer that answers the first request of its one connection with scripted bytes,
// then holds the connection open until it goes (or closes it when asked).
class ScriptedPeer {
 public:
  explicit ScriptedPeer(std::string reply, bool close_after = false);
  ~ScriptedPeer();
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;
  std::uint16_t port() const { return port_; }
  // The request bytes it received (up to 12), once the exchange is over.
  std::string request();

 private:
  int listen_ = -1;
  int client_ = -1;
  std::uint16_t port_ = 0;
  std::string request_;
  std::thread thread_;
};

std::string bytes(std::initializer_list<int> list);
// The MBAP header of a reply to the first request (transaction 1, unit 1) whose PDU has
// `pdu_length` bytes.
std::string modbus_header(int pdu_length);

}  // namespace tavrix::testing
