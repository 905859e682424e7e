/*
 * Runs the update commands end to end: a package is zipped, signed with minisign, served over
 * HTTPS on loopback, then downloaded and installed into a temporary prefix. `UpdateFixture` joins
 * the server, the keys, the event sink and the registry. The order is to make the package, sign it
 * and then publish, because the signature covers the finished zip and the manifest carries that
 * signature. Outcomes are read from the JSON replies, the recorded events and the files under the
 * prefix.
 */
#include "shell/update/update_commands.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "core/event_sink.h"
#include "ipc/registry.h"
#include "shell/https_peer_fixture.h"
#include "shell/signing_fixture.h"
#include "shell/update/minisign.h"
#include "testing/eventually.h"
#include "testing/temp_home.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::quoted;
using testing::file_text;
using testing::run;
using testing::HttpsPeer;
using testing::SigningKey;
using testing::write_text;

// Keeps the emitted events in order. The mutex lets a command emit from another thread while the
// test reads, and `events()` returns a copy so that the caller can walk through it without the
// lock.
class RecordingSink final : public core::EventSink {
 public:
  void emit(std::string_view event, std::string payload) override {
    std::lock_guard lock(mutex_);
    events_.emplace_back(event, std::move(payload));
  }
  std::vector<std::pair<std::string, std::string>> events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> events_;
};

// The order of the members matters. `dir` comes first because the server and the keys put their
// files in it, and `registry` comes last so that it is destroyed before the members its commands
// reach through `this` and `events`.
struct UpdateFixture {
  tavrix::testing::TempDir dir;
  HttpsPeer peer{dir.path()};
  SigningKey key{dir.path() / "keys", "release"};
  SigningKey other{dir.path() / "keys", "other"};
  RecordingSink events;
  int restarts = 0;
  std::string current_version = "1.2.235";
  std::string public_key = key.setting();
  ipc::Registry registry;

  UpdateFixture() {
    UpdateCommandOptions options;
    // Reads the members when it is called, so a test can change `current_version` or `public_key`
    // between two commands and the next one works with the new value.
    options.options = [this]() -> Result<UpdaterOptions> {
      UpdaterOptions o;
      o.manifest_url = peer.url("manifest.json");
      o.public_key = public_key;
      o.current_version = current_version;
      o.download_dir = dir.path() / "state/_up_";
      o.install_prefix = dir.path() / "prefix";
      // The server's certificate is self-signed, so without this file the client would have no
      // reason to accept it.
      o.ca_file = peer.cert();
      return o;
    };
    // Only counted, since a real restart would end the test program.
    options.restart = [this] { ++restarts; };
    register_update_commands(registry, events, options);
  }

  // A package holding an executable program and a resource, zipped as the build would ship it.
  fs::path make_package(const std::string& name, const std::string& version) {
    // One folder for each package name, so that a second package does not pick up files of the
    // first.
    const fs::path content = dir.path() / ("content-" + name);
    write_text(content / "tavrix", "#!/bin/sh\necho " + version + "\n");
    ::chmod((content / "tavrix").c_str(), 0755);
    write_text(content / "resources/templates/main-page/a.sgx", "{\"name\": \"" + version + "\"}");
    const fs::path package = peer.site() / name;
    // Zipping from inside the folder makes the entry names relative to it, which puts `tavrix` at
    // the top of the package. The archive also records the execute permission, which has to
    // survive the installation.
    run("cd " + quoted(content) + " && zip -qr " + quoted(package) + " .");
    return package;
  }

  // Replaces the previous manifest. The version is not compared with the one in the signed
  // comment, so a test can announce a release under a version it was not signed for.
  void publish(const std::string& version, const std::string& package, const std::string& minisig) {
    json manifest{{"version", version},
                  {"platforms", {{kUpdatePlatform, {{"url", peer.url(package)}, {"signature", core::base64_encode(minisig)}}}}}};
    write_text(peer.site() / "manifest.json", manifest.dump());
  }

  // Throws only when the command itself fails. A refused update is an ordinary reply with
  // `success` false, which the tests compare as JSON.
  json call(const std::string& name) {
    auto reply = registry.call(name).get();
    if (!reply) throw std::runtime_error(reply.error());
    return *reply;
  }
};

