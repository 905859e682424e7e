/*
 * Polls the tags' present values from BACnet devices and stores them, cycle after cycle.
 * run_bacnet_cycle() reads settings and tags under one pool guard, sends a request per tag with no
 * guard held, then takes a second guard to store the answers. The project path noted in the first
 * half decides whether the second may write. Whichever way a cycle ends, its outcome carries the
 * wait, and the loop started by BacnetEngine sleeps for that long before the next one.
 */
#include "devices/bacnet/engine.h"

#include <unordered_map>
#include <vector>

#include "core/json/record.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/tag_cache.h"
#include "database/tag_values.h"
#include "devices/bacnet/target.h"
#include "devices/log_target.h"

namespace tavrix::devices::bacnet {
namespace {


// One tag ready to be asked for: its type, instance and target are already resolved, so building
// the requests needs no database.
struct PolledTag {
  std::string id;
  std::uint16_t object_type;
  std::uint32_t instance;
  BacnetTarget target;
};

struct CycleInput {
  std::string project;  // the database file the cycle read from
  std::vector<PolledTag> tags;
};

using database::Statement;

// A failed query and a missing key both give nullopt, so callers treat them alike.
std::optional<std::string> config_text(database::Connection& conn, const char* key) {
  // Walked to its end: a statement left on its row would keep the connection reading.
  std::optional<std::string> text;
  auto walked = conn.for_each_row("SELECT value FROM configs WHERE key = ?", {std::string(key)},
                                  [&](const Statement& s) {
                                    if (!text) text = s.text(0);
                                  });
  if (!walked) return std::nullopt;
  return text;
}

// Reads what one cycle needs under one read guard. nullopt with `kind` set when the cycle stops.
std::optional<CycleInput> read_cycle_input(const BacnetEngineDeps& deps, CycleOutcome::Kind& kind) {
  // Held until this function returns and not during the exchanges, so slow devices do not keep the
  // pool guarded.
  auto guard = deps.pool->read_pool();
  auto conn = guard.pool().acquire();
  if (!conn) {
    core::logger(kDevicesLogTarget)->debug("{} no connection: {}", kEngineLogPrefix, conn.error());
    // A missing connection is reported like a project of another type, which makes the next try
    // come after not_bacnet_recheck instead of the cycle pause.
    kind = CycleOutcome::Kind::kNotBacnet;
    return std::nullopt;
  }
  // Read anew in each cycle, so a changed communication type takes effect without restarting the
  // engine.
  const auto comm_type = config_text(**conn, "commType");
  if (!comm_type || !is_bacnet_comm_type(*comm_type)) {
    kind = CycleOutcome::Kind::kNotBacnet;
    return std::nullopt;
  }
  struct Row {
    std::string id, type, address;
    std::optional<std::string> comm_port;
  };
  std::vector<Row> rows;
  auto walked = (*conn)->for_each_row(
      "SELECT id, type, address, comm_port FROM tags WHERE address IS NOT NULL AND address != ''", {},
      [&](const Statement& s) {
        Row r{s.text(0).value_or(""), s.text(1).value_or(""), s.text(2).value_or(""), s.text(3)};
        // An empty port counts as none, so the tag falls back to the default device address below.
        if (r.comm_port && r.comm_port->empty()) r.comm_port.reset();
        rows.push_back(std::move(r));
      });
  if (!walked) {
    core::logger(kDevicesLogTarget)->debug("{} reading the tags failed: {}", kEngineLogPrefix, walked.error());
    kind = CycleOutcome::Kind::kNoTags;
    return std::nullopt;
  }
  if (rows.empty()) {
    kind = CycleOutcome::Kind::kNoTags;
    return std::nullopt;
  }
  const std::string fallback_address = default_device_address(config_text(**conn, "modbusConfig"));
  std::optional<nlohmann::json> ip_config;
  if (auto text = config_text(**conn, "bacnetIpConfig")) {
    // Text that does not parse leaves ip_config empty, and the targets are then resolved without
    // it.
    if (auto parsed = core::json::decode<nlohmann::json>(*text)) ip_config = std::move(parsed.value());
  }

  CycleInput input;
  // Kept so that the cycle can tell after the exchanges whether the same database is still open.
  input.project = guard.pool().path();
  input.tags.reserve(rows.size());
  for (auto& r : rows) {
    // Refers into r, so only r.id may be moved from before the target is resolved.
    const std::string& device = r.comm_port ? *r.comm_port : fallback_address;
    input.tags.push_back({std::move(r.id), polled_object_type(r.type), polled_instance(r.address),
                          resolve_bacnet_target(ip_config, device, *deps.whois)});
  }
  return input;
}

// The present value of a reply, or nothing: at least 10 octets, a ComplexACK with a number.
std::optional<double> present_value_of(const ExchangeOutcome& outcome) {
  if (!outcome.ok() || outcome.datagram.size() < 10) return std::nullopt;
  const ByteView d(outcome.datagram);
  auto apdu = locate_apdu(d);
  if (!apdu || (d[*apdu] >> 4) != 3) return std::nullopt;
  auto value = extract_property_value(d);
  if (!value) return std::nullopt;
  return decode_application_value(value.value());
}

// Writes the values to the table with the cache as mirror. The result is the number of values
// handed in, not of rows written: it is the same when the connection or the store fails.
std::size_t store_values(const database::Pool& pool, core::TagCache& cache,
                         const std::vector<database::TagNumber>& values) {
  auto conn = pool.acquire();
  if (!conn) {
    // Nothing reaches the table, but the cache still takes what the devices answered.
    core::logger(kDevicesLogTarget)->debug("{} no connection to store the values: {}", kEngineLogPrefix, conn.error());
    cache.insert_many(values);
    return values.size();
  }
  database::StoreRules rules;
  rules.number_text = database::NumberText::kSqliteReal;  // the VARCHAR column keeps 21 as "21.0"
  rules.on_failure = database::BatchFailure::kPassedOver;
  rules.mirror = &cache;
  if (auto stored = database::store_tag_numbers(**conn, values, rules); !stored)
    core::logger(kDevicesLogTarget)->debug("{} storing the values: {}", kEngineLogPrefix, stored.error());
  return values.size();
}

}  // namespace

// A case-sensitive prefix test: "bacnet" and "bacnet-ip" pass, "BACnet" does not.
bool is_bacnet_comm_type(std::string_view comm_type) { return comm_type.starts_with("bacnet"); }

// A tag type that is not recognised is polled as an analog input instead of being skipped.
std::uint16_t polled_object_type(std::string_view t) { return object_type_of_tag(t).value_or(kAnalogInput); }

// Takes what follows the last colon, or the whole text without one: "AI:7", "1234:AI:7" and "7"
// give 7. A tail that is not a number gives instance 1.
std::uint32_t polled_instance(std::string_view address) {
  const auto colon = address.rfind(':');
  const std::string_view tail = colon == std::string_view::npos ? address : address.substr(colon + 1);
  return core::parse_u32(tail).value_or(1);
}

// Falls back to the default when the text is missing, does not parse, is not an object or has no
// string "ip". An empty "ip" string is returned as it stands.
std::string default_device_address(const std::optional<std::string>& modbus_config_text) {
  if (!modbus_config_text) return kDefaultDeviceAddress;
  auto parsed = core::json::decode<nlohmann::json>(*modbus_config_text);
  if (!parsed || !parsed->is_object()) return kDefaultDeviceAddress;
  auto it = parsed->find("ip");
  if (it == parsed->end() || !it->is_string()) return kDefaultDeviceAddress;
  return it->get<std::string>();
}

CycleOutcome run_bacnet_cycle(const BacnetEngineDeps& deps, const BacnetEngineOptions& options) {
  CycleOutcome outcome;
  // Checked before the database or a device is touched, so a standby station sends no reads; an
  // unset callback counts as active.
  if (deps.is_standby && deps.is_standby()) {
    outcome.kind = CycleOutcome::Kind::kStandby;
    outcome.wait = options.standby_recheck;
    return outcome;
  }
  const auto cycle_start = std::chrono::steady_clock::now();
  // Sets outcome.kind itself when it returns nothing, which the wait below depends on.
  auto input = read_cycle_input(deps, outcome.kind);
  if (!input) {
    outcome.wait = outcome.kind == CycleOutcome::Kind::kNotBacnet ? options.not_bacnet_recheck : options.cycle_pause;
    return outcome;
  }

  std::vector<Exchange> requests;
  requests.reserve(input->tags.size());
  for (const auto& tag : input->tags) {
    requests.push_back({tag.target.destination, tag.target.local_address,
                        encode_read_property_request(tag.target.network, tag.target.mac, tag.object_type, tag.instance,
                                                     kPresentValue),
                        kReadInvokeId});
  }
  outcome.reads = requests.size();
  const auto replies = run_exchanges(requests, options.reads);
  // Keyed by tag id, so if an id came up twice the later answer would replace the earlier. Reply i
  // belongs to tag i because the requests were built in tag order.
  std::unordered_map<std::string, double> numbers;
  for (std::size_t i = 0; i < replies.size(); ++i) {
    if (auto value = present_value_of(replies[i])) numbers[input->tags[i].id] = *value;
  }
  // Every addressed tag is polled; those whose device answered were read now.
  {
    const auto now = std::chrono::steady_clock::now();
    // The real distance between two polls is the pause plus the time spent so far: with a pause of
    // 1 s and 300 ms of reading, the period is 1.3 s. Using the pause alone would make tags on
    // slow devices look overdue.
    const auto period = options.cycle_pause + (now - cycle_start);
    // Views into the ids held by input and numbers, neither of which changes while they are in
    // use.
    std::vector<std::string_view> polled, read;
    for (const auto& tag : input->tags) polled.push_back(tag.id);
    for (const auto& [id, value] : numbers) read.push_back(id);
    // Done before the check for no values, so tags are still expected in a cycle in which no
    // device answers.
    deps.tag_cache->freshness().expect(polled, period, now);
    deps.tag_cache->freshness().read(read, period, now);
  }
  outcome.wait = options.cycle_pause;
  if (numbers.empty()) {
    outcome.kind = CycleOutcome::Kind::kNoValues;
    return outcome;
  }

  auto guard = deps.pool->read_pool();
  // The project may have been switched while the devices were answering. Its tags could share ids
  // with the old ones, so the values go neither to the new database nor to the cache.
  if (guard.pool().path() != input->project) {
    outcome.kind = CycleOutcome::Kind::kProjectSwitched;
    return outcome;
  }
  outcome.stored = store_values(guard.pool(), *deps.tag_cache, {numbers.begin(), numbers.end()});
  outcome.kind = CycleOutcome::Kind::kStored;
  return outcome;
}

BacnetEngine::BacnetEngine(BacnetEngineDeps deps, BacnetEngineOptions options)
    : deps_(std::move(deps)), options_(std::move(options)) {}

BacnetEngine::~BacnetEngine() { stop(); }

void BacnetEngine::start() {
  // A second start while the loop exists does nothing.
  if (loop_) return;
  core::console_line(kEngineStartingLine);
  core::EngineLoop::Options loop_options;
  loop_options.name = kEngineLogPrefix;
  loop_options.period = std::chrono::milliseconds(0);  // each cycle says how long to wait
  loop_options.first_delay = options_.first_delay;
  // The loop uses this object's dependencies and options through this, so the destructor ends it
  // through stop() before those members go.
  loop_ = std::make_unique<core::EngineLoop>(loop_options, [this](std::stop_token stop) {
    const CycleOutcome outcome = run_bacnet_cycle(deps_, options_);
    // The sleep belongs to the cycle because the wait differs by outcome; the token lets a stop
    // request cut it short.
    core::interruptible_sleep(stop, outcome.wait);
  });
}

// Clearing the pointer also allows a later start() to make a new loop; without a loop it does
// nothing.
void BacnetEngine::stop() { loop_.reset(); }

}  // namespace tavrix::devices::bacnet
