/*
 * Finds windows that have gone silent while using much memory and has the host recover them.
 * CrashDetector runs run_crash_detector_pass on its loop; the pass first scans the heartbeats and
 * collects labels, then recovers those windows one after another. The heartbeats are the state
 * shared with the rest of the application: the scan re-stamps silent entries, and windows that no
 * longer exist are removed. If a living window cannot be recovered, the restart function is called
 * and the pass ends.
 */
#include "shell/guardian/crash_detector.h"

#include <fmt/format.h>

#include "core/logging.h"
#include "core/system_log.h"
#include "shell/guardian/guardian.h"
#include "shell/process_exit.h"
#include "shell/system_log_commands.h"

namespace tavrix::shell {
namespace {

// Fills only the functions that are empty. The constructor does this once and every pass does it
// again, so a pass called directly works with bare options too.
CrashDetectorOptions with_defaults(CrashDetectorOptions options) {
  if (!options.system_log) {
    options.system_log = [](std::string_view error, std::string_view stack, std::string_view component) {
      return core::append_system_log(error, stack, component);
    };
  }
  if (!options.restart) options.restart = [] { exit_process(kRestartExitCode); };
  return options;
}

core::EngineLoop::Options loop_options(const CrashDetectorOptions& options) {
  core::EngineLoop::Options loop;
  loop.name = kCrashDetectorName;
  loop.period = options.period;
  loop.first_delay = options.period;
  return loop;
}

}  // namespace

std::string unresponsive_window_line(std::string_view label, std::uint32_t memory_mb) {
  return fmt::format(
      "[OOM/Crash Detector] Webview process '{}' stopped responding! Last known memory: {} MB. Automatically "
      "injecting reload command (Ctrl+R equivalent).",
      label, memory_mb);
}

std::string crash_entry_error(std::string_view label) {
  return fmt::format("Webview Process Crash (Out of Memory or Deadlock) - {}", label);
}

// The seconds in the text are the limit, not the measured silence: a window silent for 50 s is
// still recorded with 45.
std::string crash_entry_stack(std::uint32_t memory_mb, std::chrono::seconds silence_limit) {
  return fmt::format(
      "The native Chromium/Edge WebView2 renderer process stopped responding to ping requests for {} seconds. Last "
      "known JS Heap Memory: {} MB. Memory limit exceeded or infinite loop occurred. The system forcefully injected "
      "a reload to recover.",
      silence_limit.count(), memory_mb);
}

std::string reload_requested_line(std::string_view label) {
  return fmt::format("[OOM/Crash Detector] Successfully requested reload for window '{}'", label);
}

std::string reload_failed_line(std::string_view label) {
  return fmt::format(
      "[OOM/Crash Detector] Failed to eval reload on window '{}'. Webview process is completely detached (HARD "
      "CRASH). Forcing full application restart.",
      label);
}

std::vector<std::string> run_crash_detector_pass(WindowHeartbeats& heartbeats, WindowHost& host,
                                                 const CrashDetectorOptions& given) {
  const CrashDetectorOptions options = with_defaults(given);
  auto log = core::logger(kShellLogTarget);
  std::vector<std::string> reload;
  heartbeats.scan([&](const std::string& label, WindowHeartbeats::Entry& entry, WindowHeartbeats::TimePoint now) {
    // Whole seconds are cut, not rounded: 45.9 s counts as 45 and passes, 46.0 s is over the
    // default limit.
    const auto silent = std::chrono::duration_cast<std::chrono::seconds>(now - entry.last_ping);
    if (silent <= options.silence_limit) return;
    // Stamped before the memory check, so a window that is acted on also gets a full new silence
    // period. Without this the next pass, 5 s later, would recover it again while it may still be
    // loading.
    entry.last_ping = now;
    if (entry.memory_mb < options.memory_limit_mb) return;
    log->error(unresponsive_window_line(label, entry.memory_mb));
    // A failed entry only leaves a warning; the window is recovered all the same.
    if (auto logged = options.system_log(crash_entry_error(label),
                                         crash_entry_stack(entry.memory_mb, options.silence_limit),
                                         kCrashComponentStack);
        !logged)
      log->warn("{} {}", kCrashDetectorName, logged.error());
    reload.push_back(label);
  });

  for (const auto& label : reload) {
    // The window may have closed since the scan; its heartbeat is dropped so that later passes do
    // not report it again.
    if (!host.exists(label)) {
      heartbeats.remove(label);
      continue;
    }
    if (host.recover(label)) {
      log->warn(reload_requested_line(label));
      continue;
    }
    // Closed between the look-up and the recovery: nothing left to restart for.
    if (!host.exists(label)) {
      heartbeats.remove(label);
      continue;
    }
    log->error(reload_failed_line(label));
    options.restart();
    // Reached only when restart returns, as a replacement function may. The remaining windows are
    // then left alone, though their labels are still in the answer.
    break;
  }
  return reload;
}

// The heartbeats and the host are held by reference and must outlive the detector. The two
// arguments may be evaluated in either order, so loop_options may read only fields that a move
// leaves intact, such as the period, and not the functions.
CrashDetector::CrashDetector(WindowHeartbeats& heartbeats, WindowHost& host, CrashDetectorOptions options)
    : loop_(loop_options(options),
            [&heartbeats, &host, options = with_defaults(std::move(options))](std::stop_token) {
              run_crash_detector_pass(heartbeats, host, options);
            }) {}

}  // namespace tavrix::shell