TEST(SelfUpdate, ANewerSignedPackageIsFetchedVerifiedAndInstalledIntoThePrefix) {
  UpdateFixture f;
  const fs::path package = f.make_package("tavrix-1.3.0.zip", "1.3.0");
  f.publish("1.3.0", "tavrix-1.3.0.zip", f.key.sign(package, "timestamp:1 version:1.3.0"));

  // Version parts compare as numbers from the left: 1.3.0 is newer than 1.2.235 because 3 is
  // greater than 2, and the 235 no longer matters.
  EXPECT_EQ(f.call("check_for_update"),
            (json{{"hasUpdate", true}, {"currentVersion", "1.2.235"}, {"latestVersion", "1.3.0"}}));
  EXPECT_EQ(f.call("download_update"), (json{{"success", true}}));

  const fs::path installed = f.dir.path() / "prefix/versions/1.3.0";
  // The link target is relative, so it stays valid if the whole prefix is moved.
  EXPECT_EQ(fs::read_symlink(f.dir.path() / "prefix/current"), fs::path("versions/1.3.0"));
  EXPECT_EQ(file_text(installed / "resources/templates/main-page/a.sgx"), "{\"name\": \"1.3.0\"}");
  EXPECT_TRUE((fs::status(installed / "tavrix").permissions() & fs::perms::owner_exec) != fs::perms::none);
  EXPECT_TRUE(fs::is_empty(f.dir.path() / "state/_up_"));  // the download is not kept

  const auto events = f.events.events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back(), (std::pair<std::string, std::string>{kDownloadedEvent, "true"}));
  // Starts below zero so that a first report of 0 passes. The loop leaves out the final event,
  // checked above; progress may repeat a value but not fall, and without any progress event `last`
  // would stay at -1 and fail the check for 100.
  int last = -1;
  for (std::size_t i = 0; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i].first, kProgressEvent);
    const int percent = std::stoi(events[i].second);
    EXPECT_GE(percent, last);
    last = percent;
  }
  EXPECT_EQ(last, 100);

  // A second, newer release replaces the link; the first version's folder stays for a rollback.
  f.current_version = "1.3.0";
  const fs::path next = f.make_package("tavrix-1.4.0.zip", "1.4.0");
  // Signed in the legacy form, which the whole download path has to accept as well.
  f.publish("1.4.0", "tavrix-1.4.0.zip", f.key.sign(next, "version:1.4.0", /*legacy=*/true));
  EXPECT_EQ(f.call("download_update"), (json{{"success", true}}));
  EXPECT_EQ(fs::read_symlink(f.dir.path() / "prefix/current"), fs::path("versions/1.4.0"));
  EXPECT_TRUE(fs::exists(installed / "tavrix"));

  // The new version was already in place after the download, as the link showed; this command
  // answers null and triggers the restart.
  EXPECT_EQ(f.call("install_update"), json(nullptr));
  EXPECT_EQ(f.restarts, 1);
}

// The signed comment must name the same version as the manifest. Otherwise a genuine signature of
// 1.2.0 would let that old release be installed as 1.3.0.
TEST(SelfUpdate, APackageWhoseSignatureOrVersionDoesNotCheckOutIsNeverInstalled) {
  struct Case {
    const char* name;
    std::string manifest_version;
    std::string signed_comment;
    bool other_key;
    bool change_byte;
    std::string error;
  };
  const Case cases[] = {
      {"other key", "1.3.0", "version:1.3.0", true, false, kOtherKeyText},
      {"one byte changed", "1.3.0", "version:1.3.0", false, true, kSignatureMismatchText},
      {"older release replayed under a newer version", "1.3.0", "version:1.2.0", false, false,
       "The update signature is for version 1.2.0, not 1.3.0"},
      {"no version signed", "1.3.0", "timestamp:1", false, false, kUnsignedVersionText},
  };
  for (const auto& c : cases) {
    // A new fixture for each case, so a `current` link or an event can only come from that case.
    UpdateFixture f;
    const fs::path package = f.make_package("p.zip", c.manifest_version);
    const std::string minisig = (c.other_key ? f.other : f.key).sign(package, c.signed_comment);
    // Changed after signing, so the signature belongs to the earlier bytes. Flipping one bit keeps
    // the size the same.
    if (c.change_byte) {
      std::string bytes = file_text(package);
      bytes[bytes.size() / 2] ^= 0x20;
      write_text(package, bytes);
    }
    f.publish(c.manifest_version, "p.zip", minisig);
    EXPECT_EQ(f.call("download_update"), (json{{"success", false}, {"error", c.error}})) << c.name;
    EXPECT_FALSE(fs::exists(f.dir.path() / "prefix/current")) << c.name;
    // Progress events are not ruled out, only the one that announces a finished download.
    for (const auto& e : f.events.events()) EXPECT_NE(e.first, kDownloadedEvent) << c.name;
  }
}

