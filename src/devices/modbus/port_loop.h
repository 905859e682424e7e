// The polling loops. run_port_loop polls one serial line: each cycle opens the line (so that
// other users of it can take it in between), executes the writes queued for the port, reads and
// decodes every block into one batch, closes the line, hands the batch on and pauses.
// run_tcp_ports polls any number of Modbus TCP endpoints on the calling thread with one wait for
// all of them, each endpoint on its own cycle with the same steps; a TCP connection is kept from
// cycle to cycle and dropped only after a transport error or a time-out.
// A loop runs on the thread that calls it and returns, closing its connections, once it finds
// stop requested.
#pragma once
#include <chrono>
#include <stop_token>
#include <string>
#include <string_view>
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
  std::size_t source = 0;  // the port's number in its run, told to the sink with each batch
};

struct PortLoopDeps {
  BatchSink* channel = nullptr;
  PendingWriteList* writes = nullptr;  // required
  Connector* connector = nullptr;      // required for serial lines
};

// Serial settings of the first entry whose port matches `port_name` (trimmed, lower case).
SerialSettings serial_settings_for(const std::string& port_name, const std::vector<SerialConfig>& configs);

// The updates one block's words give (the bit rule for fc 1 and 2, decoding otherwise).
Batch decode_block(const PollBlock& block, const std::vector<std::uint16_t>& words);

// A queued write or a serial setting belongs to a port when the names match trimmed, in any case.
bool same_port(std::string_view a, std::string_view b);
// The console line of a queued write as it starts, and the caller's answer for its result.
std::string queued_write_line(const std::string& port, const PendingWrite& write);
Status write_outcome(const std::string& port, const IoResult& result);

// A TCP port name goes to run_tcp_ports.
void run_port_loop(const PortLoopInput& input, std::stop_token stop, const PortLoopDeps& deps,
                   const PortLoopOptions& options = {});
// Connector is not used: the loop opens its own non-blocking sockets.
void run_tcp_ports(const std::vector<PortLoopInput>& inputs, std::stop_token stop, const PortLoopDeps& deps,
                   const PortLoopOptions& options = {});

}  // namespace tavrix::devices::modbus
