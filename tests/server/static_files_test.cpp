/*
 * Checks how the web server delivers the front end's folder: plain files, folder index pages,
 * paths that belong to the front end itself, and refusals. Each fixture test runs against a real
 * server over a folder prepared in SetUp, next to a second folder whose content must never be
 * delivered. The last test needs no server and covers only the choice of the folder.
 */
#include "http/static_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "network_fixture.h"
#include "testing/file_text.h"

namespace tavrix::server {
namespace {

using tavrix::testing::write_text;

using testing::NetworkServersTest;

class StaticFilesTest : public NetworkServersTest {
 protected:
  void SetUp() override {
    const auto& root = dist_.path();
    write_text(root / "index.html", "<html>front end</html>");
    write_text(root / "nested" / "index.html", "<html>nested</html>");
    write_text(root / "assets" / "app.js", "console.log(1)");
    // The fixed seed gives the same megabyte in every run, and random bytes show up any text
    // conversion or cut at a zero byte.
    std::mt19937 random(7);
    big_.resize(1024 * 1024);
    for (auto& c : big_) c = static_cast<char>(random());
    write_text(root / "assets" / "big.bin", big_);
    write_text(outside_.path() / "secret.txt", "secret");
    // Both links sit inside the served folder but lead out of it, one through a folder and one
    // straight to a file, for the refusal test below.
    std::filesystem::create_directory_symlink(outside_.path(), root / "out");
    std::filesystem::create_symlink(outside_.path() / "secret.txt", root / "secret-link.txt");
    start();
    port_ = start_web();
    ASSERT_NE(port_, 0);
  }

  tavrix::testing::HttpReply send(const std::string& method, const std::string& path) {
    tavrix::testing::HttpRequest r;
    r.method = method;
    r.path = path;
    return tavrix::testing::http_request(port_, r);
  }

  tavrix::testing::TempDir outside_;
  std::string big_;
  std::uint16_t port_ = 0;
};

TEST_F(StaticFilesTest, ServesFilesFoldersAndTheFrontEndsOwnPaths) {
  struct Case {
    const char* path;
    int status;
    const char* body;
    const char* content_type;
  };
  // "/monitor/graphic" has no file, so it gets the front page and the front end can route it
  // itself. Paths under "/api" get a 404 with an empty body instead, so a mistyped call is not
  // answered with HTML. A null content type skips the header check.
  const Case cases[] = {
      {"/", 200, "<html>front end</html>", "text/html; charset=utf-8"},
      {"/nested/", 200, "<html>nested</html>", "text/html; charset=utf-8"},
      {"/assets/app.js", 200, "console.log(1)", "text/javascript; charset=utf-8"},
      {"/monitor/graphic", 200, "<html>front end</html>", "text/html; charset=utf-8"},
      {"/api/unknown", 404, "", nullptr},
      {"/api", 404, "", nullptr},
  };
  for (const auto& c : cases) {
    const auto reply = get(port_, c.path);
    EXPECT_EQ(reply.status, c.status) << c.path;
    EXPECT_EQ(reply.body, c.body) << c.path;
    if (c.content_type) { EXPECT_EQ(reply.header("content-type"), c.content_type) << c.path; }
  }
  // Without the closing slash, relative links in the page would resolve against the parent folder,
  // hence the redirect. The query has to survive it: "/nested?x=1" becomes "/nested/?x=1".
  const auto folder = get(port_, "/nested?x=1");
  EXPECT_EQ(folder.status, 307);
  EXPECT_EQ(folder.header("location"), "/nested/?x=1");
  // Routes still win over the files.
  EXPECT_EQ(get(port_, "/health").json()["status"], "success");
}

TEST_F(StaticFilesTest, LargeFilesArriveByteExact) {
  const auto reply = get(port_, "/assets/big.bin");
  ASSERT_EQ(reply.status, 200);
  EXPECT_EQ(reply.header("content-type"), "application/octet-stream");
  EXPECT_EQ(reply.body.size(), big_.size());
  // A plain comparison inside EXPECT_TRUE keeps a failure from printing both megabytes.
  EXPECT_TRUE(reply.body == big_);

  // HEAD must announce the full 1048576 bytes while sending none of them.
  const auto head = send("HEAD", "/assets/big.bin");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.header("content-length"), std::to_string(big_.size()));
  EXPECT_EQ(head.body, "");
}

TEST_F(StaticFilesTest, NothingOutsideTheFolderIsServed) {
  // Tries the parent folder in plain and percent-encoded form, with the slash encoded as well,
  // then both links. The last path would turn into "/index.html" if it were cut at the decoded
  // zero byte.
  const char* refused[] = {"/../secret.txt", "/%2e%2e/secret.txt", "/%2E%2E%2Fsecret.txt", "/nested/..%2f..%2fsecret.txt",
                           "/out/secret.txt", "/secret-link.txt", "/index.html%00.js"};
  for (const char* path : refused) {
    const auto reply = get(port_, path);
    EXPECT_NE(reply.status, 200) << path;
    // Also fails when a refusal repeats the requested path, since most of these paths contain the
    // word.
    EXPECT_EQ(reply.body.find("secret"), std::string::npos) << path;
  }
}

TEST_F(StaticFilesTest, OnlyGetAndHeadReachTheFiles) {
  const auto post_reply = post(port_, "/index.html");
  EXPECT_EQ(post_reply.status, 405);
  EXPECT_EQ(post_reply.header("allow"), "GET,HEAD");
  // This path would get the front page on GET, so the fallback is bound to the method too.
  EXPECT_EQ(send("DELETE", "/monitor/graphic").status, 405);
}

TEST(FrontEndFolder, IsLookedUpBesideTheExecutableFirst) {
  tavrix::testing::TempDir exe;
  tavrix::testing::TempDir work;
  std::filesystem::create_directories(work.path() / "dist_ui");
  EXPECT_EQ(http::find_front_end_folder(exe.path(), work.path()), work.path() / "dist_ui");
  std::filesystem::create_directories(exe.path() / "dist_ui");
  EXPECT_EQ(http::find_front_end_folder(exe.path(), work.path()), exe.path() / "dist_ui");
  std::filesystem::remove_all(exe.path() / "dist_ui");
  std::filesystem::remove_all(work.path() / "dist_ui");
  // With neither folder present the path beside the executable is still returned, so a result does
  // not prove that the folder exists.
  EXPECT_EQ(http::find_front_end_folder(exe.path(), work.path()), exe.path() / "dist_ui");
}

}  // namespace
}  // namespace tavrix::server
