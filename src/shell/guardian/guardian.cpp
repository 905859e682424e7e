/*
 * Keeps the application running by starting it, waiting for its end and deciding from the exit
 * code whether to start it again. Each turn of the loop in run_guardian is one spawn and one wait,
 * and whatever happens goes out as an event through the seams. One counter, local to the call,
 * covers both failed starts and crashes and ends the loop at the limit. Exit codes with an agreed
 * meaning are handled before the crash path, so they never add to it.
 */
#include "shell/guardian/guardian.h"

#include "core/number_text.h"

namespace tavrix::shell {
namespace {

using std::chrono::duration_cast;
using std::chrono::seconds;

// Cuts to full seconds for the messages: 10000 ms reads "10", 1999 ms reads "1".
std::string whole_seconds(std::chrono::milliseconds d) { return std::to_string(duration_cast<seconds>(d).count()); }

}  // namespace

std::string uptime_minutes_text(std::chrono::steady_clock::duration uptime) {
  const double minutes = std::chrono::duration<double>(uptime).count() / 60.0;
  return core::one_decimal(minutes);
}

void run_guardian(const GuardianSeams& seams, const GuardianOptions& options) {
  const std::string limit = std::to_string(options.crash_limit);
  auto log = [&](const char* event, std::string message, bool resolved = false) {
    seams.log(GuardianEvent{event, std::move(message), resolved});
  };
  std::uint32_t counter = 0;
  // A stop is noticed only here, before a start. One requested during a wait or a delay takes
  // effect after that has ended.
  while (!seams.stop_requested || !seams.stop_requested()) {
    const auto started = seams.now();
    auto child = seams.spawn();
    if (!child) {
      log(kSpawnError, "Failed to spawn child process: " + child.error() + ". Retrying in " +
                           whole_seconds(options.failure_delay) + "s.");
      seams.sleep(options.failure_delay);
      // A start that succeeds does not clear the count, so three quick crashes followed by two
      // failed starts reach the default limit of 5. The delay comes before this check, so giving
      // up also follows a full delay.
      if (++counter >= options.crash_limit) {
        // Said once, so whoever finds the application gone sees why.
        log(kStartGivenUp, "The application could not be started (" + std::to_string(counter) + "/" + limit +
                               "). Guardian giving up.");
        return;
      }
      continue;
    }

    auto exit_code = seams.wait(*child);
    if (!exit_code) {
      log(kWaitError, "Failed to wait for child process: " + exit_code.error() + ". Retrying in " +
                          whole_seconds(options.failure_delay) + "s.");
      seams.sleep(options.failure_delay);
      continue;
    }
    const auto uptime = seams.now() - started;
    const std::string minutes = uptime_minutes_text(uptime);

    if (*exit_code == 0) {
      log(kCleanExit, "Application exited normally (code 0). Uptime: " + minutes + "min. Guardian shutting down.",
          true);
      return;
    }
    if (*exit_code == kNoProjectExitCode) {
      log(kNoProject, "Application found no project it can open (exit code " + std::to_string(*exit_code) +
                          "). Uptime: " + minutes + "min. Guardian shutting down without a restart.");
      return;
    }
    // A requested restart is no crash: it has no delay and clears the count, so earlier crashes no
    // longer weigh on the new process.
    if (*exit_code == kRestartExitCode) {
      log(kRestartRequested, "Application asked to be restarted. Uptime: " + minutes + "min. Restarting now.",
          true);
      counter = 0;
      continue;
    }

    // Any other code lands here, including the negative ones for signals. The uptime is cut to
    // whole seconds, so 60.9 s keeps the count and 61 s clears it; this crash then counts as the
    // first.
    if (duration_cast<seconds>(uptime) > options.uptime_reset) counter = 0;
    ++counter;
    log(kCrashDetected, "Application crashed! Exit code: " + std::to_string(*exit_code) + ". Uptime: " + minutes +
                            "min. Crash #" + std::to_string(counter) + "/" + limit + ".");
    if (counter < options.crash_limit) {
      // With the defaults the first four crashes in a row wait 5, 10, 15 and 20 s; the fifth
      // reaches the limit and ends the loop.
      const auto delay = options.restart_step * counter;
      log(kAutoRestart, "Restarting application in " + whole_seconds(delay) + " seconds...", true);
      seams.sleep(delay);
      continue;
    }
    log(kRestartLoopDetected, "Too many consecutive crashes (" + std::to_string(counter) + "/" + limit +
                                  "). Guardian giving up to prevent restart loop.");
    return;
  }
}

}  // namespace tavrix::shell
