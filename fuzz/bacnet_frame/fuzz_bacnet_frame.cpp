// BACnet/IP datagrams as the engine, the device scan and the Who-Is scan read them: the whole
// input is one received datagram, handed to every reader a reply meets.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "devices/bacnet/device_scan.h"
#include "devices/bacnet/frames.h"

namespace bacnet = tavrix::devices::bacnet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bacnet::ByteView datagram(data, size);
  (void)bacnet::reply_invoke_id(datagram);
  if (auto apdu = bacnet::locate_apdu(datagram)) {
    if (*apdu >= size) __builtin_trap();  // the APDU must begin inside the datagram
  }
  if (auto value = bacnet::extract_property_value(datagram)) {
    const bacnet::ByteView v(value.value());
    (void)bacnet::decode_application_value(v);
    (void)bacnet::decode_object_count(v);
  }
  (void)bacnet::decode_application_value(datagram);
  (void)bacnet::decode_object_count(datagram);
  (void)bacnet::match_i_am(datagram);
  (void)bacnet::hex_octets(datagram.first(std::min<std::size_t>(size, 40)));
  return 0;
}
