/*
 * Checks how the application finds and starts other programs and how it hands addresses to the
 * desktop. The commands are registered with callbacks for the executable's folder, the configured
 * addresses and the opening of a URL, then called by name through a registry. The viewer tests run
 * a real shell script from a temporary folder and read back the arguments it received, and the
 * descriptor test starts a real program and inspects it under /proc. The viewer command reports
 * trouble as a failed result, while the two address commands succeed with an object whose
 * "success" is false.
 */
#include "shell/external_programs.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <set>
#include <sstream>

#include "ipc/registry.h"
#include "signing_fixture.h"
#include "testing/eventually.h"
#include "testing/temp_home.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::file_text;
using testing::write_text;

// The one place where the tests spell out the folder layout,
// <base>/native_viewer/bin/<build>/<target>/<program>. It has to match the layout
// find_native_viewer searches.
fs::path viewer_path(const fs::path& base, const char* build) {
  return base / "native_viewer/bin" / build / kViewerTarget / kViewerProgram;
}

// A stand-in viewer that writes its arguments, one a line, beside itself.
void make_viewer(const fs::path& path) {
  // The script fills args.tmp and renames it at the end. A rename within one folder happens in a
  // single step, so whoever sees args.txt sees it complete. The chmod afterwards is needed because
  // the file is started as a program.
  write_text(path,
             "#!/bin/sh\nd=\"$(dirname \"$0\")\"\nfor a in \"$@\"; do echo \"$a\"; done > \"$d/args.tmp\"\n"
             "mv \"$d/args.tmp\" \"$d/args.txt\"\n");
  ::chmod(path.c_str(), 0755);
}

TEST(NativeViewer, IsFoundBesideTheExecutableOnly) {
  struct Case {
    const char* name;
    std::vector<std::string> builds_present;  // under the executable's folder
    bool in_checkout_above;                   // under the checkout above a "build" folder
    const char* exe_folder;
    std::optional<std::string> want;  // "Release", "Debug", "checkout" or none
  };
  // The third and fourth rows place the same viewer in the folder above; only the name of the
  // executable's own folder, "build" or "bin", decides whether it is found. When both builds are
  // present, Release wins over Debug.
  const Case cases[] = {
      {"release first", {"Release", "Debug"}, false, "bin", "Release"},
      {"debug when no release", {"Debug"}, false, "bin", "Debug"},
      {"development layout", {}, true, "build", "checkout"},
      {"checkout above a folder of another name is not searched", {}, true, "bin", std::nullopt},
      {"none built", {}, false, "bin", std::nullopt},
  };
  for (const auto& c : cases) {
    tavrix::testing::TempDir dir;
    const fs::path exe_dir = dir.path() / c.exe_folder;
    fs::create_directories(exe_dir);
    for (const auto& b : c.builds_present) make_viewer(viewer_path(exe_dir, b.c_str()));
    if (c.in_checkout_above) make_viewer(viewer_path(dir.path(), "Release"));
    const auto found = find_native_viewer(exe_dir);
    if (!c.want) {
      EXPECT_EQ(found, std::nullopt) << c.name;
    } else if (*c.want == "checkout") {
      EXPECT_EQ(found, viewer_path(dir.path(), "Release")) << c.name;
    } else {
      EXPECT_EQ(found, viewer_path(exe_dir, c.want->c_str())) << c.name;
    }
  }
}

TEST(NativeViewer, StartsWithTheTwoArgumentsOrSaysItIsNotBuilt) {
  tavrix::testing::TempDir dir;
  const fs::path exe_dir = dir.path() / "app";
  fs::create_directories(exe_dir);
  ipc::Registry registry;
  ExternalProgramOptions options;
  options.executable_dir = [exe_dir] { return exe_dir; };
  register_external_program_commands(registry, options);
  // Both values contain a space, so an argument split on its way to the viewer would show up as
  // extra lines in args.txt.
  const json args{{"pageId", "page 1"}, {"projectPath", "/home/u/My Plant"}};

  // A viewer in the working folder is never taken.
  const fs::path cwd = fs::current_path();
  make_viewer(viewer_path(dir.path() / "cwd", "Release"));
  // The working folder belongs to the whole process. It is put back before the assertions, because
  // a failing ASSERT leaves the test at once and would keep later tests in a folder that is about
  // to be deleted.
  fs::current_path(dir.path() / "cwd");
  auto missing = registry.call("launch_native_viewer", args).get();
  fs::current_path(cwd);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), kViewerNotFoundText);

  make_viewer(viewer_path(exe_dir, "Debug"));
  auto launched = registry.call("launch_native_viewer", args).get();
  ASSERT_TRUE(launched) << launched.error();
  EXPECT_EQ(*launched, json(kViewerLaunchedText));
  const fs::path written = viewer_path(exe_dir, "Debug").parent_path() / "args.txt";
  // The reply comes when the viewer has been started, not when it has finished, so the file has to
  // be waited for.
  ASSERT_TRUE(tavrix::testing::eventually([&] { return fs::exists(written); }));
  EXPECT_EQ(file_text(written), "--pageId=page 1\n--projectPath=/home/u/My Plant\n");

  // Present but not a program: the system's reason.
  fs::remove(viewer_path(exe_dir, "Debug"));
  // Release is searched first, and this file is neither a script nor marked executable, so the
  // search succeeds and the start fails.
  write_text(viewer_path(exe_dir, "Release"), "not a program");
  auto failed = registry.call("launch_native_viewer", args).get();
  ASSERT_FALSE(failed);
  // rfind with position 0 tests for a prefix: the message begins with the fixed text and the
  // system's reason may follow.
  EXPECT_EQ(failed.error().rfind(kViewerLaunchFailedText, 0), 0u) << failed.error();
}

