/*
 * Ties the serial settings and the Modbus polling plan to their JSON keys. The tables nest as the
 * replies do: a configs reply holds a data object with the port list, and a blocks reply holds
 * blocks, whose mappings hold tags. Each table is a static built on first call, and its key names
 * are the contract between the API and the Modbus engine, so both ends must change together.
 */
#include "database/records/communication_records.h"

using tavrix::core::json::field;
using tavrix::core::json::FieldDesc;
using tavrix::core::json::Presence;
using tavrix::core::json::RecordDesc;
namespace r = tavrix::database::records;

// Only the port is unmarked. The other settings are held as text, baud rate included, and no
// default is filled in here when one is absent.
const RecordDesc& tavrix::core::json::RecordTraits<r::RtuConfig>::desc() {
  static const FieldDesc fields[] = {
      field<&r::RtuConfig::port>("port"),
      field<&r::RtuConfig::baud_rate>("baudRate", Presence::kOptional),
      field<&r::RtuConfig::data_bits>("dataBits", Presence::kOptional),
      field<&r::RtuConfig::stop_bits>("stopBits", Presence::kOptional),
      field<&r::RtuConfig::parity>("parity", Presence::kOptional),
  };
  static const RecordDesc d{"RtuConfig", fields};
  return d;
}

const RecordDesc& tavrix::core::json::RecordTraits<r::ConfigData>::desc() {
  static const FieldDesc fields[] = {
      field<&r::ConfigData::rtu_config>("rtuConfig", Presence::kOptional),
  };
  static const RecordDesc d{"ConfigData", fields};
  return d;
}

// "data" itself carries no mark; a configuration without serial ports shows as a missing
// "rtuConfig" inside it.
const RecordDesc& tavrix::core::json::RecordTraits<r::ConfigResponse>::desc() {
  static const FieldDesc fields[] = {
      field<&r::ConfigResponse::status>("status"),
      field<&r::ConfigResponse::data>("data"),
  };
  static const RecordDesc d{"ConfigResponse", fields};
  return d;
}

const RecordDesc& tavrix::core::json::RecordTraits<r::TagMapping>::desc() {
  static const FieldDesc fields[] = {
      field<&r::TagMapping::key>("key"),
      field<&r::TagMapping::type>("type"),
      field<&r::TagMapping::data_type>("dataType"),
      field<&r::TagMapping::byte_order>("byteOrder"),
      field<&r::TagMapping::read_expr>("readExpr", Presence::kOptional),
      field<&r::TagMapping::write_expr>("writeExpr", Presence::kOptional),
  };
  static const RecordDesc d{"TagMapping", fields};
  return d;
}

// slaveId and fc are 8-bit members (0 to 255), offset and count 16-bit (0 to 65535). The mapping
// is a std::map with text keys, so it iterates in text order: position "10" comes before "2".
const RecordDesc& tavrix::core::json::RecordTraits<r::ModbusBlock>::desc() {
  static const FieldDesc fields[] = {
      field<&r::ModbusBlock::port>("port"),
      field<&r::ModbusBlock::slave_id>("slaveId"),
      field<&r::ModbusBlock::fc>("fc"),
      field<&r::ModbusBlock::offset>("offset"),
      field<&r::ModbusBlock::count>("count"),
      field<&r::ModbusBlock::type>("type"),
      field<&r::ModbusBlock::mapping>("mapping"),
  };
  static const RecordDesc d{"ModbusBlock", fields};
  return d;
}

// An absent list and an empty one both mean no blocks, yet operator== on the struct tells them
// apart.
const RecordDesc& tavrix::core::json::RecordTraits<r::RtuBlocksResponse>::desc() {
  static const FieldDesc fields[] = {
      field<&r::RtuBlocksResponse::status>("status"),
      field<&r::RtuBlocksResponse::blocks>("blocks", Presence::kOptional),
  };
  static const RecordDesc d{"RtuBlocksResponse", fields};
  return d;
}
