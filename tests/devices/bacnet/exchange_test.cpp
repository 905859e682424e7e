#include "devices/bacnet/udp_exchange.h"

#include <gtest/gtest.h>
#include <netdb.h>

#include "devices/bacnet/bacnet_peer.h"
#include "testing/time_scale.h"

namespace tavrix::devices::bacnet {
namespace {

using namespace std::chrono_literals;
using testing::BacnetDevicePeer;
using testing::UdpResponder;

// One device with each kind of answer.
nlohmann::json device_settings() {
  return {{"deviceId", 2051},
          {"objects",
           {{{"type", 0}, {"instance", 1}, {"value", 21.5}},
            {{"type", 1}, {"instance", 2}, {"value", 42.25}},
            {{"type", 5}, {"instance", 3}, {"value", 1}, {"kind", "enum"}},
            {{"type", 0}, {"instance", 4}, {"reply", "error"}},
            {{"type", 0}, {"instance", 5}, {"reply", "reject"}},
            {{"type", 0}, {"instance", 6}, {"reply", "abort"}},
            {{"type", 0}, {"instance", 7}, {"reply", "silent"}}}}};
}

// The device's answer comes within the time-out however busy the machine: it is scaled to it.
ExchangeOptions fast(std::chrono::milliseconds timeout = 300ms) {
  ExchangeOptions o;
  o.reply_timeout = tavrix::testing::scaled(timeout);
  return o;
}

TEST(BacnetReadProperty, AnswersOfARealDeviceBecomeValuesOrTheirTexts) {
  BacnetDevicePeer device(device_settings());
  struct Case {
    std::uint16_t type;
    std::uint32_t instance;
    const char* want;  // decoded number text, or the error
  };
  const Case cases[] = {
      {0, 1, "21.5"},
      {1, 2, "42.25"},
      {5, 3, "1"},
      {0, 4, kErrorReturnedText},
      {0, 5, "BACnet Reject: 9"},
      {0, 6, "BACnet Abort: 4"},
      {0, 7, kTimeoutText},
      {0, 99, kErrorReturnedText},  // an object the device does not have
  };
  for (const auto& c : cases) {
    auto value = bacnet_read_property(device.endpoint(), std::nullopt, 0, "", c.type, c.instance, kPresentValue,
                                      std::nullopt, fast());
    std::string got;
    if (!value) {
      got = value.error();
    } else if (auto n = decode_application_value(value.value())) {
      got = std::to_string(*n);
      got.erase(got.find_last_not_of('0') + 1);
      if (got.back() == '.') got.pop_back();
    }
    EXPECT_EQ(got, c.want) << c.type << ":" << c.instance;
  }
  // The object list: its length, then an entry.
  auto count = bacnet_read_property(device.endpoint(), std::nullopt, 0, "", kDeviceObject, 2051, kObjectList, 0, fast());
  ASSERT_TRUE(count) << count.error();
  EXPECT_EQ(hex_octets(count.value()), "21 08");
  auto first = bacnet_read_property(device.endpoint(), "127.0.0.1", 0, "", kDeviceObject, 2051, kObjectList, 2, fast());
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(hex_octets(first.value()), "C4 00 00 00 01");
}

TEST(BacnetReadProperty, SocketFailuresGiveTheirTexts) {
  // Nothing listens: the refusal reaches the connected socket.
  auto refused = bacnet_read_property("127.0.0.1:" + std::to_string(testing::closed_udp_port()), std::nullopt, 0, "",
                                      0, 1, kPresentValue, std::nullopt, fast(1000ms));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), kDeviceOfflineText);

  // A local address this machine does not have cannot be bound.
  auto unbound = bacnet_read_property("127.0.0.1:9", "192.0.2.1", 0, "", 0, 1, kPresentValue, std::nullopt, fast());
  ASSERT_FALSE(unbound);
  EXPECT_NE(unbound.error().find("Cannot assign requested address"), std::string::npos) << unbound.error();

  EXPECT_EQ(bacnet_socket_error_text(std::error_code(ECONNRESET, std::system_category())), kDeviceOfflineText);
  EXPECT_EQ(bacnet_socket_error_text(std::error_code(EAI_NONAME, resolver_category())), kHostNotFoundText);
  EXPECT_EQ(bacnet_socket_error_text(std::error_code(HOST_NOT_FOUND, resolver_category())), kHostNotFoundText);
  EXPECT_EQ(bacnet_socket_error_text(std::error_code(ENETUNREACH, std::system_category())),
            "Network is unreachable (os error 101)");

  EXPECT_EQ(destination_with_port("10.0.0.5"), "10.0.0.5:47808");
  EXPECT_EQ(destination_with_port("10.0.0.5:47809"), "10.0.0.5:47809");
}

TEST(BacnetReadProperty, OnlyTheAddressedDeviceWithTheRequestsInvokeIdAnswers) {
  const Bytes ack = {0x81, 0x0A, 0x00, 0x14, 0x01, 0x00, 0x30, kReadInvokeId, 0x0C, 0x0C, 0x00,
                     0x00, 0x00, 0x01, 0x19, 0x55, 0x3E, 0x21, 0x07, 0x3F};
  Bytes stale = ack;
  stale[7] = 9;  // another request's answer
  stale[18] = 0x05;
  Bytes stranger = ack;
  stranger[18] = 0x06;
  // Late answers to other reads of the device, with this request's invoke id.
  Bytes other_object = ack;
  other_object[13] = 0x02;  // AI:2
  other_object[18] = 0x08;
  Bytes other_property = ack;
  other_property[15] = kObjectList;
  other_property[18] = 0x09;
  UdpResponder responder([&](const std::vector<std::uint8_t>&) {
    return std::vector<UdpResponder::Answer>{
        {stranger, true}, {stale, false}, {other_object, false}, {other_property, false}, {ack, false}};
  });
  auto value = bacnet_read_property(responder.endpoint(), std::nullopt, 0, "", 0, 1, kPresentValue, std::nullopt, fast());
  ASSERT_TRUE(value) << value.error();
  EXPECT_EQ(hex_octets(value.value()), "21 07");
}

TEST(BacnetReadProperty, ABatchAnswersEveryRequestInItsOrder) {
  BacnetDevicePeer device(device_settings());
  std::vector<Exchange> requests;
  for (int i = 0; i < 300; ++i) {
    const std::uint32_t instance = i % 3 == 0 ? 1 : i % 3 == 1 ? 4 : 2;
    const std::uint16_t type = instance == 2 ? 1 : 0;
    requests.push_back({device.endpoint(), std::nullopt,
                        encode_read_property_request(0, "", type, instance, kPresentValue), kReadInvokeId});
  }
  // The order is what is tested here, not the time: on a loaded machine the peer's process can be
  // starved for seconds, and a reply it sends late is still the right reply.
  ExchangeOptions options = fast(15000ms);
  options.max_in_flight = 8;
  const auto outcomes = run_exchanges(requests, options);
  ASSERT_EQ(outcomes.size(), requests.size());
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    ASSERT_TRUE(outcomes[i].ok()) << i << ": " << outcomes[i].error;
    auto value = extract_property_value(outcomes[i].datagram);
    if (i % 3 == 1) {
      EXPECT_FALSE(value) << i;
    } else {
      ASSERT_TRUE(value) << i;
      EXPECT_EQ(decode_application_value(value.value()), i % 3 == 0 ? 21.5 : 42.25) << i;
    }
  }
}

}  // namespace
}  // namespace tavrix::devices::bacnet
