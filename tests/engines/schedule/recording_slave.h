// A Modbus TCP slave (libmodbus) in the test process that records the unit id, function code,
// address and value of every write it receives, so a test checks what reached the device.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <modbus/modbus.h>

namespace tavrix::engines::schedule::testing {

struct ReceivedWrite {
  std::uint8_t unit = 0;
  std::uint8_t fc = 0;
  std::uint16_t address = 0;
  std::uint16_t value = 0;  // fc 5: 0xFF00 on, 0 off
  bool operator==(const ReceivedWrite&) const = default;
};

class RecordingSlave {
 public:
  RecordingSlave();
  ~RecordingSlave();
  RecordingSlave(const RecordingSlave&) = delete;
  RecordingSlave& operator=(const RecordingSlave&) = delete;

  std::uint16_t port() const { return port_; }
  std::vector<ReceivedWrite> writes() const;
  std::uint16_t holding(int address) const;
  bool coil(int address) const;

 private:
  void serve();
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  modbus_t* ctx_ = nullptr;
  modbus_mapping_t* map_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<ReceivedWrite> writes_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tavrix::engines::schedule::testing
