// Project import of a ZIP package, as the import command runs it: the input is written to a
// temporary package file and imported into a temporary projects root and data folder.
//
// Oracle beyond "no crash": nothing is written outside the two folders (entry names and the
// package's root folder are confined to them).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "common/temp_home.h"
#include "core/event_sink.h"
#include "project/import.h"

namespace fs = std::filesystem;
namespace project = tavrix::project;

namespace {

fs::path g_work;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_work = tavrix::fuzz::use_temp_home("zip") / "work";
  fs::create_directories(g_work);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path package = g_work / "package.zip";
  {
    std::ofstream out(package, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  project::ProjectFolders folders{g_work / "projects", g_work / "data"};
  fs::create_directories(folders.root);
  fs::create_directories(folders.data_root);
  project::HeadlessOpenDialog dialog;
  tavrix::core::NullEventSink events;
  project::ImportRequest request{package.string(), /*overwrite=*/true};
  // Bounded below the production limits so that one input cannot take minutes to unpack.
  project::ImportLimits limits{1000, 16u << 20};
  (void)project::import_project(dialog, request, folders, events, limits);

  const std::set<std::string> in_work{"package.zip", "projects", "data"};
  const std::set<std::string> in_home{"work", "Documents", "data", "state", "config"};
  for (const auto& [folder, expected] : {std::pair{g_work, in_work}, std::pair{g_work.parent_path(), in_home}}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (!expected.count(entry.path().filename().string())) {
        std::fprintf(stderr, "fuzz_zip_import: the import wrote %s outside its folders\n", entry.path().c_str());
        std::abort();
      }
    }
  }
  std::error_code ec;
  fs::remove_all(folders.root, ec);
  fs::remove_all(folders.data_root, ec);
  return 0;
}
