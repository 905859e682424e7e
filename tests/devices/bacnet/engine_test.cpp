/*
 * Polls tags from simulated BACnet devices and checks what reaches the tag rows and the cache. The
 * rules that pick object type, instance and device address are tested on their own; the other
 * tests share a fixture that joins a peer device, a swappable pool, a cache and short waits
 * through deps_ and options_. A test stores commType and tags first, then runs one cycle directly
 * or lets the engine repeat cycles on its own. To switch projects, a test sets the database path
 * before it opens and swaps in the new pool, then fills that project's tables.
 */
#include "devices/bacnet/engine.h"

#include <gtest/gtest.h>

#include "core/db_path.h"
#include "core/logging.h"
#include "database/database_fixture.h"
#include "devices/bacnet/bacnet_peer.h"
#include "testing/eventually.h"
#include "testing/time_scale.h"

namespace tavrix::devices::bacnet {
namespace {

using namespace std::chrono_literals;
using testing::BacnetDevicePeer;
using Kind = CycleOutcome::Kind;

TEST(BacnetEngineRules, CommTypeTagTypeAndAddressChooseWhatIsRead) {
  struct Comm {
    const char* text;
    bool polls;
  };
  // The match is exact: other letter case or a leading space means no polling. Only the first
  // element names its type, which lets the list's element type be deduced for the bare braces
  // after it.
  for (const Comm c : {Comm{"bacnet_ip", true}, {"bacnet_mstp", true}, {"BACnet_ip", false}, {" bacnet_ip", false},
                       {"restapi", false}, {"", false}})
    EXPECT_EQ(is_bacnet_comm_type(c.text), c.polls) << c.text;

  struct Type {
    const char* type;
    std::uint16_t object;
  };
  // Several tag types share an object type, such as AV and AD on 2. A type without a rule of its
  // own falls back to 0, as MV shows; written_object_type falls back to 1 for the same text.
  for (const Type t : {Type{"AI", 0}, {"AO", 1}, {"AV", 2}, {"AD", 2}, {"BI", 3}, {"DI", 3}, {"BO", 4}, {"DO", 4},
                       {"BV", 5}, {"BD", 5}, {"MV", 0}, {"ai", 0}})
    EXPECT_EQ(polled_object_type(t.type), t.object) << t.type;

  struct Address {
    const char* address;
    std::uint32_t instance;
  };
  // The number is what follows the last colon, or the whole text if there is none, so x:y:12 gives
  // 12. Text that is no number, is empty or overflows gives 1: 4294967296 is 2^32, one more than
  // 32 bits hold.
  for (const Address a : {Address{"AI:7", 7}, {"7", 7}, {"AI:+5", 5}, {"AI_7", 1}, {"AI:", 1}, {"AI:4294967296", 1},
                          {"x:y:12", 12}})
    EXPECT_EQ(polled_instance(a.address), a.instance) << a.address;

  EXPECT_EQ(default_device_address(std::nullopt), "127.0.0.1");
  EXPECT_EQ(default_device_address(R"({"ip":"127.0.0.9"})"), "127.0.0.9");
  EXPECT_EQ(default_device_address(R"({"ip":9})"), "127.0.0.1");
  EXPECT_EQ(default_device_address("not json"), "127.0.0.1");
}

class BacnetEngineTest : public database::testing::DatabaseTest {
 protected:
  BacnetEngineTest()
      : device_({{"deviceId", 2051},
                 {"objects",
                  {{{"type", 0}, {"instance", 1}, {"value", 21.5}},
                   {{"type", 1}, {"instance", 2}, {"value", 123.456}},
                   {{"type", 5}, {"instance", 3}, {"value", 1}, {"kind", "enum"}},
                   {{"type", 0}, {"instance", 4}, {"reply", "error"}},
                   {{"type", 0}, {"instance", 7}, {"reply", "silent"}}}}}) {
    pool_.swap(open_ok());
    // deps_ holds plain pointers, so pool_ and cache_ are declared before it and outlive it. The
    // pool can be swapped later without touching deps_.
    deps_.pool = &pool_;
    deps_.tag_cache = &cache_;
    options_.first_delay = 0ms;
    options_.cycle_pause = 20ms;
    options_.not_bacnet_recheck = 30ms;
    options_.standby_recheck = 30ms;
    // A silent object costs this whole time-out, so it is short, yet scaled so that a slow machine
    // still gets the real answers in time.
    options_.reads.reply_timeout = tavrix::testing::scaled(300ms);
  }

