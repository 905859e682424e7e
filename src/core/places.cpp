#include "core/places.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "core/logging.h"
#include "core/text.h"

namespace tavrix::core {
namespace {

std::optional<std::string> env_value(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

// An XDG base variable counts only when it is an absolute path (relative ones are invalid).
std::optional<fs::path> absolute_env_path(const char* name) {
  auto v = env_value(name);
  if (!v || (*v)[0] != '/') return std::nullopt;
  return fs::path(*v);
}

std::optional<fs::path> home_dir() {
  if (auto home = env_value("HOME")) return fs::path(*home);
  return std::nullopt;
}

// Without HOME the account's home from the password database still gives the data folders.
fs::path home_or_account_home() {
  if (auto home = home_dir()) return *home;
  std::string buffer(16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return fs::path(found->pw_dir);
  }
  return fs::path("/");
}

// One line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path in quotes.
std::optional<fs::path> documents_from_user_dirs(const fs::path& home) {
  fs::path config = absolute_env_path("XDG_CONFIG_HOME").value_or(home / ".config");
  std::ifstream in(config / "user-dirs.dirs");
  if (!in) return std::nullopt;
  std::optional<fs::path> found;
  std::string line;
  while (std::getline(in, line)) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] == '#') continue;
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR";
    if (line.compare(i, kKey.size(), kKey) != 0) continue;
    i = line.find_first_not_of(" \t", i + kKey.size());
    if (i == std::string::npos || line[i] != '=') continue;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line[i] != '"') continue;
    std::string value;
    bool closed = false;
    for (++i; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    if (!closed) continue;
    fs::path path;
    constexpr std::string_view kHome = "$HOME";
    if (value.compare(0, kHome.size(), kHome) == 0 &&
        (value.size() == kHome.size() || value[kHome.size()] == '/')) {
      std::string rest = value.substr(kHome.size());
      while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
      path = rest.empty() ? home : home / rest;
    } else if (!value.empty() && value[0] == '/') {
      path = value;
    } else {
      continue;
    }
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    found = fs::path(text);  // the last valid line wins, as the shell would read it
  }
  return found;
}

std::optional<std::string> read_trimmed(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return std::string(trim(text.str()));
}

// A project name becomes a folder name: one normal path component, nothing that climbs out.
bool is_single_component(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

constexpr const char* kLastProjectFile = ".last_project";

}  // namespace

std::optional<fs::path> documents_dir() {
  auto home = home_dir();
  if (!home) return std::nullopt;
  if (auto explicit_dir = absolute_env_path("XDG_DOCUMENTS_DIR")) return explicit_dir;
  if (auto from_file = documents_from_user_dirs(*home)) return from_file;
  return *home / "Documents";
}

std::optional<fs::path> product_dir() {
  auto documents = documents_dir();
  if (!documents) return std::nullopt;
  return *documents / kProductFolder;
}

fs::path app_data_dir() {
  fs::path base = absolute_env_path("XDG_DATA_HOME").value_or(home_or_account_home() / ".local/share");
  return base / kAppIdentifier;
}

fs::path app_state_dir() {
  fs::path base = absolute_env_path("XDG_STATE_HOME").value_or(home_or_account_home() / ".local/state");
  return base / kAppIdentifier;
}

bool ensure_product_folders() {
  auto product = product_dir();
  if (!product) return false;
  bool ok = true;
  for (const char* sub : {"logs", "data", "projects", "history"}) {
    std::error_code ec;
    fs::create_directories(*product / sub, ec);
    if (ec) {
      logger("tavrix_lib::places")->error("Cannot create {}: {}", (*product / sub).string(), ec.message());
      ok = false;
    }
  }
  return ok;
}

std::string current_project_name() {
  const fs::path local = app_data_dir() / kLastProjectFile;
  std::optional<std::string> name = read_trimmed(local);
  std::error_code ec;
  if (!name && !fs::exists(local, ec)) {
    if (auto product = product_dir()) {
      const fs::path copy = *product / kLastProjectFile;
      name = read_trimmed(copy);
      if (name) {
        fs::create_directories(local.parent_path(), ec);
        fs::copy_file(copy, local, fs::copy_options::overwrite_existing, ec);
        if (ec) {
          logger("tavrix_lib::places")->warn("Cannot restore {} from {}: {}", local.string(), copy.string(),
                                             ec.message());
        }
      }
    }
  }
  if (!name || name->empty()) return kDefaultProject;
  if (!is_single_component(*name)) {
    logger("tavrix_lib::places")->warn("Ignoring project name '{}' from {}: not a folder name", *name,
                                       kLastProjectFile);
    return kDefaultProject;
  }
  return *name;
}

fs::path current_project_dir() {
  std::optional<std::string> recorded = read_trimmed(app_data_dir() / kLastProjectFile);
  if (recorded && !recorded->empty()) return fs::path(*recorded);
  return app_data_dir() / "projects" / kDefaultProject;
}

fs::path project_database_path(const std::string& project_name) {
  return app_data_dir() / "data" / project_name / "scada.db";
}

}  // namespace tavrix::core
