// Facts about the installation and the machine: get_app_version, get_app_data_path,
// get_local_ip, get_system_telemetry, set_lang; and the two ways the front end ends the
// application, force_close_app and app_close_confirmed. Their bodies never fail.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/result.h"
#include "shell/local_ip.h"

namespace tavrix::ipc { class Registry; }

namespace tavrix::shell {

inline constexpr const char* kLangFileName = "lang.json";

// Documents/Tavrix as text; the relative "Tavrix" when the Documents folder is unknown.
std::string app_data_path_text();

// {"lang":<code>} as compact JSON, the file's whole content.
Status write_lang_file(const std::filesystem::path& app_data_dir, const std::string& lang);

struct AppInfoOptions {
  std::string local_ip_probe_address = kDefaultRouteProbeAddress;
  std::uint16_t local_ip_probe_port = kDefaultRouteProbePort;
  std::chrono::milliseconds telemetry_sample{100};
  // Ends the process at once; engines, servers and files are not stopped first (the front end
  // saved its work before asking). Tests pass a recorder.
  std::function<void(int exit_code)> exit_process;  // empty: shell::exit_process
  std::function<std::filesystem::path()> app_data_dir;  // empty: core::app_data_dir
};

void register_app_info_commands(ipc::Registry& registry, AppInfoOptions options = {});

}  // namespace tavrix::shell
