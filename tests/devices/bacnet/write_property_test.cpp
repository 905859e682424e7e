/*
 * Sends WriteProperty requests to a simulated device and checks three views of each exchange: the
 * returned status, the line the device printed and the trace file. The request names the target,
 * object type, instance, value and priority, while the options carry the time-out, the trace path
 * and the Who-Is state. The fixture holds one device, pool and set of options for each test, and a
 * test may change the options between writes.
 */
#include "devices/bacnet/write_property.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "database/database_fixture.h"
#include "devices/bacnet/bacnet_peer.h"
#include "devices/bacnet/udp_exchange.h"
#include "testing/file_text.h"
#include "testing/time_scale.h"

namespace tavrix::devices::bacnet {
namespace {

using namespace std::chrono_literals;
using testing::BacnetDevicePeer;
using testing::UdpResponder;

// The objects are scripted by instance: 5 and 12 accept a write, 6 answers with an error, 7 stays
// silent and 8 sends a stale answer first. The options keep a pointer to whois_, which is declared
// before them and so outlives them.
class BacnetWriteTest : public database::testing::DatabaseTest {
 protected:
  BacnetWriteTest()
      : device_({{"deviceId", 3},
                 {"objects",
                  {{{"type", 2}, {"instance", 5}, {"value", 0}},
                   {{"type", 4}, {"instance", 12}, {"value", 0}, {"kind", "enum"}},
                   {{"type", 1}, {"instance", 6}, {"write", "error"}},
                   {{"type", 1}, {"instance", 7}, {"write", "silent"}},
                   {{"type", 1}, {"instance", 8}, {"write", "late"}}}}}),
        pool_(open_ok()),
        trace_(home_.root() / "write-trace.txt") {
    // The silent object costs this whole wait, so it is short, but it is scaled so that a busy
    // machine can still answer in time.
    options_.reply_timeout = tavrix::testing::scaled(300ms);
    options_.trace_file = trace_;
    options_.whois = &whois_;
  }

  std::string trace() const { return tavrix::testing::file_text(trace_); }

