/*
 * Checks the BACnet octet encoders and decoders against frames written out as hex, with no socket
 * or database involved. hex() turns a table's text into octets for the decoders, and text() turns
 * an encoder's octets back for comparison. The tests follow a read from request to classified
 * reply to number, then cover device discovery, the object list's length, and writes with their
 * replies. Octets 2 and 3 of a complete frame hold its whole length, header included, so a row
 * that gains or loses an octet needs that field changed as well.
 */
#include "devices/bacnet/frames.h"

#include <gtest/gtest.h>

#include "devices/bacnet/device_scan.h"
#include "devices/bacnet/write_property.h"

namespace tavrix::devices::bacnet {
namespace {

// Reads two hex digits at a time and skips spaces between them. A pair that does not start with a
// hex digit makes std::stoi throw, which fails the test.
Bytes hex(const std::string& text) {
  Bytes out;
  // The condition amounts to i < text.size(), so empty text gives no octets.
  for (std::size_t i = 0; i + 1 < text.size() + 1; ) {
    while (i < text.size() && text[i] == ' ') ++i;
    // After trailing spaces nothing is left to parse; without this, std::stoi would get an empty
    // string and throw.
    if (i >= text.size()) break;
    out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

// Expected texts in the tables must match this form exactly: upper-case pairs with one space
// between them.
std::string text(const Bytes& bytes) { return hex_octets(bytes); }

TEST(BacnetFrames, ReadPropertyRequestsAreEncodedOctetByOctet) {
  struct Case {
    std::uint16_t network;
    const char* mac;
    std::uint16_t type;
    std::uint32_t instance;
    std::uint8_t property;
    std::optional<std::uint32_t> index;
    const char* want;
  };
  // Network 0 leaves out the destination fields; any other sets control octet 0x24 and adds
  // network, MAC length, MAC and hop count FF. The object identifier is the type shifted left by
  // 22 bits plus the instance: 8 and 2051 give 02 00 08 03. An index of 256 needs a second octet,
  // so the tag goes from 29 to 2A and the length from 0x13 to 0x14.
  const Case cases[] = {
      {0, "", 0, 1, 85, std::nullopt, "81 0A 00 11 01 04 00 05 01 0C 0C 00 00 00 01 19 55"},
      {5, "3", 8, 2051, 76, 0, "81 0A 00 18 01 24 00 05 01 03 FF 00 05 01 0C 0C 02 00 08 03 19 4C 29 00"},
      {0, "", 8, 7, 76, 255, "81 0A 00 13 01 04 00 05 01 0C 0C 02 00 00 07 19 4C 29 FF"},
      {0, "", 8, 7, 76, 256, "81 0A 00 14 01 04 00 05 01 0C 0C 02 00 00 07 19 4C 2A 01 00"},
      // DADR from the MAC text: one decimal octet, "+" allowed, anything else 0.
      {9, "12", 0, 1, 85, std::nullopt, "81 0A 00 16 01 24 00 09 01 0C FF 00 05 01 0C 0C 00 00 00 01 19 55"},
      {9, "+5", 0, 1, 85, std::nullopt, "81 0A 00 16 01 24 00 09 01 05 FF 00 05 01 0C 0C 00 00 00 01 19 55"},
      {9, "300", 0, 1, 85, std::nullopt, "81 0A 00 16 01 24 00 09 01 00 FF 00 05 01 0C 0C 00 00 00 01 19 55"},
      {9, "a.b", 0, 1, 85, std::nullopt, "81 0A 00 16 01 24 00 09 01 00 FF 00 05 01 0C 0C 00 00 00 01 19 55"},
      {9, "-1", 0, 1, 85, std::nullopt, "81 0A 00 16 01 24 00 09 01 00 FF 00 05 01 0C 0C 00 00 00 01 19 55"},
      {9, "", 0, 1, 85, std::nullopt, "81 0A 00 16 01 24 00 09 01 00 FF 00 05 01 0C 0C 00 00 00 01 19 55"},
      // Only the low 22 bits of the instance enter the identifier.
      {0, "", 0, 0x400001, 85, std::nullopt, "81 0A 00 11 01 04 00 05 01 0C 0C 00 00 00 01 19 55"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text(encode_read_property_request(c.network, c.mac, c.type, c.instance, c.property, c.index)), c.want)
        << c.network << " " << c.mac << " " << c.instance;
  }
}

TEST(BacnetFrames, WhoIsAndContextUnsignedFollowTheirLengths) {
  EXPECT_EQ(text(encode_who_is(kAllNetworks)), "81 0B 00 0C 01 20 FF FF 00 FF 10 08");
  // The two limits take two octets each (100 is 0x64, 200 is 0xC8), which raises the length from
  // 0x0C to 0x10.
  EXPECT_EQ(text(encode_who_is(5, 100, 200)), "81 0B 00 10 01 20 00 05 00 FF 10 08 09 64 19 C8");
  EXPECT_EQ(text(encode_who_is(5, 100, std::nullopt)), "81 0B 00 0C 01 20 00 05 00 FF 10 08");  // both or none
  struct Case {
    std::uint8_t tag;
    std::uint32_t value;
    const char* want;
  };
  // The first octet is the tag number times 16, plus 8 for the context class, plus the octet
  // count: tag 1 with 256 gives 0x10 + 8 + 2 = 0x1A. The value takes as few octets as it can, but
  // zero still takes one.
  const Case cases[] = {{0, 255, "09 FF"}, {1, 256, "1A 01 00"}, {0, 65536, "0B 01 00 00"},
                        {1, 16777216, "1C 01 00 00 00"}, {0, 0, "09 00"}, {1, 16777215, "1B FF FF FF"}};
  for (const auto& c : cases) EXPECT_EQ(text(encode_context_unsigned(c.tag, c.value)), c.want) << c.value;
}

TEST(BacnetFrames, RepliesAreClassifiedAndTheirValueTaken) {
  struct Case {
    const char* datagram;
    const char* want;  // value octets, or the error text
  };
  // Checks run from the outside in, so the first layer that fails names the error. Five octets
  // fail as BVLC, while six get as far as the NPDU. The PDU type is the high half of its octet, so
  // 71 is still an Abort. The closing 3F cannot be found by searching for it: in 44 3F 80 00 00 it
  // is also a data octet, and the value's own length decides where it ends.
  const Case cases[] = {
      {"81 0A 00", kInvalidBvlcText},
      {"81 0A 00 05 01", kInvalidBvlcText},
      {"82 0A 00 0B 01 00 30 01 0C 0C 00", kInvalidBvlcText},
      {"81 0A 00 06 01 00", kInvalidNpduText},
      // Destination present with a DLEN that runs past the end.
      {"81 0A 00 0A 01 20 00 05 09 30", kInvalidNpduText},
      {"81 0A 00 09 01 00 60 01 09", "BACnet Reject: 9"},
      {"81 0A 00 09 01 00 71 01 04", "BACnet Abort: 4"},
      {"81 0A 00 0D 01 00 50 01 0C 91 02 91 1F", kErrorReturnedText},
      {"81 0A 00 09 01 00 20 01 0C", kNotComplexAckText},
      {"81 0A 00 09 01 00 10 00 C4", kNotComplexAckText},
      {"81 0A 00 08 01 00 30 01", kInvalidApduText},
      // Present value of analog-input 62: the 3E inside the identifier is not the opening tag.
      {"81 0A 00 16 01 00 30 01 0C 0C 00 00 00 3E 19 55 3E 44 3F 80 00 00 3F", "44 3F 80 00 00"},
      // With an array index of one and of two octets.
      {"81 0A 00 15 01 00 30 01 0C 0C 02 00 08 03 19 4C 29 00 3E 21 05 3F", "21 05"},
      {"81 0A 00 17 01 00 30 01 0C 0C 02 00 08 03 19 4C 2A 01 00 3E 22 01 2C 3F", "22 01 2C"},
      // Routed reply: source network 5, one-octet MAC.
      {"81 0A 00 16 01 08 00 05 01 07 30 01 0C 0C 00 00 00 01 19 55 3E 91 01 3F", "91 01"},
      // Another tag where the value should open, or the datagram ends at the opening tag.
      {"81 0A 00 14 01 00 30 01 0C 0C 00 00 00 01 19 55 4E 44 3F 80", kNoDataTagText},
      {"81 0A 00 11 01 00 30 01 0C 0C 00 00 00 01 19 55 3E", kNoDataTagText},
      // A truncated REAL gives what the datagram holds.
      {"81 0A 00 14 01 00 30 01 0C 0C 00 00 00 01 19 55 3E 44 3F 80", "44 3F 80"},
  };
  for (const auto& c : cases) {
    auto value = extract_property_value(hex(c.datagram));
    EXPECT_EQ(value ? text(value.value()) : value.error(), c.want) << c.datagram;
  }
}

TEST(BacnetFrames, ApplicationValuesDecodeToNumbers) {
  struct Case {
    const char* value;
    std::optional<double> want;
  };
  // The high half of the first octet is the tag number and the low three bits the length: 22 01 2C
  // is an unsigned of two octets, 1 * 256 + 44 = 300. The context-class forms 29 and 2A decode the
  // same way. A value shorter than its tag announces gives no number, and neither does a two-octet
  // enumerated or a character string.
  const Case cases[] = {
      {"44 3F 80 00 00", 1.0},        {"44 42 F6 E9 79", static_cast<double>(123.456f)},
      {"22 01 2C", 300.0},            {"21 05", 5.0},
      {"91 01", 1.0},                 {"29 07", 7.0},
      {"2A 01 00", 256.0},            {"44 3F 80 00", std::nullopt},
      {"11", std::nullopt},           {"22 01", std::nullopt},
      {"92 01 00", std::nullopt},     {"75 03 00 41 42", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_application_value(hex(c.value)), c.want) << c.value;
}

TEST(BacnetFrames, IAmIsFoundWithItsSource) {
  // Local I-Am of device 1234 (0x04D2).
  const auto local = match_i_am(hex("81 0B 00 14 01 00 10 00 C4 02 00 04 D2 22 05 C4 91 00 21 00"));
  // C4 announces a four-octet object identifier. In 02 00 04 D2 the top ten bits are 8, the device
  // type, which makes the match regular; the low 22 bits are the instance.
  ASSERT_TRUE(local);
  EXPECT_EQ(local->instance, 1234u);
  EXPECT_TRUE(local->regular);
  // Without source fields in the NPDU, the device counts as local: network 0 and an empty MAC.
  EXPECT_EQ(local->network, 0);
  EXPECT_EQ(local->mac, "");

  // Relayed as Forwarded-NPDU from network 5, MAC 7.
  const auto forwarded = match_i_am(
      hex("81 04 00 1E 7F 00 00 01 BA C0 01 08 00 05 01 07 10 00 C4 02 00 00 4D 22 05 C4 91 00 21 00"));
  // A Forwarded-NPDU carries six octets of the sender's address after the BVLC header, so the NPDU
  // starts at octet 10 instead of 4.
  ASSERT_TRUE(forwarded);
  EXPECT_EQ(forwarded->instance, 77u);
  EXPECT_EQ(forwarded->network, 5);
  EXPECT_EQ(forwarded->mac, "7");

  // A six-octet source MAC is written as dotted decimals.
  const auto routed = match_i_am(
      hex("81 0B 00 1D 01 08 00 03 06 C0 A8 01 14 BA C0 10 00 C4 02 00 00 09 22 05 C4 91 00 21 00"));
  ASSERT_TRUE(routed);
  EXPECT_EQ(routed->mac, "192.168.1.20.186.192");
  EXPECT_EQ(routed->network, 3);

  // An identifier that is not a device's is still taken, as a fallback.
  const auto fallback = match_i_am(hex("81 0B 00 14 01 00 10 00 C4 00 00 00 05 22 05 C4 91 00 21 00"));
  ASSERT_TRUE(fallback);
  // The identifier 00 00 00 05 has type 0; regular lets a caller tell such a match from a real
  // device identifier.
  EXPECT_FALSE(fallback->regular);
  EXPECT_EQ(fallback->instance, 5u);

  // The datagram stops inside the object identifier, after C4 02 00.
  EXPECT_FALSE(match_i_am(hex("81 0B 00 0B 01 00 10 00 C4 02 00")));  // 11 octets
  EXPECT_FALSE(match_i_am(hex("82 0B 00 14 01 00 10 00 C4 02 00 04 D2 22 05 C4 91 00 21 00")));
  EXPECT_FALSE(match_i_am(hex("81 0B 00 0C 01 20 FF FF 00 FF 10 08")));  // a Who-Is
}

TEST(BacnetFrames, ObjectCountOfTheObjectList) {
  struct Case {
    const char* value;
    std::optional<std::uint32_t> want;
  };
  // Zero and nullopt differ: an unsigned tag whose octets are missing, such as 23 with one of its
  // three, counts as 0, while another tag or an empty value gives nullopt. Large counts come back
  // as they are; no limit is applied here.
  const Case cases[] = {{"21 05", 5u},        {"22 03 E8", 1000u},     {"23 01 00 00", 65536u},
                        {"24 00 00 03 E9", 1001u}, {"23 01", 0u},      {"25 01", 0u},
                        {"21", 0u}, {"91 05", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(decode_object_count(hex(c.value)), c.want) << c.value;
}

TEST(BacnetWriteFrames, WritePropertyIsEncodedOctetByOctet) {
  // Type 2 and instance 5 make 00 80 00 05. The value sits between 3E and 3F as REAL 44 41 AC 00
  // 00, and 49 08 is the priority.
  EXPECT_EQ(text(encode_write_property(0, "", written_object_type("AV"), 5, 21.5, write_priority("8"))),
            "81 0A 00 1A 01 04 00 05 02 0F 0C 00 80 00 05 19 55 3E 44 41 AC 00 00 3F 49 08");
  // A binary output is written as the enumerated 91 01 instead of a REAL, and a missing priority
  // becomes 16, the 0x10 at the end.
  EXPECT_EQ(text(encode_write_property(5, "12", written_object_type("BO"), 12, 1, write_priority(std::nullopt))),
            "81 0A 00 1C 01 24 00 05 01 0C FF 00 05 02 0F 0C 01 00 00 0C 19 55 3E 91 01 3F 49 10");
  // Binary objects get 1 above zero, else 0.
  EXPECT_EQ(encode_write_property(0, "", kBinaryValue, 1, 0, 16)[19], 0x00);
  // Octet 19 is the enumerated value: 17 octets run up to the property id, then come 3E and 91.
  EXPECT_EQ(encode_write_property(0, "", kBinaryValue, 1, -3, 16)[19], 0x00);
  EXPECT_EQ(encode_write_property(0, "", kBinaryValue, 1, 0.5, 16)[19], 0x01);

  struct Priority {
    std::optional<std::string> text;
    std::uint8_t want;
  };
  // Priorities run from 1 to 16; text outside that range, or no number at all, gives 16, the
  // lowest.
  const Priority priorities[] = {{"0", 16}, {"17", 16}, {"abc", 16}, {"1", 1}, {"+3", 3}, {std::nullopt, 16}};
  for (const auto& p : priorities) EXPECT_EQ(write_priority(p.text), p.want) << p.text.value_or("NULL");

  struct Type {
    const char* type;
    std::uint16_t want;
  };
  const Type types[] = {{"AI", 0}, {"AO", 1}, {"AD", 2}, {"DI", 3}, {"DO", 4}, {"BD", 5}, {"ao", 1}, {"MV", 1}};
  for (const auto& t : types) EXPECT_EQ(written_object_type(t.type), t.want) << t.type;
}

TEST(BacnetWriteFrames, TheFirstStatusOctetDecidesTheOutcome) {
  struct Case {
    const char* datagram;
    WriteReplyStatus want;
  };
  // The scan passes over octets that are no status and stops at the first that is. In the second
  // row 50 decides, although a 20 follows at the end; in the ComplexACK row 30, 02 and 0F are
  // passed before 20 is found. An Abort holds no such octet and gives kNone.
  const Case cases[] = {
      {"81 0A 00 09 01 00 20 02 0F", WriteReplyStatus::kSuccess},
      {"81 0A 00 0D 01 00 50 02 0F 91 02 91 20", WriteReplyStatus::kRejected},
      {"81 0A 00 09 01 00 60 02 09", WriteReplyStatus::kError},
      {"81 0A 00 09 01 00 40 02 09", WriteReplyStatus::kError},
      // A ComplexACK is scanned on until a status octet turns up.
      {"81 0A 00 0A 01 00 30 02 0F 20", WriteReplyStatus::kSuccess},
      {"81 0A 00 09 01 00 70 02 04", WriteReplyStatus::kNone},
      // Routed: the source fields are skipped first.
      {"81 0A 00 0D 01 08 00 05 01 07 20 02 0F", WriteReplyStatus::kSuccess},
      {"81 0A 00 05 20", WriteReplyStatus::kSuccess},  // short: scanning starts at octet 4
  };
  for (const auto& c : cases) EXPECT_EQ(scan_write_reply(hex(c.datagram)), c.want) << c.datagram;
}

}  // namespace
}  // namespace tavrix::devices::bacnet