TEST(SelfUpdate, OneDownloadRunsAtATime) {
  UpdateFixture f;
  const fs::path package = f.make_package("p.zip", "1.3.0");
  f.publish("1.3.0", "p.zip", f.key.sign(package, "version:1.3.0"));
  // Must exist before the first call: while it is there the server keeps the package back, and
  // `p.zip.held` appears once a request is waiting.
  const fs::path hold = f.peer.site() / "p.zip.hold";
  write_text(hold, "");

  auto first = f.registry.call("download_update");
  // The first download waits for its package; a second call meanwhile is turned away.
  ASSERT_TRUE(tavrix::testing::eventually([&] { return fs::exists(f.peer.site() / "p.zip.held"); }, std::chrono::seconds(30)));
  // Sent only after the first download is known to be waiting; sent earlier, this call might
  // itself have become the running one.
  EXPECT_EQ(f.call("download_update"), (json{{"success", false}, {"error", kDownloadRunningText}}));

  // Removed before `first.get()`, which would otherwise wait for a download that cannot finish.
  fs::remove(hold);
  EXPECT_EQ(*first.get(), (json{{"success", true}}));
  // Once it is done the next download may run.
  EXPECT_EQ(f.call("download_update"), (json{{"success", true}}));
}

TEST(SelfUpdate, APackageWithoutTheProgramIsNotInstalled) {
  UpdateFixture f;
  const fs::path content = f.dir.path() / "content-no-program";
  write_text(content / "resources/a.txt", "x");
  const fs::path package = f.peer.site() / "p.zip";
  run("cd " + quoted(content) + " && zip -qr " + quoted(package) + " .");
  // Key and version are both right, so the absent program is the only reason left to refuse the
  // package.
  f.publish("1.3.0", "p.zip", f.key.sign(package, "version:1.3.0"));
  EXPECT_EQ(f.call("download_update"), (json{{"success", false}, {"error", kNoProgramInPackageText}}));
  EXPECT_FALSE(fs::exists(f.dir.path() / "prefix/current"));
  // No version folder may remain either, or the refused package would look like an installed
  // version.
  EXPECT_FALSE(fs::exists(f.dir.path() / "prefix/versions/1.3.0"));
}

TEST(SelfUpdate, AnswersWithoutAnUpdateOrAServerThatRefuses) {
  UpdateFixture f;
  // Not newer than the running version.
  const fs::path package = f.make_package("p.zip", "1.2.235");
  f.publish("1.2.235", "p.zip", f.key.sign(package, "version:1.2.235"));
  // An equal version does not count as an update, and the reply then has no `latestVersion`.
  EXPECT_EQ(f.call("check_for_update"), (json{{"hasUpdate", false}, {"currentVersion", "1.2.235"}}));
  EXPECT_EQ(f.call("download_update"), (json{{"success", false}, {"error", kNoUpdateText}}));

  // The package address answers 404.
  f.publish("1.3.0", "absent.zip", f.key.sign(package, "version:1.3.0"));
  // 1.3.0 is newer, so the updater goes on to request the package. The error joins a fixed text
  // with the server's status, here 404 and its reason.
  EXPECT_EQ(f.call("download_update"),
            (json{{"success", false}, {"error", std::string(kDownloadStatusText) + "404 File not found"}}));

  // No key configured: the updater cannot be made.
  f.public_key = "";
  // Even this failure arrives as a normal reply, with the running version and the error beside
  // `hasUpdate` false.
  EXPECT_EQ(f.call("check_for_update"),
            (json{{"hasUpdate", false}, {"currentVersion", "1.2.235"}, {"error", kNoPublicKeyText}}));
}

}  // namespace
}  // namespace tavrix::shell
