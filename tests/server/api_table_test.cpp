// The loopback server's framework rules, request by request over real HTTP.
#include <gtest/gtest.h>

#include <mutex>

#include "database/records/request_payloads.h"
#include "http/body.h"
#include "http/status_reply.h"
#include "server/server_fixture.h"

namespace tavrix::server {
namespace {

using testing::ServedDatabaseTest;
using tavrix::testing::HttpRequest;
using tavrix::testing::http_request;

// Runs a router of stub handlers behind a real server, to show what is decided before a handler is
// reached. Each handler stores its name in reached_ and the test takes it after every reply, so an
// empty name proves that the request was refused or answered earlier. The routes mix fixed and
// parameter paths on purpose, so that precedence between them becomes visible.
class ApiTable : public ServedDatabaseTest {
 protected:
  // Every handler records that it ran; a refusal of the framework never gets that far.
  http::Handler stub(const std::string& name) {
    return [this, name](http::Request& r) {
      mark(name);
      nlohmann::json fields = {{"handler", name}};
      // Echoes the path parameters as the router decoded them, which is how the table can see that
      // "a%2Fb" arrives as "a/b".
      if (!r.params.empty()) fields["params"] = r.params;
      return http::status_success(fields);
    };
  }
  void mark(const std::string& name) {
    std::lock_guard lock(mutex_);
    reached_ = name;
  }
  std::string take_reached() {
    // Handlers write reached_ while serving and the test body reads it, hence the lock. The
    // exchange empties the name, so one case cannot leave its mark for the next.
    std::lock_guard lock(mutex_);
    return std::exchange(reached_, "");
  }

  http::Router router() {
    http::Router r;
    r.get("/health", stub("health"));
    r.get("/api/tags/count", stub("count"));
    r.del("/api/tags/all", stub("delete_all"));
    r.put("/api/tags/item/{tag_key}", stub("save_item"));
    r.put("/api/tags/{tag_key}", stub("save"));
    r.del("/api/tags/{tag_key}", stub("delete"));
    r.post("/api/tags/write", [this](http::Request& request) {
      // Decoding comes before mark(), so a body that is refused leaves reached_ empty, just like a
      // refusal by the framework.
      auto payload = http::decode_body<database::records::TagWritePayload>(
          request.header("content-type"), request.body);
      if (!payload) return http::refusal(payload);
      mark("write");
      return http::status_success(nlohmann::json{{"tag", payload.value->tag_name}});
    });
    // An optional JSON body, as the BACnet routes take it.
    r.post("/api/optional", [this](http::Request& request) {
      database::records::TagWritePayload payload;
      // This default survives only when the request carries no body. A body that is present must
      // decode in full: text/plain gets a 415 here and does not fall back to "default".
      payload.tag_name = "default";
      if (http::carries_optional_body(request)) {
        auto decoded = http::decode_body<database::records::TagWritePayload>(
            request.header("content-type"), request.body);
        if (!decoded) return http::refusal(decoded);
        payload = *decoded.value;
      }
      mark("optional");
      return http::status_success(nlohmann::json{{"tag", payload.tag_name}});
    });
    return r;
  }

