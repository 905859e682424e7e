// A Modbus TCP slave (libmodbus) inside the test process, on an ephemeral loopback port: fast,
// its registers read and set directly, and every single write it receives recorded, so a test
// checks what reached the device.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <modbus/modbus.h>

namespace tavrix::testing {

// One write of a single coil (fc 5) or register (fc 6) as it arrived.
struct ReceivedWrite {
  std::uint8_t unit = 0;
  std::uint8_t fc = 0;
  std::uint16_t address = 0;
  std::uint16_t value = 0;  // fc 5: 0xFF00 on, 0 off
  bool operator==(const ReceivedWrite&) const = default;
};

class LibmodbusServer {
 public:
  // `size` coils, discrete inputs, holding and input registers.
  explicit LibmodbusServer(int size = 2100);
  ~LibmodbusServer();
  LibmodbusServer(const LibmodbusServer&) = delete;
  LibmodbusServer& operator=(const LibmodbusServer&) = delete;

  std::uint16_t port() const { return port_; }
  std::string endpoint() const { return "127.0.0.1:" + std::to_string(port_); }

  void set_holding(int address, std::uint16_t value);
  std::uint16_t holding(int address) const;
  void set_input(int address, std::uint16_t value);
  void set_coil(int address, bool on);
  bool coil(int address) const;
  void set_discrete(int address, bool on);
  // Accepts connections but never answers.
  void set_silent(bool silent) { silent_ = silent; }
  std::size_t requests() const { return requests_; }
  std::vector<ReceivedWrite> writes() const;
  // Connections accepted since the start, and those still open.
  std::size_t accepted() const { return accepted_; }
  std::size_t open_clients() const { return open_clients_; }
  // Closes every open connection from the server's side, as a restarting device does.
  void drop_clients() { drop_ = true; }

 private:
  void serve();
  void record_write(const std::uint8_t* query, int length);
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  modbus_t* ctx_ = nullptr;
  modbus_mapping_t* map_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<ReceivedWrite> writes_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> silent_{false};
  std::atomic<std::size_t> requests_{0};
  std::atomic<std::size_t> accepted_{0};
  std::atomic<std::size_t> open_clients_{0};
  std::atomic<bool> drop_{false};
  std::thread thread_;
};

// Sets a holding register of the device on a loopback port as another Modbus client would
// (unit 1, its own connection); false when the device did not take it.
bool write_holding_register(std::uint16_t port, int address, int value);

}  // namespace tavrix::testing
