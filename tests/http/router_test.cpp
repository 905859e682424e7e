/*
 * Checks which handler the router picks for a method and path, and what it answers when it picks
 * none. A table of requests goes through dispatch() on one shared router whose handlers echo their
 * name and captured parameters, so the reply body tells which route won and what was decoded. The
 * other tests cover a throwing handler, a route registered twice, and the JSON bodies built by the
 * status reply helpers.
 */
#include "http/router.h"

#include <gtest/gtest.h>

#include "http/status_reply.h"

namespace tavrix::http {
namespace {

// Each handler answers its own name and the parameters it saw.
Handler named(std::string name) {
  // The name is captured by copy because the handler is stored in the router and runs long after
  // named() has returned.
  return [name](Request& r) {
    nlohmann::json params = r.params;
    return Response::json({{"handler", name}, {"params", params}});
  };
}

// The literals count, write, all and item sit at the same depth as {tag_key} but answer different
// methods. That overlap is what lets the table tell a literal match from a parameter match.
Router tag_router() {
  Router r;
  r.get("/health", named("health"));
  r.get("/api/tags/count", named("count"));
  r.post("/api/tags/write", named("write"));
  r.del("/api/tags/all", named("delete_all"));
  r.get("/api/tags", named("list"));
  r.post("/api/tags", named("create"));
  r.put("/api/tags/item/{tag_key}", named("save_item"));
  r.del("/api/tags/item/{tag_key}", named("delete_item"));
  r.put("/api/tags/{tag_key}", named("save"));
  r.del("/api/tags/{tag_key}", named("delete"));
  return r;
}

TEST(Router, MatchesLiteralsBeforeParametersAndDecodesAfterMatching) {
  struct Case {
    Method method;
    const char* path;
    int status;
    const char* handler;  // nullptr: refused by the router
    const char* key;      // expected tag_key, or nullptr
    const char* allow;    // expected Allow, or nullptr
  };
  // A literal settles the path before the method is looked at: PUT /api/tags/count is 405 with the
  // literal's methods, although PUT /api/tags/{tag_key} would take "count" as a key.
  // /api/tags/item has no literal route of its own, so it falls to {tag_key} and allows
  // PUT,DELETE. Decoding follows the split into segments, so a%2Fb stays one segment and arrives
  // as a/b. An empty segment does not match a parameter, hence 404 for /api/tags/.
  const Case cases[] = {
      {Method::kGet, "/api/tags/count", 200, "count", nullptr, nullptr},
      {Method::kHead, "/api/tags/count", 200, "count", nullptr, nullptr},
      {Method::kPut, "/api/tags/count", 405, nullptr, nullptr, "GET,HEAD"},
      {Method::kDelete, "/api/tags/write", 405, nullptr, nullptr, "POST"},
      {Method::kPut, "/api/tags/all", 405, nullptr, nullptr, "DELETE"},
      {Method::kPut, "/api/tags/item/count", 200, "save_item", "count", nullptr},
      {Method::kPut, "/api/tags/T-1", 200, "save", "T-1", nullptr},
      {Method::kDelete, "/api/tags/a%2Fb", 200, "delete", "a/b", nullptr},
      {Method::kPut, "/api/tags/%E2%82%AC%20x", 200, "save", "\xE2\x82\xAC x", nullptr},
      {Method::kPut, "/api/tags/%FF", 400, nullptr, nullptr, nullptr},
      {Method::kPut, "/api/tags/%C0%AF", 400, nullptr, nullptr, nullptr},  // overlong '/'
      {Method::kPut, "/api/tags/ab%2", 400, nullptr, nullptr, nullptr},
      {Method::kPut, "/api/tags/%zz", 400, nullptr, nullptr, nullptr},
      {Method::kGet, "/api/tags/", 404, nullptr, nullptr, nullptr},
      {Method::kPut, "/api/tags/", 404, nullptr, nullptr, nullptr},
      {Method::kGet, "/api/tags/item/x/y", 404, nullptr, nullptr, nullptr},
      {Method::kGet, "/api/tags/item", 405, nullptr, nullptr, "PUT,DELETE"},
      {Method::kPost, "/health", 405, nullptr, nullptr, "GET,HEAD"},
      {Method::kOther, "/health", 405, nullptr, nullptr, "GET,HEAD"},
      {Method::kGet, "/nothing", 404, nullptr, nullptr, nullptr},
      {Method::kGet, "", 404, nullptr, nullptr, nullptr},
  };
  const Router router = tag_router();
  for (const auto& c : cases) {
    Request request;
    request.method = c.method;
    request.path = c.path;
    const Response response = router.dispatch(request);
    SCOPED_TRACE(std::string(method_name(c.method)) + " " + c.path);
    EXPECT_EQ(response.status, c.status);
    if (c.handler) {
      const auto body = nlohmann::json::parse(response.body);
      EXPECT_EQ(body["handler"], c.handler);
      if (c.key) {
        EXPECT_EQ(body["params"]["tag_key"], c.key);
      }
    } else if (c.status == 400) {
      // The 400 text names the parameter as the route declares it, not the raw segment that failed
      // to decode.
      EXPECT_EQ(response.body, invalid_path_parameter_text("tag_key"));
    } else {
      EXPECT_EQ(response.body, "");
    }
    // Stays empty when the reply has no Allow header, so rows with a null allow also fail if one
    // turns up with a value.
    std::string allow;
    for (const auto& [k, v] : response.headers)
      if (k == "Allow") allow = v;
    EXPECT_EQ(allow, c.allow ? c.allow : "");
  }
}

TEST(Router, ThrowingHandlerAnswersErrorStatusReply) {
  Router router;
  router.get("/boom", [](Request&) -> Response { throw std::runtime_error("disk on fire"); });
  Request request;
  request.path = "/boom";
  const Response response = router.dispatch(request);
  // The exception does not become an HTTP error: the status stays 200 and the failure shows in the
  // body's status field.
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.content_type, "application/json");
  EXPECT_EQ(nlohmann::json::parse(response.body), (nlohmann::json{{"status", "error"}, {"message", "disk on fire"}}));
}

TEST(Router, RefusesTheSameRouteTwice) {
  Router router;
  router.put("/api/tags/{tag_key}", named("a"));
  // Parameter names do not tell routes apart: {tag_key} and {key} match the same paths, so a
  // second PUT clashes while a DELETE does not.
  EXPECT_THROW(router.put("/api/tags/{key}", named("b")), std::logic_error);
  EXPECT_NO_THROW(router.del("/api/tags/{key}", named("c")));
  // The refused PUT left nothing behind; the count is the first PUT plus the DELETE.
  EXPECT_EQ(router.route_count(), 2u);
}

TEST(StatusReply, MergesRouteFieldsBesideStatusAndMessage) {
  EXPECT_EQ(status_success().body, R"({"status":"success"})");
  // The bodies are compared as exact strings, which works because nlohmann::json keeps object keys
  // sorted: count comes before status whatever the order of merging.
  EXPECT_EQ(status_success(nlohmann::json{{"count", 125}}).body, R"({"count":125,"status":"success"})");
  EXPECT_EQ(status_error("no", nlohmann::json{{"data", nullptr}}).body, R"({"data":null,"message":"no","status":"error"})");
  EXPECT_EQ(status_success_message("ok").status, 200);
}

}  // namespace
}  // namespace tavrix::http