  std::mutex mutex_;
  std::string reached_;
};

TEST_F(ApiTable, AnswersEachRequestAsTheFrameworkRulesSay) {
  http::ServerOptions options;
  // Small enough that the case with 5000 leading spaces exceeds it and gets 413, although the JSON
  // after the spaces is valid.
  options.max_body_bytes = 4096;
  // The server has to be up before the table is built, because the Host cases contain its port.
  const std::uint16_t port = serve(router(), options);
  const std::string json = "application/json";
  // Valid for TagWritePayload, so the cases that send it unchanged can fail only on the content
  // type or the size. The status codes separate the stages: 415 for a missing or non-JSON type,
  // 400 for text that is not JSON, 422 for JSON that does not fit the payload, such as a repeated
  // "value" or a string in its place.
  const std::string tag_body = R"({"tag_name":"T1","value":1})";
  const std::string absent = "<absent>";

  struct Case {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int status;
    std::string reply;  // exact body, or a prefix when it ends in "*"
    std::string reached;
    std::vector<std::pair<std::string, std::string>> reply_headers;  // value absent: must be missing
  };
  // A fixed path wins over a parameter even for another method: PUT /api/tags/all gets 405 with
  // "DELETE" instead of running the PUT route for {tag_key}. A GET route also answers HEAD, with
  // no body but the length of the GET reply, 38 bytes for {"handler":"count","status":"success"}.
  // A trailing slash makes a different path, so it gets 404. "%FF" does not decode to valid UTF-8
  // and gives 400 before the handler.
  const Case cases[] = {
      {"GET", "/api/tags/count", {}, "", 200, R"({"handler":"count","status":"success"})", "count", {}},
      {"HEAD", "/api/tags/count", {}, "", 200, "", "count", {{"content-length", "38"}}},
      {"PUT", "/api/tags/count", {}, "", 405, "", "", {{"allow", "GET,HEAD"}}},
      {"PUT", "/api/tags/all", {}, "", 405, "", "", {{"allow", "DELETE"}}},
      {"POST", "/health", {}, "", 405, "", "", {{"allow", "GET,HEAD"}}},
      {"PUT", "/api/tags/item/count", {}, "", 200, R"({"handler":"save_item","params":{"tag_key":"count"},"status":"success"})", "save_item", {}},
      {"DELETE", "/api/tags/a%2Fb", {}, "", 200, R"({"handler":"delete","params":{"tag_key":"a/b"},"status":"success"})", "delete", {}},
      {"PUT", "/api/tags/%FF", {}, "", 400, http::invalid_path_parameter_text("tag_key"), "", {}},
      {"GET", "/api/tags/count/", {}, "", 404, "", "", {}},
      {"POST", "/api/login/", {}, "", 404, "", "", {}},
      {"POST", "/api/tags/write", {{"Content-Type", "text/plain"}}, tag_body, 415,
       "Expected request with `Content-Type: application/json`", "", {{"content-type", "text/plain; charset=utf-8"}}},
      {"POST", "/api/tags/write", {}, tag_body, 415, "Expected request with `Content-Type: application/json`", "", {}},
      {"POST", "/api/tags/write", {{"Content-Type", "application/merge-patch+json"}}, tag_body, 200,
       R"({"status":"success","tag":"T1"})", "write", {}},
      {"POST", "/api/tags/write", {{"Content-Type", "application/json; charset=utf-8"}}, R"({"tagName":"T2","value":2})",
       200, R"({"status":"success","tag":"T2"})", "write", {}},
      {"POST", "/api/tags/write", {{"Content-Type", json}}, "{\"tag_name\":", 400, "Failed to parse the request body as JSON: *", "", {}},
      {"POST", "/api/tags/write", {{"Content-Type", json}}, R"({"tag_name":"T1","value":1,"value":2})", 422,
       "Failed to deserialize the JSON body into the target type: *", "", {}},
      {"POST", "/api/tags/write", {{"Content-Type", json}}, R"({"tag_name":"T1","value":"1"})", 422,
       "Failed to deserialize the JSON body into the target type: value: *", "", {}},
      {"POST", "/api/tags/write", {{"Content-Type", json}}, std::string(5000, ' ') + tag_body, 413,
       "Failed to buffer the request body: length limit exceeded", "", {}},
      {"POST", "/api/optional", {}, "", 200, R"({"status":"success","tag":"default"})", "optional", {}},
      {"POST", "/api/optional", {{"Content-Type", "text/plain"}}, tag_body, 415,
       "Expected request with `Content-Type: application/json`", "", {}},
      {"POST", "/api/optional", {{"Content-Type", json}}, tag_body, 200, R"({"status":"success","tag":"T1"})", "optional", {}},
      {"OPTIONS", "/api/tags/count",
       {{"Origin", "tavrix://localhost"}, {"Access-Control-Request-Method", "PUT"}, {"Access-Control-Request-Headers", "content-type,x-user-id"}},
       "", 200, "", "",
       {{"access-control-allow-origin", "tavrix://localhost"},
        {"access-control-allow-headers", "content-type, cache-control, x-user-id, authorization"},
        {"access-control-max-age", "600"},
        {"access-control-allow-credentials", absent},
        {"vary", "origin, access-control-request-method, access-control-request-headers"}}},
      {"OPTIONS", "/no/route/at/all", {{"Origin", "https://evil.example"}, {"Access-Control-Request-Method", "POST"}}, "",
       200, "", "", {{"access-control-allow-origin", absent}, {"access-control-allow-methods", absent}}},
      {"OPTIONS", "/api/tags/count", {}, "", 200, "", "", {{"access-control-allow-origin", absent}}},
      {"GET", "/api/tags/count", {{"Origin", "tavrix://localhost"}}, "", 200, "*", "count",
       {{"access-control-allow-origin", "tavrix://localhost"}, {"vary", "origin, access-control-request-method, access-control-request-headers"}}},
      {"GET", "/api/tags/count", {{"Origin", "https://evil.example"}}, "", 200, "*", "count", {{"access-control-allow-origin", absent}}},
      {"GET", "/nowhere", {{"Origin", "tavrix://localhost"}}, "", 404, "", "", {{"access-control-allow-origin", "tavrix://localhost"}}},
      {"GET", "/api/tags/count", {{"Host", "localhost:" + std::to_string(port)}}, "", 200, "*", "count", {}},
      {"GET", "/api/tags/count", {{"Host", "evil.example:" + std::to_string(port)}}, "", 403, "Invalid Host header", "", {}},
      {"GET", "/api/tags/count", {{"Host", "127.0.0.1:1"}}, "", 403, "Invalid Host header", "", {}},
      {"GET", "/api/tags/count", {{"Host", "127.0.0.1"}}, "", 403, "Invalid Host header", "", {}},
      {"OPTIONS", "/api/tags/count", {{"Host", "evil.example"}, {"Origin", "tavrix://localhost"}}, "", 403, "Invalid Host header", "",
       {{"access-control-allow-origin", "tavrix://localhost"}}},
  };
  for (const auto& c : cases) {
    // The body is cut to 60 characters to keep the 5000 spaces of the oversized case out of the
    // messages.
    SCOPED_TRACE(c.method + " " + c.path + " " + c.body.substr(0, 60));
    HttpRequest request;
    request.method = c.method;
    request.path = c.path;
    request.headers = c.headers;
    request.body = c.body;
    const auto reply = http_request(port, request);
    EXPECT_EQ(reply.status, c.status);
    // The star is dropped and rfind(..., 0) then tests the start of the body only. A lone "*"
    // leaves an empty prefix, which matches whatever came back; an empty expectation goes to the
    // other branch and demands an empty body.
    if (!c.reply.empty() && c.reply.back() == '*') {
      EXPECT_EQ(reply.body.rfind(c.reply.substr(0, c.reply.size() - 1), 0), 0u) << reply.body;
    } else {
      EXPECT_EQ(reply.body, c.reply);
    }
    // Taken for refused cases too, which keeps the check exact and clears the name for the next
    // request.
    EXPECT_EQ(take_reached(), c.reached);
    for (const auto& [name, value] : c.reply_headers) {
      // A missing header turns into the same marker that the table uses, so one comparison covers
      // both "has this value" and "is not there".
      EXPECT_EQ(reply.header(name).value_or(absent), value) << name;
    }
    // Holds for all cases: the origin is either echoed or left out, not opened to everyone with a
    // wildcard.
    EXPECT_NE(reply.header("access-control-allow-origin"), std::optional<std::string>("*"));
  }
}

}  // namespace
}  // namespace tavrix::server
