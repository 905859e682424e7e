/*
 * Registers synchronous commands whose handlers share one immutable set of options. Registration
 * first fills the empty hooks with the real functions, then moves the options into shared
 * ownership, so the handlers stay valid after it returns.
 */
#include "shell/app_info_commands.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "core/file_write.h"
#include "core/logging.h"
#include "core/places.h"
#include "ipc/registry.h"
#include "shell/app_context.h"
#include "shell/process_exit.h"
#include "shell/process_telemetry.h"
#include "shell/system_log_commands.h"

namespace tavrix::shell {
namespace {

using json = nlohmann::json;
using ipc::Args;
using ipc::CallContext;

}  // namespace

std::string app_data_path_text() {
  if (auto product = core::product_dir()) return product->string();
  return core::kProductFolder;
}

Status write_lang_file(const std::filesystem::path& app_data_dir, const std::string& lang) {
  // The replace handler swaps invalid UTF-8 for the replacement character; the default one would
  // throw from dump. A lang of "ko" gives {"lang":"ko"}.
  return core::write_file_atomically(app_data_dir / kLangFileName,
                                     json{{"lang", lang}}.dump(-1, ' ', false, json::error_handler_t::replace));
}

void register_app_info_commands(ipc::Registry& registry, AppInfoOptions options) {
  // Calling an empty std::function throws, so both hooks are filled before any handler can use
  // them.
  if (!options.exit_process) options.exit_process = [](int code) { shell::exit_process(code); };
  if (!options.app_data_dir) options.app_data_dir = core::app_data_dir;
  auto shared = std::make_shared<const AppInfoOptions>(std::move(options));

  registry.add_sync("get_app_version", {}, [](const Args&, const CallContext&) -> Result<json> {
    return json(std::string(app_identity().version));
  });
  registry.add_sync("get_app_data_path", {},
                    [](const Args&, const CallContext&) -> Result<json> { return json(app_data_path_text()); });
  registry.add_sync("get_local_ip", {}, [shared](const Args&, const CallContext&) -> Result<json> {
    return json(local_ip_toward(shared->local_ip_probe_address, shared->local_ip_probe_port));
  });
  registry.add_sync("get_system_telemetry", {}, [shared](const Args&, const CallContext&) -> Result<json> {
    return telemetry_json(sample_system_telemetry(shared->telemetry_sample));
  });
  registry.add_sync("set_lang", {ipc::required("lang", ipc::ArgType::kText)},
                    [shared](const Args& args, const CallContext&) -> Result<json> {
                      // The folder is asked for at every call. A failed write is only logged, and
                      // the front end gets null either way.
                      if (auto written = write_lang_file(shared->app_data_dir(), args.text("lang")); !written)
                        core::logger(kShellLogTarget)->warn("set_lang: {}", written.error());
                      return json(nullptr);
                    });
  // Both names get the same handler, which exits with code 0. The handler does not capture the
  // loop variable, so nothing depends on it after registration.
  for (const char* name : {"force_close_app", "app_close_confirmed"}) {
    registry.add_sync(name, {}, [shared](const Args&, const CallContext&) -> Result<json> {
      shared->exit_process(0);
      return json(nullptr);  // only reached when the exit was replaced (tests)
    });
  }
}

}  // namespace tavrix::shell
