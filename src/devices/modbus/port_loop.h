// run_port_loop: the polling loop of one serial line or Modbus TCP endpoint. Each cycle connects
// (a serial line afresh; a TCP endpoint only when it holds no connection from the last cycle),
// executes the writes queued for the port, reads and decodes every block into one batch, closes
// a serial line or a TCP connection that failed, hands the batch to the supervisor and pauses.
// The loop runs on the thread that calls it and returns, closing its connection, at the start
// of the first cycle that finds stop requested.
#pragma once
#include <chrono>
#include <stop_token>
#include <string>
#include <vector>

#include "devices/modbus/batch_channel.h"
#include "devices/modbus/engine_state.h"
#include "devices/modbus/modbus_client.h"
#include "devices/modbus/pending_writes.h"
#include "devices/modbus/poll_plan.h"

namespace tavrix::devices::modbus {

struct PortLoopOptions {
  std::chrono::milliseconds cycle_pause{500};
  std::chrono::milliseconds serial_read_timeout{500};
  // A TCP device that accepts and never answers would otherwise hold its loop for good.
  std::chrono::milliseconds tcp_read_timeout{2000};
  std::chrono::milliseconds tcp_connect_timeout{2000};
  std::chrono::milliseconds write_timeout{1000};
  std::chrono::milliseconds write_pause{50};
};

struct PortLoopInput {
  std::string name;       // the port key: trimmed, upper case (COM3, 127.0.0.1:502)
  std::string open_name;  // the configured spelling, trimmed: device paths are case-sensitive
  std::vector<PollBlock> blocks;
  std::vector<SerialConfig> serial_configs;
};

struct PortLoopDeps {
  BatchSink* channel = nullptr;
  PendingWriteList* writes = nullptr;  // required
  Connector* connector = nullptr;      // required
};

// Serial settings of the first entry whose port matches `port_name` (trimmed, lower case).
SerialSettings serial_settings_for(const std::string& port_name, const std::vector<SerialConfig>& configs);

// The updates one block's words give (the bit rule for fc 1 and 2, decoding otherwise).
Batch decode_block(const PollBlock& block, const std::vector<std::uint16_t>& words);

void run_port_loop(const PortLoopInput& input, std::stop_token stop, const PortLoopDeps& deps,
                   const PortLoopOptions& options = {});

}  // namespace tavrix::devices::modbus
