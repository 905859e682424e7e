/*
 * Runs the repeating cycle of one serial line, with helpers for its settings, block layouts and
 * write answers. Blocks are compiled once into slots that point back at the input's tags. Each
 * cycle then opens the line, runs the queued writes ahead of the reads and decodes the words of
 * successful reads into one batch, which goes to the sink after the link is closed. Names that are
 * not serial ports are passed on to the TCP loop.
 */
#include "devices/modbus/port_loop.h"

#include <thread>

#include <fmt/format.h>

#include "core/engine_loop.h"
#include "core/expr/tag_expr.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/text.h"
#include "devices/modbus/compiled_block.h"
#include "devices/modbus/value_decoding.h"
#include "devices/modbus/write_entry.h"

namespace tavrix::devices::modbus {
namespace {


}  // namespace

bool same_port(std::string_view a, std::string_view b) { return core::iequals(core::trim(a), core::trim(b)); }

std::string queued_write_line(const std::string& port, const PendingWrite& w) {
  return fmt::format("★ Processing queued write on {}: slave={} fc={} addr={} val={}", port, w.slave, w.write.fc,
                     w.address, core::shortest_decimal(w.write.value));
}

// An empty Status means success; the other results become error texts. The time-out case leaves
// the switch for the return below it, and only success writes a console line.
Status write_outcome(const std::string& port, const IoResult& r) {
  switch (r.kind) {
    case IoResult::Kind::kOk:
      engine_line(fmt::format("✓ Write success on {}", port));
      return {};
    case IoResult::Kind::kException:
      return make_error(fmt::format("Modbus error: {}", r.description));
    case IoResult::Kind::kTransport:
      return make_error(fmt::format("I/O error: {}", r.description));
    case IoResult::Kind::kTimeout:
      break;
  }
  return make_error("Write timeout (1s)");
}

namespace {

void execute_writes(const PortLoopInput& in, ModbusLink& link, const PortLoopDeps& deps,
                    const PortLoopOptions& opt, std::stop_token stop) {
  // Taken out under the list lock and executed outside it: callers queuing for other ports
  // and the other loops never wait for this port's device.
  auto mine = deps.writes->take([&](const PendingWrite& w) { return same_port(w.port, in.name); });
  for (auto& w : mine) {
    if (!w.begin()) continue;  // the caller gave up; it must not reach the device
    link.set_slave(w.slave);
    engine_line(queued_write_line(in.name, w));
    w.answer(write_outcome(in.name, send_write(link, w.address, w.write, opt.write_timeout)));
    core::interruptible_sleep(stop, opt.write_pause);
  }
}

}  // namespace

// A field absent from the entry keeps what SerialSettings starts with. For text that is present
// but not recognised, the baud rate becomes 9600 and the parity 'N', while data bits and stop bits
// stay as they were.
SerialSettings serial_settings_for(const std::string& port_name, const std::vector<SerialConfig>& configs) {
  SerialSettings s;
  for (const auto& c : configs) {
    if (!same_port(c.port, port_name)) continue;
    if (c.baud_rate) s.baud_rate = core::parse_u32(*c.baud_rate).value_or(9600);
    if (c.data_bits && (*c.data_bits == "5" || *c.data_bits == "6" || *c.data_bits == "7")) {
      s.data_bits = (*c.data_bits)[0] - '0';
    }
    if (c.stop_bits && *c.stop_bits == "2") s.stop_bits = 2;
    if (c.parity) {
      const std::string p = core::ascii_lower(*c.parity);
      s.parity = p == "odd" ? 'O' : p == "even" ? 'E' : 'N';
    }
    break;
  }
  return s;
}

// The result keeps pointers to the block and its tags, so the block must outlive it with its
// mapping unchanged. A position that is not a number drops the tags listed under it.
CompiledBlock compile_block(const PollBlock& block) {
  CompiledBlock c{&block, block.fc == 1 || block.fc == 2, {}};
  for (const auto& [position_text, tags] : block.mapping) {
    auto position = core::parse_u32(position_text);
    if (!position) continue;
    for (const auto& tag : tags) c.slots.push_back({*position, c.bits ? 1 : register_count(tag.data_type), &tag});
  }
  return c;
}

void decode_into(const CompiledBlock& c, const std::vector<std::uint16_t>& words, Batch& batch) {
  for (const auto& slot : c.slots) {
    // A value that would run past the reply is left out, not cut: with 10 words, a slot at
    // position 9 of width 2 gives 11 > 10 and is skipped, while position 8 fits.
    if (slot.position + slot.width > words.size()) continue;
    const PollTag& tag = *slot.tag;
    if (c.bits) {
      batch.push_back({tag.key, tag.type, bit_text(words[slot.position] != 0)});
      continue;
    }
    std::span<const std::uint16_t> regs(words.data() + slot.position, slot.width);
    std::string value = decode_registers(regs, tag.data_type, tag.byte_order);
    if (tag.read_expr) value = core::expr::apply_read_expr(value, tag.read_expr);
    batch.push_back({tag.key, tag.type, std::move(value)});
  }
}

Batch decode_block(const PollBlock& block, const std::vector<std::uint16_t>& words) {
  Batch batch;
  decode_into(compile_block(block), words, batch);
  return batch;
}

void run_port_loop(const PortLoopInput& in, std::stop_token stop, const PortLoopDeps& deps,
                   const PortLoopOptions& opt) {
  if (!is_serial_port(in.name)) {
    run_tcp_ports({in}, stop, deps, opt);
    return;
  }
  const SerialSettings settings = serial_settings_for(in.name, in.serial_configs);
  engine_line(fmt::format("Started parallel loop for port: {}", in.name));

  std::vector<CompiledBlock> blocks;
  for (const auto& b : in.blocks) blocks.push_back(compile_block(b));
  std::size_t last_batch_size = 0;
  std::vector<std::uint16_t> words;
  while (true) {
    if (stop.stop_requested()) {
      engine_line(fmt::format("Parallel loop stopped for port: {}", in.name));
      return;
    }
    Batch batch;
    batch.reserve(last_batch_size);
    auto opened = deps.connector->open_serial(in.open_name.empty() ? in.name : in.open_name, settings);
    if (!opened) {
      engine_line(fmt::format("✗ Cannot open port {}: {}", in.name, opened.error()));
      // Without an open line no write can be executed, so the queued ones are taken out and
      // answered with the open error instead of staying for a later cycle.
      for (auto& w : deps.writes->take([&](const PendingWrite& w) { return same_port(w.port, in.name); })) {
        if (w.begin()) w.answer(make_error(fmt::format("Cannot open port {}: {}", in.name, opened.error())));
      }
    } else {
      // Closed at the end of the cycle.
      std::unique_ptr<ModbusLink> link = std::move(opened.value());
      execute_writes(in, *link, deps, opt, stop);
      for (const auto& compiled : blocks) {
        // Checked between blocks so that a stop waits for one read at most. What was decoded so
        // far is still sent below.
        if (stop.stop_requested()) break;
        const PollBlock& block = *compiled.block;
        if (block.fc < 1 || block.fc > 4) continue;
        link->set_slave(block.slave_id);
        words.clear();
        // A failed read adds nothing to the batch, and the remaining blocks are still tried.
        if (link->read(block.fc, block.offset, block.count, opt.serial_read_timeout, words).ok())
          decode_into(compiled, words, batch);
      }
    }

    // The size is taken before the move below empties the batch; the largest so far is what the
    // next cycle reserves.
    last_batch_size = std::max(last_batch_size, batch.size());
    if (!batch.empty() && deps.channel != nullptr) deps.channel->send(std::move(batch), in.source);
    core::interruptible_sleep(stop, opt.cycle_pause);
  }
}

}  // namespace tavrix::devices::modbus
