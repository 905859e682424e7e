/*
 * Exposes the updater to the user interface as three asynchronous commands. Checking and
 * downloading load fresh options, build an Updater and turn its errors into ordinary JSON replies,
 * so callers must look at the reply's fields. A download covers the whole chain of check, fetch,
 * verification and install, under a lock shared by its calls. The install command only restarts
 * the process, because the new version is already in place by then.
 */
#include "shell/update/update_commands.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "core/app_version.h"
#include "core/event_sink.h"
#include "core/install_settings.h"
#include "core/places.h"
#include "ipc/registry.h"
#include "shell/guardian/guardian.h"
#include "shell/process_exit.h"
#include "shell/update/setup_steps.h"
#include "shell/update/update_progress.h"

namespace tavrix::shell {
namespace {

using nlohmann::json;

// Three outcomes: an error gives hasUpdate false with an error text, an empty optional gives plain
// false, and a manifest gives true with latestVersion.
json check_reply(const std::string& current, const Result<std::optional<UpdateManifest>>& checked) {
  json reply{{"currentVersion", current}};
  if (!checked) {
    reply["hasUpdate"] = false;
    reply["error"] = checked.error();
  } else if (!*checked) {
    reply["hasUpdate"] = false;
  } else {
    reply["hasUpdate"] = true;
    reply["latestVersion"] = (*checked)->version;
  }
  return reply;
}

// The failure travels inside a successful Result, so the IPC layer sees a normal reply.
json failure(const std::string& error) { return json{{"success", false}, {"error", error}}; }

}  // namespace

Result<UpdaterOptions> installed_updater_options() {
  UpdaterOptions options;
  options.current_version = core::kAppVersion;
  options.download_dir = core::app_state_dir() / kUpdateFolder;
  options.install_prefix = default_install_prefix();
  auto settings = core::load_install_settings();
  if (!settings) return make_error(settings.error());
  // Missing settings become empty strings, which Updater::create refuses with a specific message.
  options.manifest_url = settings->update_manifest_url.value_or("");
  options.public_key = settings->update_public_key.value_or("");
  // An empty path counts as not set; passing it on would name a CA file that cannot be opened.
  if (settings->update_ca_file && !settings->update_ca_file->empty()) options.ca_file = *settings->update_ca_file;
  return options;
}

void register_update_commands(ipc::Registry& registry, core::EventSink& events, UpdateCommandOptions options) {
  // Callers may replace either function; an empty one gets its default here, before the handlers
  // capture it.
  if (!options.options) options.options = installed_updater_options;
  if (!options.restart) options.restart = [] { exit_process(kRestartExitCode); };
  auto settings = std::move(options.options);
  // Held by shared pointer because a mutex cannot be copied into the handler, and it has to live
  // as long as the handler does.
  auto download_lock = std::make_shared<std::mutex>();

  registry.add_async("check_for_update", {}, [settings](const ipc::Args&, const ipc::CallContext&) -> Result<json> {
    auto opts = settings();
    // The version is copied before opts is moved into the updater. If the options could not be
    // loaded, the built-in version still fills the reply.
    const std::string current = opts ? opts->current_version : std::string(core::kAppVersion);
    if (!opts) return check_reply(current, make_error(opts.error()));
    auto updater = Updater::create(std::move(*opts));
    if (!updater) return check_reply(current, make_error(updater.error()));
    return check_reply(current, updater->check());
  });

  // The handler keeps a reference to events, so the sink must outlive the registered command.
  registry.add_async("download_update", {},
                     [settings, download_lock, &events](const ipc::Args&, const ipc::CallContext&) -> Result<json> {
                       // Trying instead of waiting lets a second call return immediately. The lock
                       // is held until the handler returns, so the install is covered too.
                       std::unique_lock running(*download_lock, std::try_to_lock);
                       if (!running.owns_lock()) return failure(kDownloadRunningText);
                       auto opts = settings();
                       if (!opts) return failure(opts.error());
                       auto updater = Updater::create(std::move(*opts));
                       if (!updater) return failure(updater.error());
                       // The manifest is fetched again, so the download does not depend on an
                       // earlier check_for_update or on its possibly outdated result.
                       auto checked = updater->check();
                       if (!checked) return failure(checked.error());
                       if (!*checked) return failure(kNoUpdateText);
                       UpdateProgress progress(UpdateProgress::Clock::now());
                       // The callback runs during the transfer and uses progress by reference,
                       // which is fine because download returns before progress goes out of scope.
                       auto package = updater->download(**checked, [&](std::uint64_t length,
                                                                       std::optional<std::uint64_t> total) {
                         if (auto percent = progress.on_chunk(length, total, UpdateProgress::Clock::now()))
                           events.emit(kProgressEvent, std::to_string(*percent));
                       });
                       if (!package) return failure(package.error());
                       if (auto installed = updater->install(*package, (*checked)->version); !installed)
                         return failure(installed.error());
                       // Sent only after the install succeeded, so a listener may offer the
                       // restart on this event.
                       events.emit(kDownloadedEvent, "true");
                       return json{{"success", true}};
                     });

  registry.add_async("install_update", {},
                     [restart = std::move(options.restart)](const ipc::Args&, const ipc::CallContext&) -> Result<json> {
                       restart();
                       return json(nullptr);
                     });
}

}  // namespace tavrix::shell
