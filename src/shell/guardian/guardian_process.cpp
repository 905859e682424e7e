#include "shell/guardian/guardian_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

#include "core/app_version.h"
#include "core/file_write.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/places.h"
#include "core/system_log.h"
#include "shell/guardian/fatal_hook.h"
#include "shell/guardian/guardian_program.h"
#include "shell/guardian/instance_channel.h"
#include "shell/guardian/instance_lock.h"
#include "shell/system_log_commands.h"
#include "shell/update/updater.h"

extern char** environ;

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;

// The child the stop signals are passed on to; 0 while none runs.
volatile sig_atomic_t g_child_pid = 0;
volatile sig_atomic_t g_stop_requested = 0;

void forward_stop(int) {
  g_stop_requested = 1;
  const pid_t child = g_child_pid;
  if (child > 0) ::kill(child, SIGTERM);
}

// Ctrl-C or a service manager's SIGTERM reaches the guardian: the application is asked to stop,
// ends with code 0, and the guardian then ends as after any clean exit.
void install_stop_forwarding() {
  struct sigaction action {};
  action.sa_handler = forward_stop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

std::optional<std::string> own_executable() {
  std::error_code ec;
  const fs::path path = fs::read_symlink("/proc/self/exe", ec);
  if (ec || path.empty()) return std::nullopt;
  return path.string();
}

std::chrono::milliseconds delay_from_env(const char* name, std::chrono::milliseconds fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr) return fallback;
  if (auto ms = core::parse_u32(text)) return std::chrono::milliseconds(*ms);
  return fallback;
}

// The child inherits the environment, the working folder and the standard streams.
Result<long> spawn_child(std::vector<std::string> command) {
  std::vector<char*> argv;
  for (auto& part : command) argv.push_back(part.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) return make_error(std::strerror(rc));
  g_child_pid = pid;
  // A stop that arrived while the child was being started had no child to reach yet.
  if (g_stop_requested != 0) ::kill(pid, SIGTERM);
  return static_cast<long>(pid);
}

Result<int> wait_child(long pid) {
  int status = 0;
  pid_t got = -1;
  do {
    got = ::waitpid(static_cast<pid_t>(pid), &status, 0);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return make_error(std::strerror(errno));
  g_child_pid = 0;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return make_error("unexpected wait status " + std::to_string(status));
}

}  // namespace

std::string guardian_log_headline(const GuardianEvent& event) {
  return "[Guardian] " + event.event + " — " + event.message;
}

void guardian_log(const GuardianEvent& event) {
  core::console_error_line(kGuardianLinePrefix + ("[" + event.event + "] ") + event.message);
  auto file = core::system_log_path();
  if (!file) return;
  // Failures to record are not the guardian's to act on; the line above was written.
  (void)core::add_system_log_entry(
      *file, core::SystemLogEntry{guardian_log_headline(event), kGuardianStack, kGuardianComponent, event.resolved, {}});
}

int guardian_main() {
  core::init_logging();
  install_fatal_error_hook();
  const auto executable = own_executable();
  if (!executable) fatal_error(kNoExecutablePathText);

  // Held for the guardian's whole life and shared with every application it starts.
  InstanceLock lock(core::app_data_dir());
  if (lock.state() == InstanceLock::State::kTakenByAnother) {
    core::console_line(ask_running_instance_to_show_main(core::app_data_dir()) ? kShownRunningLine : kAlreadyRunningLine);
    return 0;
  }
  lock.share_with_next_process();
  ::setenv(kGuardianPidVariable, std::to_string(::getpid()).c_str(), 1);
  install_stop_forwarding();

  std::optional<fs::path> pid_file;
  if (auto product = core::product_dir()) {
    std::error_code ec;
    fs::create_directories(*product / "logs", ec);
    pid_file = *product / "logs" / kGuardianPidFile;
    // Whole or not at all: whoever finds the file reads the number, never an empty file.
    (void)core::write_file_atomically(*pid_file, std::to_string(::getpid()));
  }

  GuardianOptions options;
  options.restart_step = delay_from_env(kRestartStepVariable, options.restart_step);
  options.failure_delay = delay_from_env(kFailureDelayVariable, options.failure_delay);
  // Chosen at every start: an update installed while the application ran is started by the
  // restart that follows it.
  GuardianSeams seams = process_seams({*executable, kChildArgument});
  seams.spawn = [running = fs::path(*executable), prefix = default_install_prefix()] {
    const fs::path program = application_program(running, core::kAppVersion, installed_version(prefix));
    if (program != running) core::logger(kShellLogTarget)->info("starting the installed {}", program.string());
    return spawn_child({program.string(), kChildArgument});
  };
  run_guardian(seams, options);

  if (pid_file) {
    std::error_code ec;
    fs::remove(*pid_file, ec);
  }
  return 0;
}

GuardianSeams process_seams(std::vector<std::string> command) {
  GuardianSeams seams;
  seams.spawn = [command] { return spawn_child(command); };
  seams.wait = wait_child;
  seams.now = [] { return std::chrono::steady_clock::now(); };
  seams.sleep = [](std::chrono::milliseconds d) {
    // In short steps, so a stop request during a restart delay ends the guardian at once.
    const auto until = std::chrono::steady_clock::now() + d;
    while (g_stop_requested == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
          until - std::chrono::steady_clock::now(), std::chrono::milliseconds(50)));
  };
  seams.stop_requested = [] { return g_stop_requested != 0; };
  seams.log = guardian_log;
  return seams;
}

}  // namespace tavrix::shell