TEST(RemoteSupport, HandsTheConfiguredAddressToTheDesktopOrReportsWhy) {
  struct Case {
    const char* name;
    Result<std::string> address;
    Status open_result;
    json want;
  };
  const std::string url = "https://downloads.example.invalid/tavrix/pirvo/download/pirvo-latest-Setup.exe";
  // The command itself succeeds in all three cases; a missing address or a failed opening is told
  // inside the returned object, with the error text passed on unchanged.
  const Case cases[] = {
      {"opened", url, Status{}, json{{"success", true}}},
      {"not configured", make_error(kNoRemoteSupportUrlText), Status{},
       json{{"success", false}, {"error", kNoRemoteSupportUrlText}}},
      {"handler missing", url, make_error("No such file or directory"),
       json{{"success", false}, {"error", "No such file or directory"}}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> opened;
    ipc::Registry registry;
    ExternalProgramOptions options;
    options.remote_support_url = [&] { return c.address; };
    options.open_url = [&](const std::string& address) {
      opened.push_back(address);
      return c.open_result;
    };
    register_external_program_commands(registry, options);
    auto reply = registry.call("launch_remote_support").get();
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(*reply, c.want) << c.name;
    // Given an address, the command must hand it over unaltered and exactly once, even when the
    // opening then fails.
    if (c.address) {
      EXPECT_EQ(opened, std::vector<std::string>{url}) << c.name;
    }
  }
}

// A program the application starts keeps nothing of it but the standard streams, even a
// descriptor some library left inheritable.
TEST(LaunchedPrograms, KeepOnlyTheStandardStreams) {
  // pipe() sets no close-on-exec flag, so both ends would pass to a child through an ordinary fork
  // and exec. They stay open until the program has been started, or there would be nothing to
  // inherit.
  int inheritable[2];
  ASSERT_EQ(::pipe(inheritable), 0);
  ASSERT_TRUE(start_detached("/bin/sleep", {"30"}));
  ::close(inheritable[0]);
  ::close(inheritable[1]);

  // The spawn returns once the program runs: it is the child named "sleep".
  pid_t child = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string stat = file_text(entry.path() / "stat");
    // The state and the parent's id follow the program name. From "1234 (sleep) S 77 ..." the
    // stream reads S and 77, and the comparison with getpid() leaves out a sleep that some other
    // process started. Entries of /proc without such a line are skipped.
    const auto close = stat.rfind(')');
    if (close == std::string::npos || stat.find("(sleep)") == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 1));
    char state = 0;
    pid_t parent = 0;
    if (fields >> state >> parent && parent == ::getpid()) child = std::stoi(entry.path().filename().string());
  }
  ASSERT_NE(child, 0);
  // Its own start-up opens descriptors of its own for a moment (the loader reads libc, the
  // locale files are read): it is looked at once it has begun its sleep.
  const auto sleeping = [&] {
    // The first word of this file is the number of the system call the process is blocked in, or
    // "running". Which of the two sleep calls the program uses depends on the C library, so either
    // is accepted.
    const std::string call = file_text("/proc/" + std::to_string(child) + "/syscall");
    const std::string number = call.substr(0, call.find(' '));
    return number == std::to_string(SYS_clock_nanosleep) || number == std::to_string(SYS_nanosleep);
  };
  // The outcome is kept and asserted only after the kill; an ASSERT here would leave the child
  // running for its 30 seconds. The descriptors are also listed before the kill, since the entries
  // vanish with the process.
  const bool settled = tavrix::testing::eventually(sleeping);
  std::set<std::string> open;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd"))
    open.insert(entry.path().filename().string());
  ::kill(child, SIGKILL);
  ASSERT_TRUE(settled) << "never began its sleep";
  EXPECT_EQ(open, (std::set<std::string>{"0", "1", "2"}));
}

TEST(InstallerDownload, OpensOnlyTheStoresInstallerOfAVersion) {
  struct Case {
    const char* name;
    Result<std::string> store;
    std::string version;
    json want;
  };
  const std::string store = "http://127.0.0.1:9/store/";
  // The version becomes part of a file name in the address, so text that could lead to another
  // path is refused, as is an empty part between two dots. The error repeats the refused version
  // behind the fixed text. "latest" is accepted although it is no number.
  const Case cases[] = {
      {"version", store, "1.1.0",
       json{{"success", true}, {"url", "http://127.0.0.1:9/store/program/Tavrix_1.1.0_x64-setup.exe"}}},
      {"latest", store, "latest",
       json{{"success", true}, {"url", "http://127.0.0.1:9/store/program/Tavrix_latest_x64-setup.exe"}}},
      {"not configured", make_error(kNoInstallerStoreUrlText), "1.1.0",
       json{{"success", false}, {"error", kNoInstallerStoreUrlText}}},
      {"path in the version", store, "1.0/../../x", json{{"success", false}, {"error", std::string(kBadInstallerVersionText) + "1.0/../../x"}}},
      {"empty part", store, "1..0", json{{"success", false}, {"error", std::string(kBadInstallerVersionText) + "1..0"}}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> opened;
    ipc::Registry registry;
    ExternalProgramOptions options;
    options.installer_store_url = [&] { return c.store; };
    options.open_url = [&](const std::string& address) {
      opened.push_back(address);
      return Status{};
    };
    register_external_program_commands(registry, options);
    auto reply = registry.call("open_installer_download", json{{"version", c.version}}).get();
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(*reply, c.want) << c.name;
    // A refused version or a missing store address must stop the command before anything is
    // opened: one call with success, none without.
    EXPECT_EQ(opened.size(), c.want["success"].get<bool>() ? 1u : 0u) << c.name;
  }
}

}  // namespace
}  // namespace tavrix::shell