  // A failed ASSERT_TRUE returns from this helper only: the test is marked as failed, but its next
  // statement still runs.
  void exec(const std::string& sql, const std::vector<database::Value>& params = {}) {
    auto done = pool_.read_pool().pool().execute(sql, params);
    ASSERT_TRUE(done) << sql << ": " << done.error();
  }
  // Replacing lets one test change the same key several times, as the idle test does with
  // commType.
  void set_config(const std::string& key, const std::string& value) {
    exec("INSERT OR REPLACE INTO configs (key, value) VALUES (?, ?)", {key, value});
  }
  // A comm_port of nullopt is stored as SQL NULL and "" as empty text; the cycle must use the
  // default device address for both.
  void add_tag(const std::string& id, const std::string& type, const std::string& address,
               std::optional<std::string> comm_port, const std::string& value = "0") {
    exec("INSERT INTO tags (id, name, type, address, comm_port, value) VALUES (?, ?, ?, ?, ?, ?)",
         {id, id, type, address, comm_port ? database::Value(*comm_port) : database::Value(nullptr), value});
  }
  // Reads through the pool that is current at the call, so after a swap it shows the new project's
  // row.
  std::optional<std::string> stored(const std::string& id) {
    return text_of(pool_.read_pool().pool(), "SELECT value FROM tags WHERE id = ?", {id});
  }

