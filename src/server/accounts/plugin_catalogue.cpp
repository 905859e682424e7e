/*
 * Serves a list of protocol plug-ins whose texts are built in and whose installed marks come from
 * a JSON file. Both routes rebuild the list from the built-in entries and the file on each
 * request, with nothing cached in between. The toggle changes one mark in its own copy, writes the
 * whole list back and answers with that copy. The file counts as a whole or not at all: one
 * malformed entry leaves the built-in marks in force.
 */
#include "server/accounts/plugin_catalogue.h"


#include <nlohmann/json.hpp>

#include "core/file_read.h"
#include "core/file_write.h"
#include "core/json/reader.h"
#include "core/logging.h"
#include "core/places.h"
#include "database/records/request_payloads.h"
#include "http/body.h"
#include "http/status_reply.h"
#include "server/accounts/accounts.h"
#include "server/log_target.h"

namespace tavrix::server::accounts {

namespace {

// Far above eight entries; a larger file is not ours and is not read into memory.
constexpr std::uintmax_t kMaxCatalogueBytes = 1u << 20;

// The ids tie saved marks and toggle requests to these entries, so renaming one makes its saved
// mark stop applying. The order here is also the order in the answers and in the saved file.
std::vector<PluginConfig> defaults() {
  return {
      {"lonworks", "Lonworks", false, "LonTalk (Lonworks) 통신 프로토콜", true},
      {"opcua", "OPC UA", false, "스마트 팩토리 및 인더스트리 4.0 표준 통합 플랫폼", true},
      {"mqtt", "MQTT", false, "경량형 IoT 디바이스 및 클라우드 연동 프로토콜", true},
      {"dnp3", "DNP3", false, "전력망, 수처리 등 분산 인프라 표준 통신망", true},
      {"ethercat", "EtherCAT", false, "초고속 산업용 이더넷 필드버스", true},
      {"n2bus", "N2 Bus", false, "Johnson Controls 호환 레거시 N2 프로토콜", true},
      {"mbus", "M-Bus", false, "원격 검침(전력, 가스, 수도) 전용 미터 버스 프로토콜", true},
      {"s7", "S7", false, "Siemens S7 (S7-300/400/1200/1500) PLC 전용 통신 프로토콜", true},
  };
}

// The saved (id, installed) pairs in file order; nullopt when any entry lacks a member.
std::optional<std::vector<std::pair<std::string, bool>>> saved_marks(const std::filesystem::path& file) {
  // With an error_code a missing file is reported through `ec` instead of an exception, and the
  // size is known before anything is read.
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxCatalogueBytes) return std::nullopt;
  const auto text = core::read_file_text(file);
  if (!text) return std::nullopt;
  auto parsed = core::json::parse_limited(*text);
  if (!parsed || !parsed->is_array()) return std::nullopt;
  std::vector<std::pair<std::string, bool>> marks;
  for (const auto& entry : *parsed) {
    if (!entry.is_object()) return std::nullopt;
    // A missing member and one of the wrong type fail alike; find is used because at() would throw
    // on a missing key.
    const auto is = [&](const char* key, auto check) {
      auto found = entry.find(key);
      return found != entry.end() && check(*found);
    };
    const auto string = [](const nlohmann::json& v) { return v.is_string(); };
    const auto boolean = [](const nlohmann::json& v) { return v.is_boolean(); };
    // Members that are not returned are checked too. If the third entry lacks "desc", the marks
    // already gathered from the first two are dropped with it.
    if (!is("id", string) || !is("name", string) || !is("installed", boolean) || !is("desc", string) ||
        !is("coming_soon", boolean)) {
      return std::nullopt;
    }
    marks.emplace_back(entry.at("id").get<std::string>(), entry.at("installed").get<bool>());
  }
  return marks;
}

}  // namespace

std::filesystem::path plugin_catalogue_path() { return core::app_data_dir() / "data" / kPluginCatalogueFile; }

// Only the mark is taken from the file; its names and descriptions are ignored. An id that is not
// built in matches nothing and is gone after the next save. If an id appears twice, the later mark
// wins: "s7" true and then "s7" false gives false.
std::vector<PluginConfig> default_plugin_catalogue(const std::filesystem::path& file) {
  auto list = defaults();
  if (auto marks = saved_marks(file)) {
    for (const auto& [id, installed] : *marks) {
      for (auto& entry : list) {
        if (entry.id == id) entry.installed = installed;
      }
    }
  }
  return list;
}

Status save_plugin_catalogue(const std::filesystem::path& file, const std::vector<PluginConfig>& list) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);  // a failure shows in the write
  // The ordered type writes members as they are inserted; the plain json type would sort them by
  // key.
  nlohmann::ordered_json doc = nlohmann::ordered_json::array();
  for (const auto& p : list) {
    doc.push_back({{"id", p.id}, {"name", p.name}, {"installed", p.installed}, {"desc", p.desc}, {"coming_soon", p.coming_soon}});
  }
  return core::write_file_atomically(file, doc.dump(2));
}

namespace {

nlohmann::json catalogue_json(const std::vector<PluginConfig>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& p : list) {
    out.push_back({{"id", p.id}, {"name", p.name}, {"installed", p.installed}, {"desc", p.desc}, {"coming_soon", p.coming_soon}});
  }
  return out;
}

}  // namespace

void register_plugin_routes(http::Router& router, std::optional<std::filesystem::path> catalogue) {
  // The default path is worked out on each call, not once at registration. Both handlers keep
  // their own copy of this lambda.
  auto file = [catalogue] { return catalogue.value_or(plugin_catalogue_path()); };
  router.get("/api/plugins", [file](http::Request&) {
    return http::status_success({{"plugins", catalogue_json(default_plugin_catalogue(file()))}});
  });
  router.post("/api/plugins/toggle", [file](http::Request& r) {
    auto payload = http::decode_body<database::records::PluginTogglePayload>(r.header("content-type"), r.body);
    if (!payload) return http::refusal(payload);
    const auto path = file();
    // Starts from the file's current marks, because the save replaces the whole file and would
    // otherwise reset the other entries.
    auto list = default_plugin_catalogue(path);
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.id == payload.value->id; });
    if (found == list.end()) return http::status_error(kPluginNotFoundText);
    // Sets the value that was sent rather than flipping the old one, so repeating a request gives
    // the same result.
    found->installed = payload.value->installed;
    // After a failed save the changed list is simply discarded, and the next request reads its
    // marks from the file again.
    if (auto saved = save_plugin_catalogue(path, list); !saved) {
      core::logger(kServerLogTarget)->error("{} plug-in catalogue not saved: {}", http::kApiLogPrefix, saved.error());
      return http::status_error(std::string(kPluginSaveFailedText) + saved.error());
    }
    return http::status_success({{"plugins", catalogue_json(list)}});
  });
}

}  // namespace tavrix::server::accounts
