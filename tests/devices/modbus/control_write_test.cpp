// The control path's Modbus branch against a real libmodbus server: each address writes the
// register or coil the polling plan reads, and the store is left to the next poll.
#include <gtest/gtest.h>

#include "core/tag_cache.h"
#include "database/database_fixture.h"
#include "database/swappable_pool.h"
#include "devices/modbus/peers.h"
#include "tags/control/control_target.h"
#include "tags/control/logic_control.h"

namespace tavrix::tags::control {
namespace {

using nlohmann::json;
using tavrix::testing::LibmodbusServer;

// Two servers stand for two configured devices, PLC1 with slave 1 and COM7 with slave 2, so a test
// can see which one a write reached. The options point to writes_ and connector_, which are
// declared earlier and so outlive them.
class ControlModbusTest : public database::testing::DatabaseTest {
 protected:
  ControlModbusTest() : pool_(open_ok()), shared_(pool_), device_(30000), second_(100) {
    options_.modbus = {&writes_, &connector_};
    configure(json::array({{{"ip", "127.0.0.1"}, {"port", device_.port()}, {"slaveId", 1}, {"port_label", "PLC1"}},
                           {{"ip", "127.0.0.1"}, {"port", second_.port()}, {"slaveId", 2}, {"port_label", "COM7"}}}));
  }
  void configure(const json& tcp) {
    // Both keys are removed first, so a test can call this again to replace the configuration set
    // by the constructor.
    exec("DELETE FROM configs WHERE key IN ('ui_commType', 'tcpConfig')");
    exec("INSERT INTO configs (key, value) VALUES ('ui_commType', 'tcp'), ('tcpConfig', ?)", {tcp.dump()});
  }
  void exec(const std::string& sql, const std::vector<database::Value>& params = {}) {
    auto done = pool_.execute(sql, params);
    // A failed assertion leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(done.ok()) << sql << ": " << done.error();
  }
  void add_tag(const std::string& id, const std::string& address, const std::string& type,
               database::Value comm_port = std::string("PLC1")) {
    // Each tag starts with the stored value 7, which no case of the address table writes, so a
    // write that touched the store would show.
    exec("INSERT INTO tags (id, name, type, address, comm_port, value) VALUES (?, ?, ?, ?, ?, '7')",
         {id, id, type, address, comm_port});
  }
  Result<double> write(const std::string& id, double value) {
    // The request says AO for every tag, even those stored as BO or BI. The choice between coil
    // and register therefore comes from the stored tag.
    return logic_control(shared_, cache_, {"AO", id, value, http::ServerType::kLoopback}, options_);
  }

