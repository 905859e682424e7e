// A device defined by tags in a project database, polled through the real loopback routes:
// tags -> GET /api/rtu-blocks -> port loop -> TagCache, "tag-updates" and the tags table.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/pool.h"
#include "database/schema.h"
#include "database/swappable_pool.h"
#include "devices/modbus/engine_fixture.h"
#include "devices/modbus/native_engine.h"
#include "devices/modbus/write_entry.h"
#include "engines/historian/collection_engine.h"
#include "testing/application_api.h"
#include "testing/eventually.h"
#include "testing/http_client.h"
#include "testing/modbus_slave.h"
#include "testing/temp_home.h"

namespace tavrix::devices::modbus {
namespace {

using namespace std::chrono_literals;
using testing::eventually;

std::optional<std::string> stored_value(const database::Pool& pool, const std::string& id) {
  auto rows = pool.query("SELECT value FROM tags WHERE id = ?", {id});
  if (!rows || rows->empty()) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&rows->front()[0])) return *s;
  return std::nullopt;
}

TEST(ModbusEndToEnd, TagsInTheDatabaseArePolledIntoCacheEventAndTable) {
  tavrix::testing::TempHome home;
  tavrix::testing::LibmodbusServer device;
  device.set_holding(0, 215);     // AI 40001, read expression x / 10
  device.set_holding(1, 0x4148);  // AI 40002..40003, Float32 12.5
  device.set_holding(2, 0x0000);
  device.set_coil(4, true);       // BO at 5

  ASSERT_TRUE(database::register_vec0().ok());
  auto pool = database::Pool::create((home.root() / "scada.db").string());
  ASSERT_TRUE(pool.ok()) << pool.error();
  ASSERT_TRUE(database::prepare_schema(*pool).ok());
  auto exec = [&](const std::string& sql, const std::vector<database::Value>& params) {
    auto r = pool->execute(sql, params);
    ASSERT_TRUE(r.ok()) << r.error();
  };
  exec("INSERT INTO configs (key, value) VALUES ('ui_commType', 'tcp')", {});
  exec("INSERT INTO configs (key, value) VALUES ('tcpConfig', ?)",
       {R"([{"ip":"127.0.0.1","port":)" + std::to_string(device.port()) + R"(,"slaveId":1,"port_label":"PLC1"}])"});
  const char* insert =
      "INSERT INTO tags (id, name, type, address, data_type, comm_port, read_expr, value) "
      "VALUES (?, ?, ?, ?, ?, 'PLC1', ?, '0')";
  exec(insert, {std::string("TEMP"), std::string("TEMP"), std::string("AI"), std::string("40001"),
                std::string("Int16"), std::string("x / 10")});
  exec(insert, {std::string("FLOW"), std::string("FLOW"), std::string("AI"), std::string("40002"),
                std::string("Float32"), nullptr});
  exec(insert, {std::string("PUMP"), std::string("PUMP"), std::string("BO"), std::string("5"), nullptr, nullptr});

  database::SwappableDbPool shared(*pool);
  core::TagCache cache;
  tavrix::testing::ApplicationApi api(cache, shared);
  ASSERT_TRUE(api.start().ok());

  RecordingSink events;
  PendingWriteList writes;
  LibmodbusConnector connector;
  NativeModbusEngine engine(EngineDeps{&cache, &events, &writes, &connector},
                            fast_engine_options(api.base_url()));
  engine.start();

  ASSERT_TRUE(eventually([&] {
    return cache.get("TEMP") == 21.5 && cache.get("FLOW") == 12.5 && cache.get("PUMP") == 1.0;
  }));
  EXPECT_TRUE(events.saw(kTagUpdatesEvent, R"({"key":"TEMP","type":"AI","value":"21.50"})"));
  ASSERT_TRUE(eventually([&] {
    return stored_value(*pool, "TEMP") == "21.50" && stored_value(*pool, "FLOW") == "12.50" &&
           stored_value(*pool, "PUMP") == "1";
  }));

  // A write reaches the device; the next polls bring it to the cache and the table.
  ASSERT_TRUE(native_modbus_write(device.endpoint(), 1, 6, 0, WriteValue{321}, engine.write_options()).ok());
  EXPECT_EQ(device.holding(0), 321);
  EXPECT_TRUE(eventually([&] { return stored_value(*pool, "TEMP") == "32.10"; }));
  EXPECT_EQ(cache.get("TEMP"), 32.1);
  engine.stop();
  EXPECT_TRUE(engine.wait_idle(tavrix::testing::scaled(5s)));
}

