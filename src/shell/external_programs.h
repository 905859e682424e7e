// Programs outside this one: the native viewer, started on a page of a project, and the
// remote-support tool's download address, handed to the desktop's default handler. Programs are
// looked up beside the running executable, never in the working folder, so a file dropped
// into whatever folder the application was started from is never run.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"

namespace tavrix::ipc { class Registry; }

namespace tavrix::shell {

inline constexpr const char* kViewerProgram = "TavrixViewer";
inline constexpr const char* kViewerTarget = "linux-x64";
// In a development checkout the executable sits in this folder of the checkout, beside which
// the viewer project keeps its build.
inline constexpr const char* kDevelopmentBuildFolder = "build";
inline constexpr const char* kViewerLaunchedText = "Native viewer launched successfully";
inline constexpr const char* kViewerNotFoundText =
    "Native viewer executable not found. Compile the native viewer project first.";
inline constexpr const char* kViewerLaunchFailedText = "Failed to launch native viewer: ";
inline constexpr const char* kLaunchLinePrefix = "[Shell] Launching Native Viewer for page: ";
inline constexpr const char* kNoRemoteSupportUrlText = "No remote-support download address is configured";
inline constexpr const char* kNoInstallerStoreUrlText = "No installer store address is configured";
inline constexpr const char* kBadInstallerVersionText = "Not an installer version: ";

// The installer of a version in the installer store: base + "/program/Tavrix_" + version +
// "_x64-setup.exe"; the version is dotted digits or "latest", anything else is refused, so a
// page can only ever open an installer address of the configured store.
Result<std::string> installer_address(const std::string& store_base, const std::string& version);

// The folder of the running executable.
std::filesystem::path executable_folder();

// <base>/native_viewer/bin/Release/<target>/TavrixViewer, else the same under Debug; the base
// is the executable's folder, or the checkout above it in the development layout.
std::optional<std::filesystem::path> find_native_viewer(const std::filesystem::path& executable_dir);

// Starts the program with the arguments and does not wait for it (its exit is collected in the
// background); the error is the system's text.
Status start_detached(const std::filesystem::path& program, const std::vector<std::string>& arguments);

struct ExternalProgramOptions {
  std::function<std::filesystem::path()> executable_dir = executable_folder;
  // The remote-support download address (install.json by default).
  std::function<Result<std::string>()> remote_support_url;
  // The installer store's base address (install.json by default).
  std::function<Result<std::string>()> installer_store_url;
  // Hands an address to the desktop's default handler (xdg-open by default).
  std::function<Status(const std::string&)> open_url;
};

void register_external_program_commands(ipc::Registry& registry, ExternalProgramOptions options = {});

}  // namespace tavrix::shell
