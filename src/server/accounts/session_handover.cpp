/*
 * Carries the live sessions of one process to the next through a single sealed file. Saving takes
 * SessionStore::live(), puts it in a JSON record with the time of writing, seals the text and
 * writes it atomically; adopting runs that path backwards and gives each usable entry to
 * SessionStore::adopt(). The two sides are tied together only by the JSON key names, so a key
 * renamed in one must be renamed in the other.
 */
#include "server/accounts/session_handover.h"

#include <nlohmann/json.hpp>

#include "core/file_read.h"
#include "core/file_write.h"
#include "core/places.h"
#include "database/token_protect.h"
#include "server/accounts/session_store.h"

namespace tavrix::server::accounts {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Wall-clock time, because the value is compared in another process, where a steady clock's
// readings need not be comparable.
long long millis(WallClock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace

fs::path session_handover_path() { return core::app_data_dir() / kSessionHandOverFile; }

Status save_sessions_for_restart(const SessionStore& sessions, const fs::path& file, WallClock::time_point now) {
  json list = json::array();
  for (const auto& [token, session] : sessions.live()) {
    list.push_back({{"token", token},
                    {"user", session.user},
                    {"project", session.project},
                    {"monitoring", session.permissions.monitoring},
                    {"control", session.permissions.control},
                    {"admin", session.permissions.admin}});
  }
  // The tokens are secrets: the whole record is sealed, and the file is the owner's only.
  auto sealed = database::protect_token(json{{"written", millis(now)}, {"sessions", list}}.dump());
  if (!sealed) return make_error(sealed.error());
  return core::write_file_atomically(file, *sealed, core::kPrivateFileMode);
}

std::size_t adopt_sessions_after_restart(SessionStore& sessions, const fs::path& file, WallClock::time_point now) {
  const auto text = core::read_file_text(file);
  std::error_code ignored;
  // Removed before the content is judged, so a record refused below is not left for a later start.
  fs::remove(file, ignored);
  if (!text || !database::is_sealed_token(*text)) return 0;
  const auto clear = database::restore_token(*text);
  if (!clear) return 0;
  // With exceptions off, malformed text gives a discarded value, which the is_object() test then
  // refuses.
  const json record = json::parse(*clear, nullptr, false);
  if (!record.is_object() || !record.contains("written") || !record["written"].is_number_integer()) return 0;
  const long long age = millis(now) - record["written"].get<long long>();
  // With a life of 180 s, an age of 180000 ms still passes and 180001 does not; a negative age
  // means the clock was set back.
  if (age < 0 || age > std::chrono::duration_cast<std::chrono::milliseconds>(kSessionHandOverLife).count()) return 0;
  std::size_t adopted = 0;
  for (const auto& item : record.value("sessions", json::array())) {
    if (!item.is_object() || !item.value("token", json()).is_string()) continue;
    Session session;
    session.user = item.value("user", "");
    session.project = item.value("project", "");
    session.permissions.monitoring = item.value("monitoring", false);
    session.permissions.control = item.value("control", false);
    session.permissions.admin = item.value("admin", false);
    if (session.user.empty()) continue;
    sessions.adopt(item["token"].get<std::string>(), std::move(session));
    ++adopted;
  }
  return adopted;
}

}  // namespace tavrix::server::accounts
