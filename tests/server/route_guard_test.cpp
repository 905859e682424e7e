// The router's guard: it sees the matched route's method and pattern, can refuse before the
// handler runs (on a real server before the body is read) and can name the user for the handler.
#include <gtest/gtest.h>

#include "http/router.h"
#include "http/server.h"
#include "testing/http_client.h"

namespace tavrix::http {
namespace {

Router guarded_router() {
  Router router;
  router.get("/api/items/{id}", [](Request& r) { return Response::json({{"user", r.user}, {"id", r.param("id")}}); });
  router.post("/api/items", [](Request& r) { return Response::json({{"body", r.body}}); });
  router.set_guard([](const RouteMatch& match, Request& request) -> std::optional<Response> {
    if (match.method == Method::kPost) return Response::text(403, "no");
    request.user = match.pattern;
    return std::nullopt;
  });
  return router;
}

TEST(RouteGuard, SeesThePatternAndRefusesBeforeTheHandler) {
  const Router router = guarded_router();
  Request get;
  get.method = Method::kHead;  // HEAD reaches the GET route and its guard entry
  get.path = "/api/items/a%20b";
  const Response r = router.dispatch(get);
  EXPECT_EQ(nlohmann::json::parse(r.body), (nlohmann::json{{"user", "/api/items/{id}"}, {"id", "a b"}}));

  Request post;
  post.method = Method::kPost;
  post.path = "/api/items";
  EXPECT_EQ(router.dispatch(post).status, 403);

  const auto keys = router.route_keys();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1], std::make_pair(Method::kPost, std::string("/api/items")));
}

TEST(RouteGuard, RefusesOnARealServerWithoutWaitingForTheBody) {
  ServerOptions options;
  options.port = 0;
  Server server(options, std::make_shared<const Router>(guarded_router()));
  ASSERT_TRUE(server.start().ok());
  // The announced body never comes: the refusal must not wait for it.
  tavrix::testing::RawConnection conn(server.port());
  conn.send("POST /api/items HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
            "\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n");
  const auto replies = tavrix::testing::parse_replies(conn.read_until("no"));
  ASSERT_FALSE(replies.empty());
  EXPECT_EQ(replies[0].status, 403);
}

}  // namespace
}  // namespace tavrix::http
