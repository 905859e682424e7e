/*
 * Reads one range of coils or registers over a serial line that the polling engine may be holding.
 * The JSON parameters become a SerialRead; the engine is stopped if it runs, the line opened with
 * retries, read once and closed, and the engine started again. The values or the error text then
 * become the JSON answer.
 */
#include "devices/modbus/serial_discovery.h"

#include <thread>

#include <fmt/format.h>

#include "core/logging.h"
#include "core/number_text.h"
#include "core/text.h"
#include "devices/modbus/native_engine.h"
#include "devices/modbus/probe_client.h"

namespace tavrix::devices::modbus {
namespace {

using nlohmann::json;

// Stops the engine for the duration of one serial exchange and starts it again when it goes,
// on every path.
class EnginePause {
 public:
  // An engine that is not running is left alone, and the destructor then does not start it either.
  EnginePause(NativeModbusEngine& engine, const std::string& port, std::chrono::milliseconds wait)
      : engine_(engine) {
    if (!engine.running()) return;
    engine.stop();
    paused_ = true;
    core::console_line(fmt::format(kPausingLine, port));
    // The loops let go of the line at the end of their cycle; waiting for that is enough.
    engine.wait_idle(wait);
  }
  ~EnginePause() {
    if (!paused_) return;
    engine_.start();  // does nothing when another caller has started it meanwhile
    core::console_line(failed_ ? kRestartedAfterFailureLine : kRestartedLine);
  }
  // Only selects the console line written at the restart; the engine is started again in both
  // cases.
  void open_failed() { failed_ = true; }

 private:
  NativeModbusEngine& engine_;
  bool paused_ = false;
  bool failed_ = false;
};

}  // namespace

// Text and numbers differ past the width: at 8 bits the text "300" gives the fallback, while the
// number 300 goes to integer_key and wraps to 44.
std::uint64_t integer_or_text_key(const json& body, const char* key, std::uint64_t fallback, int width_bits) {
  if (body.is_object()) {
    if (auto it = body.find(key); it != body.end() && it->is_string()) {
      // Past its width the text is refused, not wrapped.
      const std::uint64_t max = width_bits >= 64 ? UINT64_MAX : (std::uint64_t{1} << width_bits) - 1;
      const auto v = core::parse_u64(it->get_ref<const std::string&>());
      return v && *v <= max ? *v : fallback;
    }
  }
  return integer_key(body, key, fallback, width_bits);
}

// Values outside the handled choices do not fail but become 8 data bits, 1 stop bit or no parity:
// dataBits 9 gives 8, and parity "mark" gives 'N'.
SerialSettings serial_settings_of(const json& config) {
  SerialSettings s;
  s.baud_rate = static_cast<std::uint32_t>(integer_or_text_key(config, "baudRate", 9600, 32));
  const auto data_bits = integer_or_text_key(config, "dataBits", 8, 8);
  s.data_bits = data_bits >= 5 && data_bits <= 7 ? static_cast<int>(data_bits) : 8;
  s.stop_bits = integer_or_text_key(config, "stopBits", 1, 8) == 2 ? 2 : 1;
  const std::string parity = core::ascii_lower(text_key(config, "parity", "none"));
  s.parity = parity == "odd" ? 'O' : parity == "even" ? 'E' : 'N';
  return s;
}

Result<std::vector<int>> read_serial_pausing_engine(const SerialRead& read, NativeModbusEngine& engine,
                                                    const SerialDiscoveryOptions& options) {
  // Has to be declared before `link`: locals are destroyed in reverse order, so an early return
  // also closes the line before the engine starts again.
  EnginePause pause(engine, read.port, options.pause_wait);
  Connector* connector = engine.write_options().connector;
  std::unique_ptr<ModbusLink> link;
  std::string last_error;
  // The line may still be in use when the wait above ends, so a failed open is tried again after a
  // pause. The last error is kept for the message.
  for (int attempt = 0; attempt < options.open_attempts; ++attempt) {
    auto opened = connector->open_serial(read.port, read.settings);
    if (opened) {
      link = std::move(*opened);
      break;
    }
    last_error = opened.error();
    std::this_thread::sleep_for(options.retry_wait);
  }
  if (!link) {
    pause.open_failed();
    return make_error(fmt::format(kLineBusyText, read.port, last_error));
  }
  link->set_slave(read.slave);
  if (read.fc < 1 || read.fc > 4) return make_error(fmt::format(kReadFailedText, fmt::format(kUnsupportedFcText, read.fc)));
  std::vector<std::uint16_t> words;
  const IoResult r = link->read(read.fc, read.offset, read.length, options.read_timeout, words);
  link.reset();  // closes the line before the engine comes back
  if (r.kind == IoResult::Kind::kTimeout) return make_error(fmt::format(kReadFailedText, kReadTimeoutText));
  if (!r.ok()) return make_error(fmt::format(kReadFailedText, r.description));
  std::vector<int> values;
  values.reserve(words.size());
  // Functions 1 and 2 give 0 or 1. Registers are read as signed, so 0xFFFF becomes -1.
  for (std::uint16_t w : words) values.push_back(read.fc <= 2 ? (w != 0 ? 1 : 0) : static_cast<std::int16_t>(w));
  return values;
}

// Addresses count from zero within the reply while names add the offset: with offset 10, the
// second value has address 1 and the name Point_11. A failure gives a message and no data.
json discover_serial_tags(const json& params, NativeModbusEngine& engine, const SerialDiscoveryOptions& options) {
  SerialRead read;
  read.port = text_key(params, "port", "COM1");
  read.settings = serial_settings_of(params);
  read.slave = static_cast<std::uint8_t>(integer_or_text_key(params, "slaveId", 1, 8));
  read.fc = static_cast<std::uint8_t>(integer_or_text_key(params, "fc", 3, 8));
  read.offset = static_cast<std::uint16_t>(integer_or_text_key(params, "offset", 0, 16));
  read.length = static_cast<std::uint16_t>(integer_or_text_key(params, "length", 20, 16));
  auto values = read_serial_pausing_engine(read, engine, options);
  if (!values) return json{{"success", false}, {"message", values.error()}};
  json points = json::array();
  for (std::size_t i = 0; i < values->size(); ++i)
    points.push_back({{"address", i}, {"name", fmt::format("Point_{}", read.offset + i)}, {"value", (*values)[i]},
                      {"status", "OK"}});
  return json{{"success", true}, {"data", std::move(points)}};
}

}  // namespace tavrix::devices::modbus