  BacnetDevicePeer device_;
  database::SwappableDbPool pool_;
  core::TagCache cache_;
  BacnetEngineDeps deps_;
  BacnetEngineOptions options_;
};

TEST_F(BacnetEngineTest, ACycleStoresWhatAnsweredAndKeepsTheRest) {
  set_config("commType", "bacnet_ip");
  set_config("modbusConfig", R"({"ip":")" + device_.endpoint() + R"("})");
  add_tag("t_ai", "AI", "AI:1", device_.endpoint());
  add_tag("t_ao", "AO", "AO:2", std::nullopt);  // the default device address from modbusConfig
  add_tag("t_bv", "BV", "BV:3", "");
  add_tag("t_err", "AI", "AI:4", device_.endpoint(), "7");
  add_tag("t_mute", "AI", "AI:7", device_.endpoint(), "8");
  add_tag("t_none", "AI", "", device_.endpoint(), "9");  // no address: not read

  const CycleOutcome outcome = run_bacnet_cycle(deps_, options_);
  EXPECT_EQ(outcome.kind, Kind::kStored);
  // Six tags less the one without an address. The error and the silence count as reads but not as
  // stored values, which leaves three.
  EXPECT_EQ(outcome.reads, 5u);
  EXPECT_EQ(outcome.stored, 3u);
  EXPECT_EQ(outcome.wait, options_.cycle_pause);
  EXPECT_EQ(stored("t_ai"), "21.5");
  // 123.456 has no exact single-precision form; the nearest float, written with 15 significant
  // digits, gives this text.
  EXPECT_EQ(stored("t_ao"), "123.456001281738");  // the device's single-precision value
  EXPECT_EQ(stored("t_bv"), "1.0");
  EXPECT_EQ(stored("t_err"), "7");
  EXPECT_EQ(stored("t_mute"), "8");
  EXPECT_EQ(cache_.get("t_ai"), 21.5);
  EXPECT_EQ(cache_.get("t_bv"), 1.0);
  EXPECT_FALSE(cache_.get("t_err"));
  EXPECT_FALSE(cache_.get("t_none"));
}

TEST_F(BacnetEngineTest, IdleWhileStandbyNotBacnetOrNothingAnswers) {
  add_tag("t_ai", "AI", "AI:1", device_.endpoint(), "5");
  for (const char* comm : {"", "BACnet_ip", " bacnet_ip", "restapi"}) {
    // The empty entry stands for a database without a commType row, so nothing is written for it.
    if (*comm != '\0') set_config("commType", comm);
    const CycleOutcome outcome = run_bacnet_cycle(deps_, options_);
    EXPECT_EQ(outcome.kind, Kind::kNotBacnet) << comm;
    EXPECT_EQ(outcome.wait, options_.not_bacnet_recheck) << comm;
    EXPECT_EQ(outcome.reads, 0u);
  }
  // A commType that polls, so that standby alone explains why the cycle reads nothing.
  set_config("commType", "bacnet_mstp");
  deps_.is_standby = [] { return true; };
  CycleOutcome outcome = run_bacnet_cycle(deps_, options_);
  EXPECT_EQ(outcome.kind, Kind::kStandby);
  EXPECT_EQ(outcome.wait, options_.standby_recheck);
  EXPECT_EQ(outcome.reads, 0u);

  deps_.is_standby = [] { return false; };
  exec("UPDATE tags SET address = 'AI:7'");  // silent object
  outcome = run_bacnet_cycle(deps_, options_);
  EXPECT_EQ(outcome.kind, Kind::kNoValues);
  EXPECT_EQ(cache_.size(), 0u);
  EXPECT_EQ(stored("t_ai"), "5");

  exec("DELETE FROM tags");
  EXPECT_EQ(run_bacnet_cycle(deps_, options_).kind, Kind::kNoTags);
}

// The project switches while the device is read: its answer belongs to the project the cycle
// read its tags from, so it reaches neither database nor the cache.
TEST_F(BacnetEngineTest, AnAnswerToAProjectSwitchedAwayIsDropped) {
  set_config("commType", "bacnet_ip");
  const std::string other = (home_.root() / "data" / "other" / "scada.db").string();
  // ComplexACK of present-value of AI:1: REAL 21.5.
  const Bytes answer = {0x81, 0x0A, 0x00, 0x17, 0x01, 0x00, 0x30, kReadInvokeId, 0x0C, 0x0C, 0x00, 0x00,
                        0x00, 0x01, 0x19, 0x55, 0x3E, 0x44, 0x41, 0xAC, 0x00, 0x00, 0x3F};
  // The responder runs while the cycle waits for its reply, which places the switch between
  // reading the tags and storing the answer.
  testing::UdpResponder device([&](const std::vector<std::uint8_t>&) {
    core::db_path_set(other);
    pool_.swap(open_ok());
    set_config("commType", "bacnet_ip");
    // With the same id in both projects, a value stored in the wrong one would show up in this
    // row.
    add_tag("t", "AI", "AI:1", std::nullopt);  // the same tag in the next project
    return std::vector<testing::UdpResponder::Answer>{{answer, false}};
  });
  add_tag("t", "AI", "AI:1", device.endpoint());
  options_.reads.reply_timeout = tavrix::testing::scaled(10s);  // the switch is made before the answer

  const CycleOutcome outcome = run_bacnet_cycle(deps_, options_);
  EXPECT_EQ(device.requests(), 1u);
  EXPECT_EQ(outcome.kind, Kind::kProjectSwitched);
  EXPECT_EQ(outcome.stored, 0u);
  EXPECT_EQ(stored("t"), "0");
  EXPECT_FALSE(cache_.get("t"));
  // pool_ now belongs to the other project, so the first database is opened again by its path to
  // show that its row is unchanged too.
  auto first = database::Pool::create(path_);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(text_of(*first, "SELECT value FROM tags WHERE id = 't'"), "0");
}

TEST_F(BacnetEngineTest, TheEngineFollowsTheCurrentProject) {
  set_config("commType", "bacnet_ip");
  add_tag("first", "AI", "AI:1", device_.endpoint());

  // Capturing begins before start(), or the starting line would be missed.
  core::LogCapture log;
  BacnetEngine engine(deps_, options_);
  engine.start();
  EXPECT_TRUE(log.contains(kEngineStartingLine));
  ASSERT_TRUE(tavrix::testing::eventually([&] { return cache_.get("first").has_value(); }));

  // Another project: its own tags are read from the next cycle on.
  const std::string other = (home_.root() / "data" / "other" / "scada.db").string();
  core::db_path_set(other);
  pool_.swap(open_ok());
  set_config("commType", "bacnet_ip");
  add_tag("second", "AO", "AO:2", device_.endpoint());
  // The cache takes a cycle's values before their commit, so the row itself is waited for.
  ASSERT_TRUE(tavrix::testing::eventually([&] { return stored("second") != "0"; }));
  EXPECT_EQ(stored("second"), "123.456001281738");
  // The cache holds the float widened to double, with no rounding through text, so it is compared
  // with 123.456f and not with the row's 15 digits.
  EXPECT_EQ(cache_.get("second"), static_cast<double>(123.456f));
  engine.stop();
}

}  // namespace
}  // namespace tavrix::devices::bacnet