  database::Pool pool_;
  database::SwappableDbPool shared_;
  core::TagCache cache_;
  LibmodbusServer device_;
  LibmodbusServer second_;
  devices::modbus::PendingWriteList writes_;
  devices::modbus::LibmodbusConnector connector_;
  ControlOptions options_;
};

TEST_F(ControlModbusTest, EachAddressWritesTheRegisterOrCoilThatIsPolled) {
  struct Case {
    const char* address;
    const char* type;
    double value;
    bool coil;
    int offset;
  };
  // Addresses count from one and offsets from zero: 40100 becomes 99, and 12 becomes 11. 40000
  // lands on offset 0 like 40001. A bare number is a coil for BO and BI and a holding register for
  // AO. A prefix such as COM3_AO_ is dropped, and "5:virtual" uses the number before the colon.
  const Case cases[] = {
      {"40001", "AO", 1234, false, 0},   {"40000", "AO", 77, false, 0},    {"40100", "AI", 5, false, 99},
      {"12", "AO", 300, false, 11},      {"12", "BO", 1, true, 11},        {"1", "BI", 1, true, 0},
      {"25000", "AO", 9, false, 24999},  {"25000", "BO", 1, true, 24999},  {"COM3_AO_40010", "AO", 8, false, 9},
      {"5:virtual", "AO", 66, false, 4},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string id = "T" + std::to_string(n++);
    add_tag(id, c.address, c.type);
    ASSERT_TRUE(write(id, c.value)) << c.address << " " << c.type;
    if (c.coil) {
      EXPECT_TRUE(device_.coil(c.offset)) << c.address << " " << c.type;
      // Cleared after each case, because some offsets are used again and a leftover value could
      // hide a write that never came.
      device_.set_coil(c.offset, false);
    } else {
      EXPECT_EQ(device_.holding(c.offset), c.value) << c.address << " " << c.type;
      device_.set_holding(c.offset, 0);
    }
    // The poll brings the value back; the write itself stores nothing.
    auto rows = pool_.query("SELECT value FROM tags WHERE id = ?", {id});
    ASSERT_TRUE(rows && !rows->empty());
    EXPECT_EQ(std::get<std::string>(rows->front().front()), "7") << c.address;
    EXPECT_FALSE(cache_.get(id)) << c.address;
  }
  // Every tag named PLC1, so the second device must not have been contacted at all.
  EXPECT_EQ(second_.requests(), 0u);
}

TEST_F(ControlModbusTest, TheDeviceIsTheOnePolledAndInconsistentTargetsAreRefused) {
  // No comm_port: the serial-style port named in the tag id picks the entry, as in the plan.
  add_tag("RTU_COM7_1", "40003", "AO", nullptr);
  ASSERT_TRUE(write("RTU_COM7_1", 42));
  EXPECT_EQ(second_.holding(2), 42);
  // The same offset on the first device stays 0, which shows that the write did not fall back to
  // the first entry.
  EXPECT_EQ(device_.holding(2), 0);

  struct Case {
    const char* address;
    const char* type;
    std::string error;
  };
  // Input registers (30005) and discrete inputs (10005) are read-only in Modbus. The other two
  // addresses match nothing that polling reads, and their error quotes the address as stored.
  const Case cases[] = {
      {"30005", "AI", devices::modbus::kUnsupportedWriteFcText},
      {"10005", "BI", kDiscreteInputText},
      {"1:3:40005", "AO", "Modbus write refused: address '1:3:40005' names no register that polling reads"},
      {"70000", "AO", "Modbus write refused: address '70000' names no register that polling reads"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string id = "R" + std::to_string(n++);
    add_tag(id, c.address, c.type);
    auto status = write(id, 1);
    ASSERT_FALSE(status) << c.address;
    EXPECT_EQ(status.error(), c.error);
  }
  // Counted after the refusals and before the broadcast case, so the later comparison covers that
  // write alone.
  const std::size_t before = device_.requests();

  // A single object is accepted in place of an array. Slave 256 does not fit in one octet and
  // would become 0, the Modbus broadcast address, so the write is refused before anything is sent.
  configure(json{{"ip", "127.0.0.1"}, {"port", device_.port()}, {"slaveId", 256}, {"port_label", "PLC1"}});
  add_tag("B", "40001", "AO");
  auto broadcast = write("B", 1);
  ASSERT_FALSE(broadcast);
  EXPECT_EQ(broadcast.error(), kBroadcastSlaveText);
  EXPECT_EQ(device_.requests(), before);  // nothing reached the device
}

TEST_F(ControlModbusTest, ATagIsWrittenByItsDataTypeAndAValueItCannotHoldIsRefused) {
  auto typed = [&](const std::string& id, const std::string& address, const std::string& data_type) {
    exec("INSERT INTO tags (id, name, type, address, comm_port, data_type, value) VALUES (?, ?, 'AO', ?, 'PLC1', ?, '7')",
         {id, id, address, data_type});
  };
  typed("F", "40011", "Float32");
  typed("N", "40013", "Int16");
  typed("O", "40014", "Int16");
  // Offset 13 belongs to tag O. The 7 placed there must survive the refused write below.
  device_.set_holding(13, 7);
  auto written = write("F", 21.5);
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(*written, 21.5);
  // A Float32 takes two registers with the high word first: 21.5 is 0x41AC0000, so offset 10 holds
  // 0x41AC and offset 11 holds 0.
  EXPECT_EQ(device_.holding(10), 0x41AC);
  EXPECT_EQ(device_.holding(11), 0);
  written = write("N", -12.7);
  ASSERT_TRUE(written) << written.error();
  // The value is rounded, not cut: -12.7 becomes -13, and the caller gets back the number actually
  // written. In 16-bit two's complement, -13 is 65536 - 13 = 0xFFF3.
  EXPECT_EQ(*written, -13);
  EXPECT_EQ(device_.holding(12), 0xFFF3);

  const std::size_t before = device_.requests();
  // 70000 cut to 16 bits would be 4464, a plausible but wrong value. The range check refuses it
  // before any request leaves, as the unchanged count shows.
  written = write("O", 70000);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "Modbus write refused: tag 'O' is Int16 and holds -32768 to 32767, not 70000");
  EXPECT_EQ(device_.holding(13), 7);
  EXPECT_EQ(device_.requests(), before);
}

// Discovery stores a TCP tag's port as "host:port"; a tag stored before that has the host alone.
// Either is the device configured there, not whichever port happens to come first.
TEST_F(ControlModbusTest, ATagNamingItsDeviceByEndpointOrByHostAloneWritesThatDevice) {
  // Nothing listens at the first entry, so a write that went there would fail. The second entry
  // has no port_label, so it can be found only by its ip and port.
  configure(json::array({{{"ip", "127.0.0.3"}, {"port", tavrix::testing::closed_loopback_port()}, {"port_label", "OTHER"}},
                         {{"ip", "127.0.0.1"}, {"port", device_.port()}, {"slaveId", 1}}}));
  add_tag("OLD", "40021", "AO", std::string("127.0.0.1"));
  add_tag("NEW", "40022", "AO", device_.endpoint());
  auto written = write("OLD", 11);
  ASSERT_TRUE(written) << written.error();
  written = write("NEW", 12);
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(device_.holding(20), 11);
  EXPECT_EQ(device_.holding(21), 12);
}

TEST_F(ControlModbusTest, ADeviceThatNeverAnswersEndsTheWriteWithinItsTimeOut) {
  // No answer is coming, so a short limit is enough to reach the failure. The error must be the
  // TCP write failure, not a success assumed because the request was sent.
  options_.modbus.tcp_write_timeout = std::chrono::milliseconds(200);
  device_.set_silent(true);
  add_tag("S", "40001", "AO");
  auto status = write("S", 1);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error(), devices::modbus::kTcpWriteFailedText);
}

}  // namespace
}  // namespace tavrix::tags::control
