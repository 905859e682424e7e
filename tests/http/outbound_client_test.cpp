/*
 * Runs the outbound client against a server on loopback and checks redirects, reuse of a client
 * and the reporting of failures. prepare() starts a request with its address and options, further
 * calls add headers, a body to post and a string for the reply, and perform() returns the status
 * or an error text. Headers and post body last for one request, so they must be set after
 * prepare(). Each test reuses one client for several requests, which would show anything left over
 * from the one before.
 */
#include "http/outbound_client.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "http/router.h"
#include "http/server.h"
#include "testing/loopback_port.h"

namespace tavrix::http {
namespace {

using namespace std::chrono_literals;

class OutboundClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto router = std::make_shared<Router>();
    // The Location has no host, so the client must resolve it against the address it asked for.
    router->get("/moved", [](Request&) {
      Response moved = Response::empty(302);
      moved.headers.emplace_back("Location", "/target");
      return moved;
    });
    router->get("/target", [this](Request&) {
      ++target_reached_;
      return Response::text(200, "target");
    });
    router->post("/echo", [](Request& r) {
      return Response::text(200, std::string(r.header("content-type").value_or("")) + "|" + r.body);
    });
    ServerOptions options;
    options.port = 0;
    server_ = std::make_unique<Server>(options, router);
    ASSERT_TRUE(server_->start().ok());
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_->port()) + path;
  }

  // Counts arrivals at the redirect's target, which shows whether the client really went there;
  // atomic because the handler runs on a server thread.
  std::atomic<int> target_reached_{0};
  std::unique_ptr<Server> server_;
};

TEST_F(OutboundClientTest, ARedirectIsFollowedOnlyWhenAsked) {
  OutboundClient client;
  std::string body;
  client.prepare(url("/moved"));
  client.collect_body(body);
  auto status = client.perform();
  ASSERT_TRUE(status.ok()) << status.error();
  // A redirect that is not followed is a normal result with its own status, not an error.
  EXPECT_EQ(*status, 302);
  EXPECT_EQ(target_reached_.load(), 0);

  OutboundOptions follow;
  // One hop is enough: /moved leads straight to /target.
  follow.max_redirects = 1;
  client.prepare(url("/moved"), follow);
  client.collect_body(body);
  status = client.perform();
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_EQ(*status, 200);
  EXPECT_EQ(body, "target");
  EXPECT_EQ(target_reached_.load(), 1);
}

TEST_F(OutboundClientTest, APostCarriesItsHeadersAndBodyAndPrepareDropsThem) {
  OutboundClient client;
  std::string body;
  client.prepare(url("/echo"));
  client.add_header("Content-Type: application/json");
  client.set_post_body(R"({"a":1})");
  client.collect_body(body);
  auto status = client.perform();
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_EQ(body, R"(application/json|{"a":1})");
  // The next request on the same client starts clean: a GET without the earlier header.
  std::string second;
  client.prepare(url("/target"));
  client.collect_body(second);
  status = client.perform();
  ASSERT_TRUE(status.ok()) << status.error();
  // /target is registered for GET only, so a post body left over from the first request would have
  // kept this one from reaching it.
  EXPECT_EQ(second, "target");
}

TEST(OutboundClient, FailuresGiveLibcurlsReasonWithoutLineEnds) {
  const auto silent = tavrix::testing::listen_on_loopback(4);  // accepts into the backlog, never answers
  struct Case {
    std::string url;
    OutboundOptions options;
  };
  OutboundOptions bounded;
  // The silent port completes the connection but sends no reply, so this limit is what ends that
  // request.
  bounded.total_timeout = 200ms;
  OutboundOptions https_only;
  // With only https allowed, a plain http address must fail before any reply could matter.
  https_only.protocols = "https";
  const Case cases[] = {
      {"http://127.0.0.1:" + std::to_string(tavrix::testing::closed_loopback_port()) + "/", {}},
      {"http://127.0.0.1:" + std::to_string(silent.port) + "/", bounded},
      {"file:///etc/hostname", {}},  // only web schemes, whatever the address names
      {"http://127.0.0.1:" + std::to_string(silent.port) + "/", https_only},
  };
  OutboundClient client;
  for (const auto& c : cases) {
    std::string body;
    client.prepare(c.url, c.options);
    client.collect_body(body);
    const auto status = client.perform();
    ASSERT_FALSE(status.ok()) << c.url;
    EXPECT_FALSE(status.error().empty()) << c.url;
    EXPECT_NE(status.error().back(), '\n') << c.url;
    // The reason stays readable from the client after perform() and is the same text as in the
    // returned status.
    EXPECT_EQ(status.error(), client.error_text()) << c.url;
    // No HTTP reply arrived in any of these cases, so there is no status code and the body stays
    // empty.
    EXPECT_EQ(client.status(), 0) << c.url;
    EXPECT_TRUE(body.empty()) << c.url;
  }
  ::close(silent.fd);
}

}  // namespace
}  // namespace tavrix::http
