// The control path's BACnet branch over a raw UDP responder: only the addressed device's answer
// counts, and a write the device acknowledged is stored.
#include <gtest/gtest.h>

#include "core/tag_cache.h"
#include "database/database_fixture.h"
#include "database/swappable_pool.h"
#include "devices/bacnet/bacnet_peer.h"
#include "devices/bacnet/write_property.h"
#include "tags/control/logic_control.h"
#include "testing/time_scale.h"

namespace tavrix::devices::bacnet {
namespace {

using namespace std::chrono_literals;
using testing::UdpResponder;

// Nine octets, as the length field 0x0009 says: four of BVLC, two of NPDU, then the SimpleACK type
// 0x20, the invoke id and service 0x0F, WriteProperty.
std::vector<std::uint8_t> simple_ack(std::uint8_t invoke) { return {0x81, 0x0A, 0x00, 0x09, 0x01, 0x00, 0x20, invoke, 0x0F}; }

class BacnetControlTest : public database::testing::DatabaseTest {
 protected:
  // shared_ is built from pool_, and options_ keeps a pointer to whois_, so the declaration order
  // below matters: members are initialised in that order and destroyed in reverse.
  BacnetControlTest() : pool_(open_ok()), shared_(pool_) {
    options_.bacnet.reply_timeout = tavrix::testing::scaled(300ms);
    options_.bacnet.trace_file.reset();
    options_.bacnet.whois = &whois_;
  }
  Result<double> write(const std::string& id, double value) {
    return tags::control::logic_control(shared_, cache_, {"AV", id, value, http::ServerType::kLoopback}, options_);
  }
  database::Pool pool_;
  database::SwappableDbPool shared_;
  core::TagCache cache_;
  WhoIsState whois_;
  tags::control::ControlOptions options_;
};

TEST_F(BacnetControlTest, OnlyTheAddressedDeviceWithTheRequestsInvokeIdAnswers) {
  struct Case {
    const char* name;
    // Gets the request's octets and returns the datagrams to send back; true in an answer sends it
    // from an address other than the device's.
    std::function<std::vector<UdpResponder::Answer>(const std::vector<std::uint8_t>&)> respond;
    const char* error;  // empty: success
  };
  // In an unrouted WriteProperty request the invoke id is octet 8, after four BVLC, two NPDU and
  // two APDU octets, so r[8] echoes it.
  const Case cases[] = {
      {"ack", [](const auto& r) { return std::vector<UdpResponder::Answer>{{simple_ack(r[8]), false}}; }, ""},
      {"ack from another address",
       [](const auto& r) { return std::vector<UdpResponder::Answer>{{simple_ack(r[8]), true}}; }, kTimeoutText},
      {"ack for another request",
       [](const auto& r) {
         return std::vector<UdpResponder::Answer>{{simple_ack(static_cast<std::uint8_t>(r[8] + 1)), false}};
       },
       kTimeoutText},
      {"error", [](const auto& r) {
         // An Error PDU (0x50) must give the rejected-write text, while the Reject PDU (0x60)
         // below gives the returned-error text.
         return std::vector<UdpResponder::Answer>{{{0x81, 0x0A, 0x00, 0x0B, 0x01, 0x00, 0x50, r[8], 0x0F, 0x91, 0x02}, false}};
       }, kDeviceRejectedWriteText},
      {"reject", [](const auto& r) {
         return std::vector<UdpResponder::Answer>{{{0x81, 0x0A, 0x00, 0x09, 0x01, 0x00, 0x60, r[8], 0x09}, false}};
       }, kDeviceReturnedErrorText},
      {"silence", [](const auto&) { return std::vector<UdpResponder::Answer>{}; }, kTimeoutText},
  };
  ASSERT_TRUE(pool_.execute("INSERT INTO configs (key, value) VALUES ('commType', 'bacnet_ip')").ok());
  for (const auto& c : cases) {
    UdpResponder device(c.respond);
    ASSERT_TRUE(pool_.execute("DELETE FROM tags").ok());
    ASSERT_TRUE(pool_.execute("INSERT INTO tags (id, name, type, address, comm_port, value) VALUES ('T', 'T', 'AV', "
                              "'5', ?, '7')",
                              {device.endpoint()})
                    .ok());
    // The first case caches 21.5; without this the second would find that value where its failed
    // write must leave nothing.
    cache_.clear();
    const auto status = write("T", 21.5);
    EXPECT_EQ(status.ok() ? "" : status.error(), std::string(c.error)) << c.name;
    auto rows = pool_.query("SELECT value FROM tags WHERE id = 'T'");
    ASSERT_TRUE(rows && !rows->empty());
    EXPECT_EQ(std::get<std::string>(rows->front().front()), status.ok() ? "21.5" : "7") << c.name;
    EXPECT_EQ(cache_.get("T"), status.ok() ? std::optional<double>(21.5) : std::nullopt) << c.name;
  }
}

TEST_F(BacnetControlTest, AnAddressWithoutAnObjectInstanceIsNotSent) {
  UdpResponder device([](const auto& r) { return std::vector<UdpResponder::Answer>{{simple_ack(r[8]), false}}; });
  // No number, a negative one, and 4194304, which is 2^22 and so one past the largest 22-bit
  // instance.
  for (const char* address : {"abc", "-1", "4194304"}) {
    ASSERT_TRUE(pool_.execute("DELETE FROM tags").ok());
    // This test stores no commType; the comm_port text begins with bacnet instead, and the error
    // below shows that the write still reached the BACnet branch.
    ASSERT_TRUE(pool_.execute("INSERT INTO tags (id, name, type, address, comm_port) VALUES ('T', 'T', 'AV', ?, ?)",
                              {std::string(address), "bacnet " + device.endpoint()})
                    .ok());
    const auto status = write("T", 1);
    ASSERT_FALSE(status) << address;
    EXPECT_EQ(status.error(), "BACnet write refused: address '" + std::string(address) + "' names no object instance");
  }
  // Counted after the loop, so it covers all three addresses: the refusal has to come before
  // anything is sent.
  EXPECT_EQ(device.requests(), 0u);
}

}  // namespace
}  // namespace tavrix::devices::bacnet