// One device whose holding register 0 is the tag TEMP (AI 40001, Int16), polled through the
// real loopback routes into a project database file of its own.
class PolledRegister : public ::testing::Test {
 protected:
  // `configs`: stored beside the device's, before the engine starts.
  void start(std::uint16_t initial, const std::vector<std::pair<std::string, std::string>>& configs = {}) {
    device_.set_holding(0, initial);
    ASSERT_TRUE(database::register_vec0().ok());
    auto pool = database::Pool::create(file());
    ASSERT_TRUE(pool.ok()) << pool.error();
    pool_ = *pool;
    ASSERT_TRUE(database::prepare_schema(pool_).ok());
    std::vector<std::pair<std::string, std::string>> all{
        {"ui_commType", "tcp"},
        {"tcpConfig", R"([{"ip":"127.0.0.1","port":)" + std::to_string(device_.port()) + R"(,"slaveId":1}])"}};
    all.insert(all.end(), configs.begin(), configs.end());
    for (const auto& [key, value] : all)
      ASSERT_TRUE(pool_.execute("INSERT INTO configs (key, value) VALUES (?, ?)", {key, value}).ok()) << key;
    ASSERT_TRUE(pool_.execute("INSERT INTO tags (id, name, type, address, data_type, value) "
                              "VALUES ('TEMP', 'TEMP', 'AI', '40001', 'Int16', '0')")
                    .ok());
    shared_.swap(pool_);
    api_ = std::make_unique<tavrix::testing::ApplicationApi>(cache_, shared_);
    ASSERT_TRUE(api_->start().ok());
    engine_ = std::make_unique<NativeModbusEngine>(EngineDeps{&cache_, &events_, &writes_, &connector_},
                                                   fast_engine_options(api_->base_url()));
    engine_->start();
  }
  void TearDown() override {
    if (!engine_) return;
    engine_->stop();
    EXPECT_TRUE(engine_->wait_idle(10s));
  }
  std::string file() const { return (home_.root() / "scada.db").string(); }

  tavrix::testing::TempHome home_;
  tavrix::testing::LibmodbusServer device_;
  database::Pool pool_;
  database::SwappableDbPool shared_;
  core::TagCache cache_;
  RecordingSink events_;
  PendingWriteList writes_;
  LibmodbusConnector connector_;
  std::unique_ptr<tavrix::testing::ApplicationApi> api_;
  std::unique_ptr<NativeModbusEngine> engine_;
};

// Another program holds the database's write lock longer than the busy time-out: the flush that
// cannot store keeps its values, and the newest of them reaches the table once the lock is free,
// although the device says nothing more after it.
TEST_F(PolledRegister, ValuesOfAFlushTheStoreCouldNotWriteReachTheTableLater) {
  start(100);
  ASSERT_TRUE(eventually([&] { return stored_value(pool_, "TEMP") == "100"; }));

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  device_.set_holding(0, 200);
  ASSERT_TRUE(eventually([&] { return cache_.get("TEMP") == 200.0; }));
  device_.set_silent(true);  // no later poll brings 200 again
  // Each flush waits out the busy time-out and is refused. One that began after 200 came holds
  // it (or the one before held it and gave it on); a second one after that can only come from
  // values kept, since the device says nothing more.
  const auto began = engine_->flush_counts().flushes;
  ASSERT_TRUE(eventually([&] { return engine_->flush_counts().flushes >= began + 2; }, 60s))
      << "refused: " << engine_->flush_counts().refused;
  EXPECT_GE(engine_->flush_counts().refused, 1u);
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close_v2(other);

  EXPECT_TRUE(eventually([&] { return stored_value(pool_, "TEMP") == "200"; }, 30s));
}

// Polling stops (the window went to edit mode): the listed value is marked as not refreshed once
// its poll period is long past, and the historian's next sample of it is stored with a bad
// quality instead of as a good one.
TEST_F(PolledRegister, AValueNoLongerPolledIsListedAsStaleAndStoredWithABadQuality) {
  const auto logs = home_.root() / "logs";
  start(215, {{"historyModels",
               R"([{"name":"Live","tags":["AI:TEMP"],"interval":"0","savePath":")" + logs.string() + R"("}])"}});
  engines::historian::CollectionEngineOptions history;
  history.base_url = api_->base_url();
  history.period = 100ms;
  history.default_dir = logs;
  auto historian = engines::historian::start_collection_engine(shared_, cache_, {}, history);

  auto listed = [&]() -> nlohmann::json {
    auto reply = tavrix::testing::http_get(api_->port(), "/api/tags?all=true");
    auto parsed = nlohmann::json::parse(reply.body, nullptr, false);
    return parsed.contains("AI") && parsed["AI"].contains("TEMP") ? parsed["AI"]["TEMP"] : nlohmann::json();
  };
  auto latest_quality = [&]() -> std::optional<std::int64_t> {
    auto table = pool_.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'tag_history_%' "
                             "ORDER BY name DESC LIMIT 1");
    if (!table || table->empty()) return std::nullopt;
    const std::string name = std::get<std::string>(table->front()[0]);
    auto rows = pool_.query("SELECT quality FROM \"" + name + "\" WHERE tag_id = 'TEMP' ORDER BY time DESC LIMIT 1");
    if (!rows || rows->empty()) return std::nullopt;
    return std::get<std::int64_t>(rows->front()[0]);
  };

  ASSERT_TRUE(eventually([&] {
    const auto tag = listed();
    return tag.value("value", "") == "215" && tag.value("quality", "") == "good";
  })) << listed().dump();
  ASSERT_TRUE(eventually([&] { return latest_quality() == 192; })) << "a polled value is stored as good";

  engine_->stop();
  ASSERT_TRUE(engine_->wait_idle(5s));
  ASSERT_TRUE(eventually([&] { return listed().value("quality", "") == "bad"; }, 30s)) << listed().dump();
  EXPECT_EQ(listed().value("value", ""), "215") << "the last value stays readable";
  EXPECT_TRUE(eventually([&] { return latest_quality() == engines::historian::kLastKnownValueQuality; }, 10s))
      << "the next sample is not stored as good";
  auto current = pool_.query("SELECT quality FROM tag_current WHERE tag_id = 'TEMP'");
  ASSERT_TRUE(current.ok() && !current->empty());
  EXPECT_EQ(current->front()[0], database::Value(std::int64_t{engines::historian::kLastKnownValueQuality}));
}

}  // namespace
}  // namespace tavrix::devices::modbus
