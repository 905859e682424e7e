/*
 * Checks the commands that report facts about the installation and the process, together with the
 * functions behind them. The commands are registered with options that replace outward effects,
 * such as ending the process, and are then called by name through a registry whose futures give
 * the results. Paths, telemetry and the window declaration are checked against a temporary home, a
 * made-up process folder and fixed values.
 */
#include "shell/app_info_commands.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "ipc/registry.h"
#include "shell/app_context.h"
#include "shell/process_telemetry.h"
#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using tavrix::testing::file_text;

TEST(AppInfoCommands, AnswerTheInstallationsFacts) {
  testing::TempHome home;
  std::vector<int> exits;
  AppInfoOptions options;
  // Collects the exit codes instead of ending the test process. Both closing commands have to
  // arrive here with code 0.
  options.exit_process = [&](int code) { exits.push_back(code); };
  ipc::Registry registry;
  register_app_info_commands(registry, options);

  EXPECT_EQ(registry.call("get_app_version").get().value(), json("1.2.235"));
  EXPECT_EQ(registry.call("get_app_data_path").get().value(), json((home.documents() / "Tavrix").string()));

  ASSERT_TRUE(registry.call("set_lang", {{"lang", "ko"}}).get());
  EXPECT_EQ(file_text(home.app_data() / "lang.json"), R"({"lang":"ko"})");

  const json telemetry = registry.call("get_system_telemetry").get().value();
  EXPECT_TRUE(telemetry["cpu_usage"].is_number());
  EXPECT_GT(telemetry["memory_mb"].get<std::uint64_t>(), 0u);  // a test process holds more than 1 MB

  ASSERT_TRUE(registry.call("force_close_app").get());
  ASSERT_TRUE(registry.call("app_close_confirmed").get());
  EXPECT_EQ(exits, (std::vector<int>{0, 0}));
}

TEST(AppInfoCommands, FallBackToTheRelativeProductFolderWithoutDocuments) {
  testing::TempHome home;
  ::unsetenv("HOME");
  EXPECT_EQ(app_data_path_text(), "Tavrix");
}

TEST(LocalIp, AnswersTheOutgoingAddressOrTheFallbackText) {
  // The address is the one this machine would use towards the target, and towards loopback that is
  // loopback itself.
  EXPECT_EQ(local_ip_toward("127.0.0.1", 80), "127.0.0.1");
  // Broadcast cannot be connected without permission to broadcast; a name is no address.
  EXPECT_EQ(local_ip_toward("255.255.255.255", 80), kLocalIpFallback);
  EXPECT_EQ(local_ip_toward("not-an-address", 80), kLocalIpFallback);

  ipc::Registry registry;
  AppInfoOptions options;
  options.local_ip_probe_address = "127.0.0.1";
  register_app_info_commands(registry, options);
  EXPECT_EQ(registry.call("get_local_ip").get().value(), json("127.0.0.1"));
}

TEST(ProcessTelemetry, ReadsCpuTimeAndResidentMemoryOfAProcessFolder) {
  testing::TempDir proc;
  // The program name holds a space and a ")", so the fields can be counted only from the last ")".
  // There S is field 3, which makes 250 and 50 fields 14 and 15, user and system time: 300 ticks.
  std::ofstream(proc.path() / "stat") << "4242 (odd ) name) S 1 2 3 4 5 6 7 8 9 10 250 50 0 0 20 0 1 0\n";
  std::ofstream(proc.path() / "statm") << "1000 512 10 1 0 100 0\n";
  const auto times = read_process_times(proc.path());
  ASSERT_TRUE(times);
  EXPECT_EQ(times->cpu_ticks, 300u);
  // The second number in statm counts resident pages. With pages of 4096 bytes, 512 of them are
  // 2097152 bytes.
  EXPECT_EQ(times->resident_bytes, 512u * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)));

  // A process folder that is gone gives zeros, not an error.
  const auto missing = sample_system_telemetry(std::chrono::milliseconds(1), proc.path() / "gone");
  EXPECT_EQ(missing.cpu_usage, 0.0f);
  EXPECT_EQ(missing.memory_mb, 0u);
}

TEST(AppContext, DeclaresTheMainWindowAndTheIdentity) {
  const WindowSpec main = declared_main_window();
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.address, "index.html");
  EXPECT_EQ(main.title, "Tavrix (편집모드)");
  EXPECT_EQ(main.inner_size.width, 1280);
  EXPECT_EQ(main.inner_size.height, 800);
  EXPECT_TRUE(main.maximized);
  EXPECT_EQ(app_identity().identifier, "com.tavrix.scada");
  EXPECT_EQ(app_identity().version, "1.2.235");
}

}  // namespace
}  // namespace tavrix::shell
