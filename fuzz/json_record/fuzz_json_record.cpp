// The strict JSON decoder on the documents the program reads from outside: request bodies (as
// http::decode_body decodes them), stored configuration values and files, query strings. The
// first byte picks the record; the rest is the text.
//
// Oracles beyond "no crash": what the decoder accepts, the writer writes back to text that
// decodes to the same value (generic values, the redundancy settings, the plug-in list); and a
// generic value it accepts is one that a standard JSON parser reads the same way.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/reader.h"
#include "core/json/record.h"
#include "core/json/writer.h"
#include "database/records/automation_records.h"
#include "database/records/communication_records.h"
#include "database/records/request_payloads.h"
#include "http/body.h"

namespace {

namespace json = tavrix::core::json;
namespace records = tavrix::database::records;
using tavrix::http::decode_body;
using tavrix::http::decode_query;

constexpr std::string_view kJson = "application/json";

[[noreturn]] void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "fuzz_json_record: %s\n  text: %.*s\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

template <class T>
void round_trip(std::string_view text, std::string (*write)(const T&)) {
  auto first = decode_body<T>(kJson, text);
  if (!first) return;
  const std::string written = write(*first.value);
  auto second = decode_body<T>(kJson, written);
  if (!second) fail("the writer's text does not decode again", written);
  if (!(*second.value == *first.value)) fail("the value changed on its way through the writer", written);
}

std::string write_any(const nlohmann::json& value) {
  json::JsonWriter w;
  w.any(value);
  return w.take();
}

void generic(std::string_view text) {
  auto ours = decode_body<nlohmann::json>(kJson, text);
  if (!ours) return;
  const auto& value = *ours.value;
  const std::string written = write_any(value);
  auto again = decode_body<nlohmann::json>(kJson, written);
  if (!again) fail("the writer's text does not decode again", written);
  if (*again.value != value) fail("the value changed on its way through the writer", written);
  // The same text through a standard parser: what we accept is JSON and means the same.
  const auto standard = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (standard.is_discarded()) fail("accepted text that is not JSON", text);
  if (standard != value) fail("read a value other than a standard parser reads", text);
}

void limited(std::string_view text) {
  auto first = json::parse_limited(text);
  if (!first) return;
  const std::string written = first->dump();
  auto second = json::parse_limited(written);
  if (!second) fail("dumped text does not parse again", written);
  if (*second != *first) fail("the value changed on its way through dump", written);
}

template <class T>
void body(std::string_view text) {
  (void)decode_body<T>(kJson, text);
}

template <class T>
void stored(std::string_view text) {
  (void)json::decode<T>(text);
}

template <class T>
void query(std::string_view text) {
  (void)decode_query<T>(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 20) {
    case 0: generic(text); break;
    case 1: limited(text); break;
    case 2: round_trip<records::RedundancyConfig>(text, records::to_json); break;
    case 3: round_trip<std::vector<records::PluginConfig>>(text, records::to_json); break;
    case 4: body<records::ControlPayload>(text); break;
    case 5: body<records::TagWritePayload>(text); break;
    case 6: body<records::WebServerStartPayload>(text); break;
    case 7: body<records::UserPayload>(text); break;
    case 8: body<records::ScheduleSavePayload>(text); break;
    case 9: body<records::BemsSettingsPayload>(text); break;
    case 10: body<records::PluginTogglePayload>(text); break;
    case 11: body<records::ProjectPathPayload>(text); break;
    case 12: stored<std::vector<records::AlarmConfig>>(text); break;
    case 13: stored<records::WirePages>(text); break;
    case 14: stored<std::vector<records::HistoryModel>>(text); break;
    case 15: stored<records::ScheduleData>(text); break;
    case 16: query<records::TagHistoryQuery>(text); break;
    case 17: query<records::TagListQuery>(text); break;
    case 18: query<records::TagHistoryDeleteQuery>(text); break;
    default: query<records::ProjectFileQuery>(text); break;
  }
  return 0;
}
