#include "project/maintenance.h"

#include <array>
#include <string_view>
#include <vector>

#include "core/logging.h"
#include "database/pool.h"
#include "database/tag_values.h"
#include "database/sql_identifier.h"
#include "project/file_tree.h"
#include "project/project_log.h"
#include "tags/tag_history.h"

namespace tavrix::project {
namespace {

// The project files a browser may read; "alarms.alrm" too, so its alarm check can load the rules.
constexpr std::array<std::string_view, 9> kServedExtensions = {".spg", ".sst", ".sws", ".shs", ".srp",
                                                               ".stg", ".scf", ".proj", ".alrm"};
constexpr std::string_view kSettingsExtension = ".scf";

std::string join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += "; ";
    out += item;
  }
  return out;
}

}  // namespace

Result<std::string> read_served_project_file(const std::optional<std::string>& name, const std::filesystem::path& folder,
                                             bool with_settings) {
  if (!name || name->empty()) return make_error(kMissingNameText);
  const std::string_view whole = *name;
  const std::size_t dot = whole.rfind('.');
  const std::size_t separator = whole.find_last_of("/\\");
  const bool has_extension = dot != std::string_view::npos && dot > 0 &&
                             (separator == std::string_view::npos || dot > separator + 1);
  bool allowed = false;
  if (has_extension) {
    for (std::string_view extension : kServedExtensions) allowed = allowed || whole.substr(dot) == extension;
  }
  if (allowed && !with_settings) allowed = whole.substr(dot) != kSettingsExtension;
  if (!allowed) return make_error(kFileTypeNotAllowedText);
  // Only the last component is used, so no name can reach outside the folder.
  const std::string file = separator == std::string_view::npos ? *name : name->substr(separator + 1);
  std::optional<std::string> text;
  if (is_normal_component(file)) text = read_text_file(folder / file);
  if (!text) return make_error(kFileNotFoundText + file);
  return std::move(*text);
}

Status clean_history(const database::Pool& pool) {
  auto conn = pool.acquire();
  if (!conn) return make_error(kHistoryCleanFailedText + conn.error());
  std::vector<std::string> failures;
  std::vector<std::string> tables;
  if (auto history = tags::history_table_names(**conn)) {
    tables = std::move(*history);
  } else {
    failures.push_back("sqlite_master: " + history.error());
  }
  tables.push_back("alarm_history");
  tables.push_back("audit_log");
  // One prepared statement per table: the names come from the file and are quoted, never run as
  // a batch of text.
  for (const auto& table : tables) {
    auto done = (*conn)->execute("DELETE FROM " + database::quote_identifier(table));
    if (!done) failures.push_back(table + ": " + done.error());
  }
  auto vacuumed = (*conn)->execute("VACUUM");
  database::tag_rows_changed();  // a VACUUM may renumber the rowids of `tags`
  if (!vacuumed) failures.push_back("VACUUM: " + vacuumed.error());
  if (failures.empty()) return {};
  const std::string text = join(failures);
  core::logger(kProjectLogTarget)->warn("clean-history: {}", text);
  return make_error(kHistoryCleanFailedText + text);
}

Status vacuum_database(const database::Pool& pool) {
  auto done = pool.execute("VACUUM");
  database::tag_rows_changed();  // a VACUUM may renumber the rowids of `tags`
  if (!done) return make_error(kVacuumFailedText + done.error());
  return {};
}

}  // namespace tavrix::project
