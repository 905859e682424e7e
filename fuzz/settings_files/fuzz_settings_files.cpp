// The small settings files the program reads at start: web_auto_start.txt, mobile_auto_start.txt,
// mobile_token.txt and install.json. The first byte picks the file; the rest is written as its
// content in a temporary home, then read back by the program's own loader.
//
// Oracle beyond "no crash": web_auto_start.txt values survive being saved and read again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "common/temp_home.h"
#include "core/install_settings.h"
#include "server/server_settings.h"

namespace fs = std::filesystem;
namespace server = tavrix::server;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavrix::fuzz::use_temp_home("settings");
  return 0;
}

namespace {

void put(const fs::path& path, std::string_view content) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

void web(std::string_view content) {
  put(server::web_auto_start_path(), content);
  const auto loaded = server::load_web_auto_start();
  if (loaded != server::parse_web_auto_start(content)) {
    std::fprintf(stderr, "fuzz_settings_files: the file reads otherwise than its text\n");
    std::abort();
  }
  const auto again = server::parse_web_auto_start(server::format_web_auto_start(loaded));
  if (again != loaded) {
    std::fprintf(stderr, "fuzz_settings_files: web server settings changed on save and load\n");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      web(content);
      break;
    case 1:
      put(server::mobile_auto_start_path(), content);
      (void)server::load_mobile_auto_start();
      break;
    case 2:
      put(server::mobile_token_path(), content);
      (void)server::is_mobile_token_form(server::load_mobile_token());
      break;
    default:
      put(tavrix::core::install_settings_path(), content);
      (void)tavrix::core::load_install_settings();
      break;
  }
  return 0;
}
