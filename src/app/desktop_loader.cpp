#include "app/desktop_loader.h"

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

#include <string>

namespace tavrix::app {

desktop::DesktopParts load_desktop(desktop::DesktopShellOptions options, const std::filesystem::path& module_dir) {
  desktop::DesktopParts parts;
  if (!shell::has_display()) {
    parts.shell = shell::make_headless_shell();
    return parts;
  }
  // The module's libraries may start threads of their own while they load; they must never
  // take the stop signals, which the shell's loop handles.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  // Kept loaded for the life of the process: GTK cannot be unloaded.
  const std::string file = (module_dir / desktop::kDesktopModuleFile).string();
  void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  using Entry = const desktop::DesktopModule* (*)();
  const Entry entry = module != nullptr ? reinterpret_cast<Entry>(::dlsym(module, desktop::kDesktopModuleEntry)) : nullptr;
  if (entry == nullptr) {
    const char* reason = ::dlerror();
    parts.shell = shell::make_headless_shell(std::string(kDesktopModuleMissingLine) + (reason ? reason : file));
    return parts;
  }
  return entry()->make(std::move(options));
}

}  // namespace tavrix::app
