/*
 * Ties the JSON keys of request bodies and queries to the members of the records declared in the
 * header. Each desc() specialization builds a static array of field descriptors from member
 * pointers, wraps it with the record's name in a static RecordDesc and returns a reference to
 * that. The statics are initialized on the first call and shared afterwards, so the reference
 * stays valid for later callers. Apart from key spelling and presence, no rule about the values is
 * set here.
 */
#include "database/records/request_payloads.h"

using tavrix::core::json::field;
using tavrix::core::json::FieldDesc;
using tavrix::core::json::Presence;
using tavrix::core::json::RecordDesc;
namespace r = tavrix::database::records;

namespace {
constexpr Presence kOptional = Presence::kOptional;
}

// "type" is a second spelling of the tag_group key, which is marked required. id and value pass no
// presence, so they take the default that field() declares.
const RecordDesc& tavrix::core::json::RecordTraits<r::ControlPayload>::desc() {
  // The member pointer is a template argument, so renaming a member breaks the build here, while a
  // changed key string still compiles and alters the accepted request format.
  static const FieldDesc fields[] = {
      field<&r::ControlPayload::tag_group>("tag_group", Presence::kRequired, "type"),
      field<&r::ControlPayload::id>("id"),
      field<&r::ControlPayload::value>("value"),
  };
  static const RecordDesc d{"ControlPayload", fields};
  return d;
}

const RecordDesc& tavrix::core::json::RecordTraits<r::TagWritePayload>::desc() {
  static const FieldDesc fields[] = {
      field<&r::TagWritePayload::tag_name>("tag_name", Presence::kRequired, "tagName"),
      field<&r::TagWritePayload::value>("value"),
  };
  static const RecordDesc d{"TagWritePayload", fields};
  return d;
}

const RecordDesc& tavrix::core::json::RecordTraits<r::WebServerStartPayload>::desc() {
  static const FieldDesc fields[] = {
      field<&r::WebServerStartPayload::port>("port", kOptional),
      field<&r::WebServerStartPayload::allow_control>("allowControl", kOptional),
  };
  static const RecordDesc d{"WebServerStartPayload", fields};
  return d;
}

const RecordDesc& tavrix::core::json::RecordTraits<r::ProjectPathPayload>::desc() {
  static const FieldDesc fields[] = {
      field<&r::ProjectPathPayload::path>("path", kOptional),
  };
  static const RecordDesc d{"ProjectPathPayload", fields};
  return d;
}

const RecordDesc& tavrix::core::json::RecordTraits<r::PluginTogglePayload>::desc() {
  static const FieldDesc fields[] = {
      field<&r::PluginTogglePayload::id>("id"),
      field<&r::PluginTogglePayload::installed>("installed"),
  };
  static const RecordDesc d{"PluginTogglePayload", fields};
  return d;
}

const RecordDesc& tavrix::core::json::RecordTraits<r::BemsSettingsPayload>::desc() {
  static const FieldDesc fields[] = {
      field<&r::BemsSettingsPayload::target_power>("target_power", kOptional),
      field<&r::BemsSettingsPayload::target_cost>("target_cost", kOptional),
  };
  static const RecordDesc d{"BemsSettingsPayload", fields};
  return d;
}

// All four keys are optional, so a partial body fits the table, and the std::optional members let
// a handler tell a key left out from one that was sent.
const RecordDesc& tavrix::core::json::RecordTraits<r::UserPayload>::desc() {
  static const FieldDesc fields[] = {
      field<&r::UserPayload::user_id>("user_id", kOptional, "userId"),
      field<&r::UserPayload::password>("password", kOptional),
      field<&r::UserPayload::permissions>("permissions", kOptional),
      field<&r::UserPayload::current_password>("current_password", kOptional, "currentPassword"),
  };
  static const RecordDesc d{"UserPayload", fields};
  return d;
}

const RecordDesc& tavrix::core::json::RecordTraits<r::ScheduleSavePayload>::desc() {
  static const FieldDesc fields[] = {
      field<&r::ScheduleSavePayload::id>("id", kOptional),
      field<&r::ScheduleSavePayload::data>("data", kOptional),
      field<&r::ScheduleSavePayload::enabled>("enabled", kOptional),
  };
  static const RecordDesc d{"ScheduleSavePayload", fields};
  return d;
}

// The camel-case "tagId" is the main key here and "tag_id" the second spelling, the reverse of
// UserPayload. With both members optional, this table does not demand that a body names a row or a
// tag.
const RecordDesc& tavrix::core::json::RecordTraits<r::AlarmAckPayload>::desc() {
  static const FieldDesc fields[] = {
      field<&r::AlarmAckPayload::id>("id", kOptional),
      field<&r::AlarmAckPayload::tag_id>("tagId", kOptional, "tag_id"),
  };
  static const RecordDesc d{"AlarmAckPayload", fields};
  return d;
}

const RecordDesc& tavrix::core::json::RecordTraits<r::TagListQuery>::desc() {
  static const FieldDesc fields[] = {
      field<&r::TagListQuery::all>("all", kOptional),
  };
  static const RecordDesc d{"TagListQuery", fields};
  return d;
}

// tag_ids stays one string such as "a,b", and start and end stay text: splitting and time parsing
// are not done by this table.
const RecordDesc& tavrix::core::json::RecordTraits<r::TagHistoryQuery>::desc() {
  static const FieldDesc fields[] = {
      field<&r::TagHistoryQuery::tag_ids>("tag_ids"),
      field<&r::TagHistoryQuery::start>("start", kOptional),
      field<&r::TagHistoryQuery::end>("end", kOptional),
      field<&r::TagHistoryQuery::limit>("limit", kOptional),
  };
  static const RecordDesc d{"TagHistoryQuery", fields};
  return d;
}

// tag_ids is explicitly optional here, unlike in TagHistoryQuery, so a query without it leaves the
// member without a value.
const RecordDesc& tavrix::core::json::RecordTraits<r::TagHistoryDeleteQuery>::desc() {
  static const FieldDesc fields[] = {
      field<&r::TagHistoryDeleteQuery::tag_ids>("tag_ids", kOptional),
  };
  static const RecordDesc d{"TagHistoryDeleteQuery", fields};
  return d;
}

const RecordDesc& tavrix::core::json::RecordTraits<r::ProjectFileQuery>::desc() {
  static const FieldDesc fields[] = {
      field<&r::ProjectFileQuery::name>("name", kOptional),
  };
  static const RecordDesc d{"ProjectFileQuery", fields};
  return d;
}
