/*
 * Resolves the program's folders from environment variables and keeps track of the current
 * project. Nothing is cached, so a changed variable takes effect at the next call. The Documents
 * side can be unknown, which shows as nullopt, while the app data and state folders fall back to
 * the account's home and then to the root. The project path lives in a small text file in the app
 * data folder with a copy in the product folder: recording writes both, and start-up turns to the
 * copy when the first file names no project, then writes that file again.
 */
#include "core/places.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <system_error>

#include "core/file_read.h"
#include "core/file_write.h"
#include "core/logging.h"
#include "core/text.h"

namespace tavrix::core {
namespace {

// A variable set to the empty string counts as unset, so callers may look at the first character
// of the result without a size check.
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
  // The entry's strings point into buffer, so the path is copied out before buffer is destroyed. A
  // failed lookup or a home that is not absolute ends at the root below.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return fs::path(found->pw_dir);
  }
  return fs::path("/");
}

// One line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path in quotes.
std::optional<fs::path> documents_from_user_dirs(const fs::path& home) {
  fs::path config = absolute_env_path("XDG_CONFIG_HOME").value_or(home / ".config");
  const auto text = read_file_text(config / "user-dirs.dirs");
  if (!text) return std::nullopt;
  std::istringstream in(*text);
  std::optional<fs::path> found;
  std::string line;
  while (std::getline(in, line)) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] == '#') continue;
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR";
    // This is only a prefix test. A longer key such as XDG_DOCUMENTS_DIRS passes it but fails the
    // next one, which wants '=' after optional blanks.
    if (line.compare(i, kKey.size(), kKey) != 0) continue;
    i = line.find_first_not_of(" \t", i + kKey.size());
    if (i == std::string::npos || line[i] != '=') continue;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line[i] != '"') continue;
    std::string value;
    bool closed = false;
    for (++i; i < line.size(); ++i) {
      // A backslash makes the next character literal, so an escaped quote joins the value instead
      // of closing it.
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
    // $HOME must stand alone or be followed by a slash. "$HOMEWORK/x" is therefore not expanded
    // and, having no leading slash, the line is skipped.
    if (value.compare(0, kHome.size(), kHome) == 0 &&
        (value.size() == kHome.size() || value[kHome.size()] == '/')) {
      // Appending an absolute path with the / operator would replace home, so the leading slashes
      // go first: "$HOME/Docs" leaves "Docs" and gives home / "Docs".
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

// The last component of a project path, trailing separators ignored; nullopt when it has none
// that names a folder.
std::optional<std::string> last_component(std::string_view path) {
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  // "/srv/plant//" has been trimmed to "/srv/plant" by now and yields "plant"; "/" has been
  // trimmed to nothing and is refused below.
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (last.empty() || last == "." || last == ".." || !is_valid_utf8(last) ||
      last.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(last);
}

}  // namespace

std::optional<fs::path> documents_dir() {
  auto home = home_dir();
  // HOME is required first: without it the result is nullopt even when XDG_DOCUMENTS_DIR is set.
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
    // Missing parents are created too, and a folder that already exists is no error. After a
    // failure the loop goes on, so one bad folder does not keep the others from being made.
    fs::create_directories(*product / sub, ec);
    if (ec) {
      logger(kCoreLogTarget)->error("Cannot create {}: {}", (*product / sub).string(), ec.message());
      ok = false;
    }
  }
  return ok;
}

fs::path projects_root() {
  if (auto product = product_dir()) return *product / "projects";
  std::error_code ec;
  // If the working folder cannot be determined, current_path(ec) returns an empty path and the
  // result stays relative.
  return fs::current_path(ec) / kProductFolder / "projects";
}

std::string project_folder_name(std::string_view project_path) {
  return last_component(project_path).value_or(kDefaultProject);
}

std::optional<std::string> recorded_project_path() {
  std::optional<std::string> text = read_file_trimmed(app_data_dir() / kLastProjectFile);
  if (!text || text->empty()) return std::nullopt;
  return text;
}

Status record_current_project(const std::string& project_path) {
  Status first = write_file_atomically(app_data_dir() / kLastProjectFile, project_path);
  if (!first) logger(kCoreLogTarget)->warn("Cannot write {}: {}", kLastProjectFile, first.error());
  if (auto product = product_dir()) {
    Status copy = write_file_atomically(*product / kLastProjectFile, project_path);
    if (!copy) {
      logger(kCoreLogTarget)->warn("Cannot write the copy of {}: {}", kLastProjectFile, copy.error());
      // The copy's error is returned only when the main write succeeded; otherwise the earlier
      // error wins at the end.
      if (first) return copy;
    }
  }
  return first;
}

std::optional<std::string> remembered_project_folder(const std::string& remembered) {
  std::optional<std::string> last;
  // "/srv/plant/" iterates as "/", "srv", "plant" and an empty part, which leaves "plant". A ".."
  // is remembered like a name, so a path ending in it is refused below, while "a/../b" gives "b".
  for (const auto& part : fs::path(remembered)) {
    const std::string text = part.string();
    if (text.empty() || text == "." || text == "/") continue;
    last = text;
  }
  if (!last || *last == "..") return std::nullopt;
  return last;
}

DatabaseChoice choose_startup_database(const fs::path& app_data, const std::optional<fs::path>& product) {
  auto choice_for = [&](const std::string& name) {
    return DatabaseChoice{app_data / "data" / name / "scada.db", name, false};
  };
  const fs::path local = app_data / kLastProjectFile;
  if (auto text = read_file_trimmed(local)) {
    // A local file that names no folder, such as one holding just "/", is treated like a missing
    // one and the search moves on to the copy.
    if (auto name = remembered_project_folder(*text)) return choice_for(*name);
  }
  if (!product) return choice_for(kDefaultProject);
  const std::optional<std::string> copy = read_file_trimmed(*product / kLastProjectFile);
  const std::optional<std::string> name = copy ? remembered_project_folder(*copy) : std::nullopt;
  if (!name) return choice_for(kDefaultProject);
  // Start-up goes on without the local file: the copy still names the project.
  if (Status restored = write_file_atomically(local, *copy); !restored) {
    logger(kCoreLogTarget)->warn("Cannot restore {}: {}", local.string(), restored.error());
  }
  console_line(kRestoredLastProjectLine + *copy);
  DatabaseChoice choice = choice_for(*name);
  choice.restored_from_documents = true;
  return choice;
}

// This runs the whole start-up choice, so a call may also rewrite the local file and print the
// restore line.
std::string current_project_name() { return choose_startup_database(app_data_dir(), product_dir()).project_name; }

fs::path current_project_dir() {
  // Only the app data file is consulted, not the product copy. While that file is missing, the
  // default project's folder is returned.
  if (auto recorded = recorded_project_path()) return fs::path(*recorded);
  return app_data_dir() / "projects" / kDefaultProject;
}

fs::path project_database_path(const std::string& project_name) {
  return app_data_dir() / "data" / project_name / "scada.db";
}

}  // namespace tavrix::core
