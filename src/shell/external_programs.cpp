/*
 * Registers the commands that start something outside the application: the native viewer, the
 * remote-support address and an installer download. The registration fills in whichever option
 * functions the caller left empty, and the handlers keep copies of them. A handler first finds or
 * builds its target and then starts it, and the first failing step ends the command. With the
 * default options both routes meet in start_detached: the viewer directly, an address through
 * open_with_desktop. No state is kept from one call to the next.
 */
#include "shell/external_programs.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/install_settings.h"
#include "core/logging.h"
#include "ipc/registry.h"

extern char** environ;

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Release is tried before Debug, so a checkout holding both builds runs the Release one. The
// error_code overload makes a path that cannot be examined count as absent instead of throwing.
std::optional<fs::path> viewer_under(const fs::path& base) {
  for (const char* build : {"Release", "Debug"}) {
    const fs::path candidate = base / "native_viewer" / "bin" / build / kViewerTarget / kViewerProgram;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

Result<std::string> installed_remote_support_url() {
  auto settings = core::load_install_settings();
  if (!settings) return make_error(settings.error());
  // An address that is unset and one that is present but empty give the same error, so callers
  // never receive an empty address.
  if (!settings->remote_support_url || settings->remote_support_url->empty())
    return make_error(kNoRemoteSupportUrlText);
  return *settings->remote_support_url;
}

Result<std::string> installed_installer_store_url() {
  auto settings = core::load_install_settings();
  if (!settings) return make_error(settings.error());
  if (!settings->installer_store_url || settings->installer_store_url->empty())
    return make_error(kNoInstallerStoreUrlText);
  return *settings->installer_store_url;
}

// Decides what may become part of a download address. "latest" and "1.20.3" pass; "", "1.", ".1",
// "1..2", "1.2-beta" and anything over 32 characters do not. As only digits and single dots
// remain, a slash or a query sign cannot reach the address.
bool is_installer_version(const std::string& version) {
  if (version == "latest") return true;
  if (version.empty() || version.size() > 32 || version.front() == '.' || version.back() == '.') return false;
  for (std::size_t i = 0; i < version.size(); ++i) {
    const char c = version[i];
    // Reading version[i + 1] stays on a real character because a trailing dot was refused above;
    // that check has to stay ahead of this loop.
    if (c == '.' ? version[i + 1] == '.' : (c < '0' || c > '9')) return false;
  }
  return true;
}

Status open_with_desktop(const std::string& url) { return start_detached("/usr/bin/xdg-open", {url}); }

}  // namespace

fs::path executable_folder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path();
}

std::optional<fs::path> find_native_viewer(const fs::path& executable_dir) {
  if (auto found = viewer_under(executable_dir)) return found;
  // For an executable in /work/build this second look searches /work/native_viewer. The viewer
  // beside the executable still wins, since it was tried first.
  if (executable_dir.filename() == kDevelopmentBuildFolder) return viewer_under(executable_dir.parent_path());
  return std::nullopt;
}

Result<std::string> installer_address(const std::string& store_base, const std::string& version) {
  if (store_base.empty()) return make_error(kNoInstallerStoreUrlText);
  if (!is_installer_version(version)) return make_error(kBadInstallerVersionText + version);
  // Trailing slashes go, however many, so that "store/" and "store" both give "store/program/..."
  // with one slash between.
  std::string base = store_base;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/program/Tavrix_" + version + "_x64-setup.exe";
}

// Success means only that the program was started; what it does later, including a non-zero exit,
// is not reported to the caller.
Status start_detached(const fs::path& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of words, so words must be complete before this loop and
  // must outlive the spawn call. Adding a word afterwards could move the strings and leave argv
  // dangling.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Only the standard streams go with it: a descriptor a library left inheritable (a transfer's
  // socket) would keep a port or a file of the application for the program's whole life.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Closes descriptor 3 and everything above it in the child, leaving 0, 1 and 2.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // An absolute path: no search of PATH or the working folder.
  const int failed = ::posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so the text is made from that value and not from
  // errno.
  if (failed != 0) return make_error(std::strerror(failed));
  // A child that ends stays a zombie until its parent waits for it. The thread takes the pid by
  // value because it outlives this call.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return {};
}

void register_external_program_commands(ipc::Registry& registry, ExternalProgramOptions options) {
  if (!options.executable_dir) options.executable_dir = executable_folder;
  if (!options.remote_support_url) options.remote_support_url = installed_remote_support_url;
  if (!options.open_url) options.open_url = open_with_desktop;
  if (!options.installer_store_url) options.installer_store_url = installed_installer_store_url;

  // A failure here is an error Result, whereas the two commands below answer normally with
  // "success" false and an "error" text. A caller has to check each in its own way.
  registry.add_async(
      "launch_native_viewer", {ipc::required("pageId", ipc::ArgType::kText), ipc::required("projectPath", ipc::ArgType::kText)},
      [dir = options.executable_dir](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
        const std::string page = args.text("pageId");
        const std::string project = args.text("projectPath");
        core::console_line(kLaunchLinePrefix + page + ", project: " + project);
        const auto viewer = find_native_viewer(dir());
        if (!viewer) return make_error(kViewerNotFoundText);
        // Each argument is passed as one word with no shell in between, so spaces or quotes in the
        // project path need no escaping.
        if (auto started = start_detached(*viewer, {"--pageId=" + page, "--projectPath=" + project}); !started)
          return make_error(kViewerLaunchFailedText + started.error());
        return json(kViewerLaunchedText);
      });

  registry.add_async("launch_remote_support", {},
                     [url = options.remote_support_url, open = options.open_url](const ipc::Args&,
                                                                                 const ipc::CallContext&) -> Result<json> {
                       // The address is asked for at each call, not at registration, so a missing
                       // one fails this command and not the start-up.
                       auto address = url();
                       if (!address) return json{{"success", false}, {"error", address.error()}};
                       if (auto opened = open(*address); !opened)
                         return json{{"success", false}, {"error", opened.error()}};
                       return json{{"success", true}};
                     });

  // The page names a version only; the address is the store's, from the installation settings.
  registry.add_async("open_installer_download", {ipc::required("version", ipc::ArgType::kText)},
                     [store = options.installer_store_url, open = options.open_url](
                         const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       auto base = store();
                       if (!base) return json{{"success", false}, {"error", base.error()}};
                       // The version is checked before anything is opened; a refused one returns
                       // its error and the desktop is never called.
                       auto address = installer_address(*base, args.text("version"));
                       if (!address) return json{{"success", false}, {"error", address.error()}};
                       if (auto opened = open(*address); !opened)
                         return json{{"success", false}, {"error", opened.error()}};
                       return json{{"success", true}, {"url", *address}};
                     });
}

}  // namespace tavrix::shell
