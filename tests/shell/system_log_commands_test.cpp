/*
 * Drives the system log commands through an `ipc::Registry`, by name and with JSON arguments,
 * while the log file lies in a temporary Documents folder. What one command writes the next one
 * reads back from that log, so the order of calls within a test matters.
 */
#include "shell/system_log_commands.h"

#include <fstream>

#include <gtest/gtest.h>

#include "core/system_log.h"
#include "ipc/registry.h"
#include "testing/temp_home.h"
#include "testing/time_scale.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Waits up to ten seconds, adjusted by `scaled`, so that a command that never replies shows up as
// an error and not as an endless wait.
Result<json> call(ipc::Registry& registry, const std::string& name, json args = json::object()) {
  auto reply = registry.call(name, std::move(args));
  if (reply.wait_for(tavrix::testing::scaled(std::chrono::seconds(10))) != std::future_status::ready) return make_error("no reply");
  return reply.get();
}

TEST(SystemLogCommands, WriteResolveReadAndClearThroughTheCommands) {
  testing::TempHome home;
  const fs::path file = home.documents() / "Tavrix/logs/system_log.json";
  ipc::Registry registry;
  register_system_log_commands(registry);

  EXPECT_EQ(call(registry, "get_system_logs").value(), json::array());
  EXPECT_EQ(call(registry, "log_system_message",
                 {{"level", "error"}, {"message", "x"}, {"stack", ""}, {"component", ""}})
                .value(),
            json(nullptr));
  EXPECT_EQ(call(registry, "log_system_message",
                 {{"level", "warning"}, {"message", "heap high"}, {"stack", "s"}, {"component", "OOM Pre-crash Diagnostic"}})
                .value(),
            json(nullptr));

  // Newest first: the warning, written second, has index 0 and has pushed the error to index 1.
  json logs = call(registry, "get_system_logs").value();
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0]["error"], "[WARNING] heap high");
  EXPECT_EQ(logs[0]["componentStack"], "OOM Pre-crash Diagnostic");
  EXPECT_EQ(logs[1]["error"], "[ERROR] x");
  EXPECT_EQ(logs[1]["stack"], "");
  EXPECT_EQ(logs[1]["componentStack"], "");
  EXPECT_EQ(logs[1]["resolved"], false);

  // The index counts in the order `get_system_logs` returns, so 1 marks the older entry. An index
  // past the end also answers null, so only the next read shows what was marked.
  EXPECT_EQ(call(registry, "resolve_system_log", {{"index", 1}}).value(), json(nullptr));
  EXPECT_EQ(call(registry, "resolve_system_log", {{"index", 50}}).value(), json(nullptr));  // past the end
  EXPECT_FALSE(call(registry, "resolve_system_log"));  // index is required
  logs = call(registry, "get_system_logs").value();
  EXPECT_EQ(logs[0]["resolved"], false);
  EXPECT_EQ(logs[1]["resolved"], true);

  EXPECT_EQ(call(registry, "clear_system_logs").value(), json(nullptr));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(call(registry, "get_system_logs").value(), json::array());
  EXPECT_EQ(call(registry, "clear_system_logs").value(), json(nullptr));  // nothing to delete: still null
}

// Reading checks only that the file holds an array; a caller must not assume that each element is
// an object with the log's keys.
TEST(SystemLogCommands, ReadersReturnWhateverTheArrayHolds) {
  testing::TempHome home;
  const fs::path file = home.documents() / "Tavrix/logs/system_log.json";
  fs::create_directories(file.parent_path());
  std::ofstream(file) << R"([1, "two", {"own": "shape"}])";
  ipc::Registry registry;
  register_system_log_commands(registry);
  EXPECT_EQ(call(registry, "get_system_logs").value(), json::parse(R"([1, "two", {"own": "shape"}])"));
}

// The full mapping turns `ß` into two letters, so the text can grow: `straße` has six letters and
// `STRASSE` seven. Converting one character to one character could not give this. An empty level
// keeps its brackets.
TEST(SystemMessageHeadline, UpperCasesTheLevelWithTheFullUnicodeMapping) {
  EXPECT_EQ(system_message_headline("warning", "m"), "[WARNING] m");
  EXPECT_EQ(system_message_headline("straße", "m"), "[STRASSE] m");
  EXPECT_EQ(system_message_headline("", ""), "[] ");
}

}  // namespace
}  // namespace tavrix::shell
