// BACnet/IP frames: the few requests this system sends (ReadProperty, Who-Is) and the replies it
// reads (ReadProperty acknowledgement with its Error, Reject and Abort alternatives, I-Am).
// Big-endian fields; no segmentation. Pure functions: no socket here.
//
// Reads past the end of a received datagram count as 0: a short or truncated reply can never
// make a decoder look at memory it did not receive.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace tavrix::devices::bacnet {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline constexpr std::uint16_t kDefaultPort = 47808;
inline constexpr std::uint16_t kAllNetworks = 65535;

// Object types.
inline constexpr std::uint16_t kAnalogInput = 0;
inline constexpr std::uint16_t kAnalogOutput = 1;
inline constexpr std::uint16_t kAnalogValue = 2;
inline constexpr std::uint16_t kBinaryInput = 3;
inline constexpr std::uint16_t kBinaryOutput = 4;
inline constexpr std::uint16_t kBinaryValue = 5;
inline constexpr std::uint16_t kDeviceObject = 8;
inline constexpr std::uint16_t kMultiStateInput = 13;
inline constexpr std::uint16_t kMultiStateOutput = 14;
inline constexpr std::uint16_t kMultiStateValue = 19;

// The object type a tag type names (AI, AO, AV or AD, BI or DI, BO or DO, BV or BD); nullopt for
// any other, where reading and writing each fall back to their own default.
std::optional<std::uint16_t> object_type_of_tag(std::string_view tag_type);

// Property identifiers.
inline constexpr std::uint8_t kObjectList = 76;
inline constexpr std::uint8_t kPresentValue = 85;

// Every ReadProperty carries invoke id 1, every WriteProperty invoke id 2; a reply must carry
// the same id to be taken as the answer.
inline constexpr std::uint8_t kReadInvokeId = 1;
inline constexpr std::uint8_t kWriteInvokeId = 2;

// Failure texts of an exchange, as the caller shows them.
inline constexpr const char* kInvalidBvlcText = "Invalid BVLC";
inline constexpr const char* kInvalidNpduText = "Invalid NPDU";
inline constexpr const char* kNotComplexAckText = "Not ComplexACK";
inline constexpr const char* kErrorReturnedText = "BACnet Error returned";
inline constexpr const char* kRejectPrefix = "BACnet Reject: ";
inline constexpr const char* kAbortPrefix = "BACnet Abort: ";
inline constexpr const char* kInvalidApduText = "Invalid APDU";
inline constexpr const char* kNoDataTagText = "No data tag found";
inline constexpr const char* kTimeoutText = "Timeout";

// The DADR octet of a routed request: the MAC text as a decimal 0-255 ("+" allowed), else 0.
std::uint8_t mac_octet(std::string_view mac_text);

// The object identifier: type in the top 10 bits, the low 22 bits of the instance below.
std::uint32_t object_identifier(std::uint16_t object_type, std::uint32_t instance);

// BVLC (Original-Unicast-NPDU) and NPDU of a confirmed request: 01 04 on the local network
// (network 0), else 01 24 DNET 01 DADR FF. The length octets are left for finish_frame().
Bytes begin_unicast_request(std::uint16_t network, std::string_view mac_text);
// Writes the whole length into BVLC octets 2-3.
void finish_frame(Bytes& frame);

Bytes encode_read_property_request(std::uint16_t network, std::string_view mac_text, std::uint16_t object_type,
                                   std::uint32_t instance, std::uint8_t property,
                                   std::optional<std::uint32_t> array_index = std::nullopt);
// The limits are sent only when both are given.
Bytes encode_who_is(std::uint16_t target_network, std::optional<std::uint32_t> low = std::nullopt,
                    std::optional<std::uint32_t> high = std::nullopt);
Bytes encode_context_unsigned(std::uint8_t tag, std::uint32_t value);

// Where the APDU of a received datagram begins.
Result<std::size_t> locate_apdu(ByteView datagram);
// The property value of a ReadProperty acknowledgement: its application tag octet and content.
Result<Bytes> extract_property_value(ByteView datagram);
// The number an application value carries (REAL, Enumerated and Unsigned of 1 octet, Unsigned
// of 2, context tag 2 of 1 or 2), or nothing.
std::optional<double> decode_application_value(ByteView value);

// The invoke id of a reply whose PDU type carries one in APDU octet 1 (SimpleACK, ComplexACK,
// SegmentACK, Error, Reject, Abort); nothing for other datagrams.
std::optional<std::uint8_t> reply_invoke_id(ByteView datagram);

// Whether a reply may be the answer to the request by what it names: a ReadProperty
// acknowledgement repeats the object, property and array index it answers, and they must be the
// request's (a late answer to another read of the same device is not this one's). Any other
// reply, or one too short to say, names nothing and may be.
bool names_the_request(ByteView request, ByteView reply);

struct IAmMatch {
  std::uint32_t instance = 0;
  bool regular = true;  // false: the pattern matched without a device object identifier
  std::uint16_t network = 0;
  std::string mac;
};
// An I-Am among the datagrams a Who-Is scan receives.
std::optional<IAmMatch> match_i_am(ByteView datagram);

// Octets as upper-case hex pairs joined by `separator` ("81 0A 00 11").
std::string hex_octets(ByteView octets, std::string_view separator = " ");

}  // namespace tavrix::devices::bacnet
