/*
 * Builds BACnet/IP request frames octet by octet and takes received datagrams apart. A request
 * begins with its BVLC and NPDU octets, gets its APDU appended and ends with finish_frame(), which
 * must run last because it writes the final size. On the receiving side locate_apdu() finds the
 * start of the application part, and the functions for the property value, the invoke id and the
 * request match work from that offset, while match_i_am() walks the header itself. The functions
 * keep no state between calls.
 */
#include "devices/bacnet/frames.h"

#include <algorithm>
#include <cstring>

#include "core/number_text.h"

namespace tavrix::devices::bacnet {
namespace {

// The octet at i, or 0 past the end of the datagram.
std::uint8_t at(ByteView d, std::size_t i) { return i < d.size() ? d[i] : 0; }

void put_u16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void put_u32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

std::optional<std::uint16_t> object_type_of_tag(std::string_view t) {
  if (t == "AI") return kAnalogInput;
  if (t == "AO") return kAnalogOutput;
  if (t == "AV" || t == "AD") return kAnalogValue;
  if (t == "BI" || t == "DI") return kBinaryInput;
  if (t == "BO" || t == "DO") return kBinaryOutput;
  if (t == "BV" || t == "BD") return kBinaryValue;
  return std::nullopt;
}

std::uint8_t mac_octet(std::string_view mac_text) { return core::parse_u8(mac_text).value_or(0); }

// The mask keeps a large instance from spilling into the type bits. Analog value (2) with instance
// 5 gives 2 << 22 | 5 = 0x00800005.
std::uint32_t object_identifier(std::uint16_t object_type, std::uint32_t instance) {
  return (static_cast<std::uint32_t>(object_type) << 22) | (instance & 0x3FFFFFu);
}

Bytes begin_unicast_request(std::uint16_t network, std::string_view mac_text) {
  // The two zero octets are the length, unknown until finish_frame(); the last octet is the NPDU
  // version.
  Bytes f = {0x81, 0x0A, 0x00, 0x00, 0x01};
  if (network == 0) {
    f.push_back(0x04);
  } else {
    // 0x24 is the reply-expected bit 0x04 plus the destination bit 0x20, so the network, an
    // address length of 1, the address and the hop count must follow in this order.
    f.push_back(0x24);
    put_u16(f, network);
    f.push_back(0x01);
    f.push_back(mac_octet(mac_text));
    f.push_back(0xFF);
  }
  return f;
}

void finish_frame(Bytes& frame) {
  // The length includes the four BVLC octets themselves: a local ReadProperty without array index
  // has 17 octets, written 00 11. The frame must already hold its first four octets.
  frame[2] = static_cast<std::uint8_t>(frame.size() >> 8);
  frame[3] = static_cast<std::uint8_t>(frame.size());
}

Bytes encode_read_property_request(std::uint16_t network, std::string_view mac_text, std::uint16_t object_type,
                                   std::uint32_t instance, std::uint8_t property,
                                   std::optional<std::uint32_t> array_index) {
  Bytes f = begin_unicast_request(network, mac_text);
  // Confirmed request, no segmented response accepted; up to 1476 octets; ReadProperty.
  f.insert(f.end(), {0x00, 0x05, kReadInvokeId, 0x0C, 0x0C});
  put_u32(f, object_identifier(object_type, instance));
  f.push_back(0x19);
  f.push_back(property);
  if (array_index) {
    // The array index is context tag 2, in one octet or two: 5 becomes 29 05 and 300 becomes 2A 01
    // 2C. extract_property_value() skips the same two forms in the answer.
    if (*array_index < 256) {
      f.push_back(0x29);
      f.push_back(static_cast<std::uint8_t>(*array_index));
    } else {
      f.push_back(0x2A);
      put_u16(f, static_cast<std::uint16_t>(*array_index));
    }
  }
  finish_frame(f);
  return f;
}

Bytes encode_context_unsigned(std::uint8_t tag, std::uint32_t value) {
  // The value takes the fewest octets that hold it, high octet first, and the tag octet carries
  // that count. Tag 1 with 1000 gives 16 + 8 + 2 = 1A, then 03 E8.
  const std::uint8_t length = value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFF ? 3 : 4;
  Bytes out = {static_cast<std::uint8_t>(tag * 16 + 8 + length)};
  for (int i = length - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return out;
}

Bytes encode_who_is(std::uint16_t target_network, std::optional<std::uint32_t> low,
                    std::optional<std::uint32_t> high) {
  Bytes f = {0x81, 0x0B, 0x00, 0x00, 0x01, 0x20};
  put_u16(f, target_network);
  // The zero address length makes this a broadcast on the target network; FF is the hop count, and
  // 10 08 is an unconfirmed request for Who-Is.
  f.insert(f.end(), {0x00, 0xFF, 0x10, 0x08});
  if (low && high) {
    const Bytes lo = encode_context_unsigned(0, *low);
    const Bytes hi = encode_context_unsigned(1, *high);
    f.insert(f.end(), lo.begin(), lo.end());
    f.insert(f.end(), hi.begin(), hi.end());
  }
  finish_frame(f);
  return f;
}

Result<std::size_t> locate_apdu(ByteView d) {
  if (d.size() < 6 || d[0] != 0x81) return make_error(kInvalidBvlcText);
  const std::uint8_t control = d[5];
  // Without a destination the next field is at octet 6; with one, its address length is at octet 8
  // and the next field follows the address. A source adds network, length and address, and the hop
  // count comes after both, so the order of these steps matters. Control 08 with a one-octet
  // source address gives 6 + 3 + 1 = 10.
  std::size_t position = (control & 0x20) == 0 ? 6 : 9 + static_cast<std::size_t>(at(d, 8));
  if ((control & 0x08) != 0) position += 3 + static_cast<std::size_t>(at(d, position + 2));
  if ((control & 0x20) != 0) position += 1;
  // The position may rest on length octets taken from the datagram, so this check is what lets
  // callers index the APDU's first octet directly.
  if (position >= d.size()) return make_error(kInvalidNpduText);
  return position;
}

Result<Bytes> extract_property_value(ByteView d) {
  auto located = locate_apdu(d);
  if (!located) return make_error(located.error());
  const std::size_t apdu = *located;
  // The high four bits of the first APDU octet are the PDU type; Reject and Abort carry their
  // reason in the third octet.
  switch (d[apdu] >> 4) {
    case 3:
      break;
    case 5:
      return make_error(kErrorReturnedText);
    case 6:
      return make_error(kRejectPrefix + std::to_string(at(d, apdu + 2)));
    case 7:
      return make_error(kAbortPrefix + std::to_string(at(d, apdu + 2)));
    default:
      return make_error(kNotComplexAckText);
  }
  if (d.size() - apdu < 4) return make_error(kInvalidApduText);
  // Type, invoke id and service choice, then the object identifier (0C + 4) and the property
  // identifier (19 + 1) at fixed places: an instance such as 62 (…3E) must not be taken for
  // the opening tag.
  std::size_t p = apdu + 3 + 5 + 2;
  if (at(d, p) == 0x29 && p < d.size()) {
    p += 2;
  } else if (at(d, p) == 0x2A && p < d.size()) {
    p += 3;
  }
  if (p >= d.size() || d[p] != 0x3E || p + 1 >= d.size()) return make_error(kNoDataTagText);
  const std::size_t start = p + 1;
  // The low three bits of the tag octet give the content length: 44 means 1 + 4 = 5 octets. A
  // datagram that ends early yields fewer, and decode_application_value() then returns nothing for
  // the tags it knows.
  const std::size_t wanted = 1 + static_cast<std::size_t>(d[start] & 0x07);
  const std::size_t end = std::min(d.size(), start + wanted);
  return Bytes(d.begin() + static_cast<std::ptrdiff_t>(start), d.begin() + static_cast<std::ptrdiff_t>(end));
}

std::optional<double> decode_application_value(ByteView v) {
  if (v.empty()) return std::nullopt;
  const auto need = [&](std::size_t content) { return v.size() >= 1 + content; };
  switch (v[0]) {
    case 0x44: {
      if (!need(4)) return std::nullopt;
      // The big-endian octets are joined into an integer first, so the result does not depend on
      // the host's byte order: 44 42 28 00 00 is 42.0.
      const std::uint32_t bits = (std::uint32_t{v[1]} << 24) | (std::uint32_t{v[2]} << 16) |
                                 (std::uint32_t{v[3]} << 8) | std::uint32_t{v[4]};
      float f;
      static_assert(sizeof f == sizeof bits);
      std::memcpy(&f, &bits, sizeof f);
      return static_cast<double>(f);
    }
    case 0x91:
    case 0x21:
    case 0x29:
      if (!need(1)) return std::nullopt;
      return static_cast<double>(v[1]);
    case 0x22:
    case 0x2A:
      if (!need(2)) return std::nullopt;
      return static_cast<double>((std::uint32_t{v[1]} << 8) | v[2]);
    default:
      return std::nullopt;
  }
}

std::optional<std::uint8_t> reply_invoke_id(ByteView d) {
  auto located = locate_apdu(d);
  if (!located) return std::nullopt;
  switch (d[*located] >> 4) {
    // Types 0 and 1 are requests, whose second octet is not an invoke id and must not be compared
    // with one.
    case 2: case 3: case 4: case 5: case 6: case 7:
      return at(d, *located + 1);
    default:
      return std::nullopt;
  }
}

bool names_the_request(ByteView request, ByteView reply) {
  constexpr std::uint8_t kReadPropertyService = 0x0C;
  const auto answer = locate_apdu(reply);
  if (!answer || (reply[*answer] >> 4) != 3 || at(reply, *answer + 2) != kReadPropertyService) return true;
  const auto asked = locate_apdu(request);
  if (!asked || (request[*asked] >> 4) != 0 || at(request, *asked + 3) != kReadPropertyService) return true;
  // The request's parameters (object identifier, property, array index) open the answer's.
  const ByteView parameters = request.subspan(*asked + 4);
  // An acknowledgement has three octets before its parameters and a confirmed request four, hence
  // the different offsets. For a read without array index seven octets are compared: 0C with the
  // object identifier, and 19 with the property.
  const std::size_t from = *answer + 3;
  if (reply.size() < from + parameters.size()) return true;
  return std::equal(parameters.begin(), parameters.end(), reply.begin() + static_cast<std::ptrdiff_t>(from));
}

std::optional<IAmMatch> match_i_am(ByteView d) {
  const std::size_t n = d.size();
  if (n < 12 || d[0] != 0x81) return std::nullopt;
  IAmMatch match;
  // A Forwarded-NPDU (function 04) carries six octets of the original sender's address before the
  // NPDU, moving it from octet 4 to 10.
  const std::size_t npdu = d[1] == 0x04 ? 10 : 4;
  const std::uint8_t control = at(d, npdu + 1);
  std::size_t p = npdu + 2;
  if ((control & 0x20) != 0 && npdu + 4 < n) p = npdu + 5 + at(d, npdu + 4);
  if ((control & 0x08) != 0 && p + 3 < n) {
    match.network = static_cast<std::uint16_t>((at(d, p) << 8) | at(d, p + 1));
    const std::size_t slen = at(d, p + 2);
    // The source address becomes dotted decimal, so 0C 22 reads "12.34". If it would run past the
    // datagram, the MAC stays empty while the network is kept.
    if (slen > 0 && p + 3 + slen <= n) {
      for (std::size_t i = 0; i < slen; ++i) {
        if (i > 0) match.mac += '.';
        match.mac += std::to_string(d[p + 3 + i]);
      }
    }
  }
  // Searches for 10 00, an unconfirmed I-Am, from just after the BVLC header; the loop bound keeps
  // d[a + 6] inside the datagram.
  for (std::size_t a = 4; a + 7 <= n; ++a) {
    if (d[a] != 0x10 || d[a + 1] != 0x00) continue;
    // The instance is the low 22 bits of the object identifier: C4 02 00 04 D2 gives 1234. Device
    // type 8 shifted by 22 is 02 00 00 00, which is why a regular match needs 02 and then an octet
    // below 0x40.
    match.instance = (static_cast<std::uint32_t>(d[a + 4] & 0x3F) << 16) | (std::uint32_t{d[a + 5]} << 8) | d[a + 6];
    match.regular = d[a + 2] == 0xC4 && d[a + 3] == 0x02 && d[a + 4] < 0x40;
    return match;
  }
  return std::nullopt;
}

std::string hex_octets(ByteView octets, std::string_view separator) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(octets.size() * (2 + separator.size()));
  for (std::size_t i = 0; i < octets.size(); ++i) {
    if (i > 0) out.append(separator);
    out.push_back(kDigits[octets[i] >> 4]);
    out.push_back(kDigits[octets[i] & 0x0F]);
  }
  return out;
}

}  // namespace tavrix::devices::bacnet