  BacnetDevicePeer device_;
  database::Pool pool_;
  std::filesystem::path trace_;
  WhoIsState whois_;
  BacnetWriteOptions options_;
};

TEST_F(BacnetWriteTest, TheDeviceAnswerDecidesTheOutcome) {
  struct Case {
    const char* type;
    std::uint32_t instance;
    double value;
    const char* priority;
    const char* error;    // empty: success
    const char* written;  // the line the device printed, empty when none is expected
  };
  // The printed line gives object type, instance, value and priority. A missing priority and the
  // out-of-range "17" both become 16, the lowest BACnet priority. The binary output receives 1 for
  // 0.5.
  const Case cases[] = {
      {"AV", 5, 21.5, "8", "", "2 5 21.5 8"},
      {"BO", 12, 0.5, nullptr, "", "4 12 1 16"},
      {"AO", 6, 1, "17", kDeviceRejectedWriteText, "1 6 1 16"},
      {"AO", 7, 2, "1", kTimeoutText, "1 7 2 1"},
      {"MV", 8, 3, "3", "", "1 8 3 3"},  // an older answer first, with another invoke id
  };
  for (const auto& c : cases) {
    BacnetWriteRequest request{device_.endpoint(), c.type,
                               c.priority ? std::optional<std::string>(c.priority) : std::nullopt, c.instance, c.value};
    const Status status = bacnet_write_property(pool_, request, options_);
    EXPECT_EQ(status.ok() ? "" : status.error(), std::string(c.error)) << c.type << c.instance;
    // The device prints the write even when it rejects it or does not answer, so a line is
    // expected in the failing cases too.
    EXPECT_FALSE(device_.wait_write(c.written).empty()) << c.written;
  }
}

TEST_F(BacnetWriteTest, TheTraceFileHoldsTheLastExchange) {
  ASSERT_TRUE(bacnet_write_property(pool_, {device_.endpoint(), "AV", "8", 5, 21.5}, options_));
  const std::string ok = trace();
  EXPECT_EQ(ok.substr(0, ok.find('\n')),
            "[BACnet Write Debug] Target: " + device_.endpoint() +
                ", local_ip: none, network: 0, mac: , obj_type: 2, instance: 5, value: 21.5, priority: 8");
  // The length field 00 1A is 26, the number of octets listed. Object type 2 and instance 5 are
  // packed as 00 80 00 05, and 41 AC 00 00 is 21.5 as a 32-bit float.
  EXPECT_NE(ok.find("\nSent Packet: [81, 0A, 00, 1A, 01, 04, 00, 05, 02, 0F, 0C, 00, 80, 00, 05, 19, 55, 3E, 44, 41, "
                    "AC, 00, 00, 3F, 49, 08]\nReceived 9 bytes from " + device_.endpoint() + ": [81, 0A, 00, 09, 01, 00, 20, 02, 0F]\n"
                    "Status: Matched 0x20 (Success)\n"),
            std::string::npos)
      << ok;

  EXPECT_FALSE(bacnet_write_property(pool_, {device_.endpoint(), "AO", "1", 7, 2}, options_));
  EXPECT_NE(trace().find("\nRecv Timeout\n"), std::string::npos) << trace();
  EXPECT_EQ(trace().find("Received"), std::string::npos);  // replaced, not appended

  // With no socket on the port, the system reports the refusal when the answer is read. The write
  // then ends as offline and not as a time-out.
  const std::string closed = "127.0.0.1:" + std::to_string(testing::closed_udp_port());
  const Status refused = bacnet_write_property(pool_, {closed, "AO", "1", 7, 2}, options_);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), kDeviceOfflineText);
  EXPECT_NE(trace().find("\nRecv Error: Connection refused (os error 111)\n"), std::string::npos) << trace();

  // No trace file named: nothing is written.
  std::filesystem::remove(trace_);
  options_.trace_file.reset();
  // The write must still succeed when there is no trace to keep.
  ASSERT_TRUE(bacnet_write_property(pool_, {device_.endpoint(), "AV", "8", 5, 1}, options_));
  EXPECT_FALSE(std::filesystem::exists(trace_));
}

TEST_F(BacnetWriteTest, AnAbsentOrLoopbackCommPortUsesTheConfiguredDevice) {
  // The configured ip holds the endpoint with its port, which is how the write finds the peer's
  // own port.
  ASSERT_TRUE(pool_.execute("INSERT INTO configs (key, value) VALUES ('modbusConfig', ?)",
                            {R"({"ip":")" + device_.endpoint() + R"("})"}));
  for (const std::optional<std::string>& comm_port : {std::optional<std::string>(), std::optional<std::string>("127.0.0.1"),
                                                     std::optional<std::string>("")}) {
    EXPECT_TRUE(bacnet_write_property(pool_, {comm_port, "AV", "8", 5, 4.25}, options_)) << comm_port.value_or("NULL");
  }
  EXPECT_FALSE(device_.wait_write("2 5 4.25 8").empty());

  // A status octet nowhere in the answer.
  UdpResponder mute([](const std::vector<std::uint8_t>& request) {
    // Octet 8 of the request is its invoke id. Echoing it makes this an answer to the request, so
    // only the missing status can cause the failure.
    return std::vector<UdpResponder::Answer>{{{0x81, 0x0A, 0x00, 0x09, 0x01, 0x00, 0x70, request[8], 0x04}, false}};
  });
  // This target has a port, so it is not taken for the bare loopback address that is replaced by
  // the configured device.
  const Status none = bacnet_write_property(pool_, {mute.endpoint(), "AO", "1", 1, 1}, options_);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), kNoResponseStatusText);
}

}  // namespace
}  // namespace tavrix::devices::bacnet
