/*
 * Checks how the guardian picks the program to start. One test feeds version pairs to the pure
 * choice between the running and the installed program. The other builds a version folder with a
 * "current" link and checks which link targets are accepted as an installed version.
 */
#include "shell/guardian/guardian_program.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "shell/signing_fixture.h"
#include "testing/temp_home.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;
using testing::write_text;

TEST(GuardianProgram, StartsTheInstalledVersionOnlyWhenItIsNewerAndRunnable) {
  const fs::path running = "/opt/tavrix/tavrix";
  const fs::path installed = "/state/app/versions/1.3.0/tavrix";
  struct Case {
    const char* name;
    const char* running_version;
    std::optional<InstalledVersion> prefix;
    fs::path want;
  };
  const Case cases[] = {
      {"nothing installed", "1.2.235", std::nullopt, running},
      {"newer", "1.2.235", InstalledVersion{"1.3.0", installed, true}, installed},
      {"newer by a longer version", "1.3", InstalledVersion{"1.3.0.1", installed, true}, installed},
      {"the same version", "1.3.0", InstalledVersion{"1.3.0", installed, true}, running},
      {"older: the running one was upgraded otherwise", "1.4.0", InstalledVersion{"1.3.0", installed, true}, running},
      {"newer but not runnable", "1.2.235", InstalledVersion{"1.3.0", installed, false}, running},
      {"running version unreadable", "dev", InstalledVersion{"1.3.0", installed, true}, running},
  };
  for (const auto& c : cases) EXPECT_EQ(application_program(running, c.running_version, c.prefix), c.want) << c.name;
}

TEST(GuardianProgram, ReadsOnlyTheLinkTheUpdaterWrites) {
  tavrix::testing::TempDir dir;
  const fs::path prefix = dir.path() / "app";
  const fs::path program = prefix / "versions/1.3.0/tavrix";
  write_text(program, "#!/bin/sh\n");
  write_text(prefix / "versions/1.4.0/tavrix", "not executable");
  // A runnable program really exists at this place, so the links to it below are turned down for
  // where they point and not for a missing file.
  write_text(dir.path() / "elsewhere/9.0.0/tavrix", "#!/bin/sh\n");
  ::chmod(program.c_str(), 0755);
  ::chmod((dir.path() / "elsewhere/9.0.0/tavrix").c_str(), 0755);

  EXPECT_EQ(installed_version(prefix), std::nullopt);  // no link yet

  struct Case {
    const char* name;
    fs::path target;
    std::optional<std::string> version;
    bool runnable;
  };
  // A relative target is resolved from the folder that holds the link, here prefix. The link to
  // versions/1.5.0 dangles, yet its version is still reported, as not runnable.
  const Case cases[] = {
      {"the updater's link", "versions/1.3.0", "1.3.0", true},
      {"a program without the execute bit", "versions/1.4.0", "1.4.0", false},
      {"a version not unpacked", "versions/1.5.0", "1.5.0", false},
      {"an absolute link", dir.path() / "elsewhere/9.0.0", std::nullopt, false},
      {"a link out of the versions folder", "../elsewhere/9.0.0", std::nullopt, false},
      {"not a version", "versions/.1.3.0.staging-x", std::nullopt, false},
  };
  for (const auto& c : cases) {
    // Creating a link fails if the name is taken. remove deletes the link and not its target, and
    // does nothing in the first round, when there is no link.
    fs::remove(prefix / "current");
    fs::create_directory_symlink(c.target, prefix / "current");
    const auto found = installed_version(prefix);
    // Must be an ASSERT: once both sides are known to agree, *c.version below is valid whenever
    // found holds a value.
    ASSERT_EQ(found.has_value(), c.version.has_value()) << c.name;
    if (!found) continue;
    EXPECT_EQ(found->version, *c.version) << c.name;
    EXPECT_EQ(found->program, prefix / "versions" / *c.version / "tavrix") << c.name;
    EXPECT_EQ(found->runnable, c.runnable) << c.name;
  }
}

}  // namespace
}  // namespace tavrix::shell
