#include "devices/rest/tag_discovery.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "core/logging.h"
#include "devices/rest/point_type.h"
#include "devices/rest/rest_peer.h"
#include "testing/temp_home.h"

namespace tavrix::devices::rest {
namespace {

using nlohmann::json;

// A compact "key|name|address|type|value" per point, in reply order.
std::vector<std::string> brief(const json& points) {
  std::vector<std::string> out;
  for (const auto& p : points) {
    EXPECT_EQ(p.at("status"), "OK");
    out.push_back(fmt::format("{}|{}|{}|{}|{}", p.at("key").get<std::string>(), p.at("name").get<std::string>(),
                              p.at("address").get<std::string>(), p.at("type").get<std::string>(),
                              p.at("value").dump()));
  }
  return out;
}

TEST(RestDiscovery, ReadsEveryLayoutOfATagList) {
  struct Case {
    const char* document;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {R"([{"name":"T1","type":"AO"},{"name":"T2","type":"DI"},{"name":"T3","type":"ai"},{"address":"A4"}])",
       {"T1|T1|T1|AO|0", "A4|A4|A4|AI|0"}},
      {R"([{"name":"Room","address":"40001","value":"21.5","type":"AI"},{"value":null}])",
       {"40001|Room|40001|AI|\"21.5\"", "unknown|unknown|unknown|AI|null"}},
      {"[1,2]", {"unknown|unknown|unknown|AI|0", "unknown|unknown|unknown|AI|0"}},
      {R"({"points":[{"name":7,"address":"P"}]})", {"P|unknown|P|AI|0"}},
      // the tag list this system serves: grouped by type, then tag id
      {R"({"AI":{"t2":{"name":"B","address":"2","value":"5"},"t1":{"name":"A","address":"1","value":4}},"BO":{"t9":5}})",
       {"t1|A|1|AI|4", "t2|B|2|AI|\"5\"", "t9|t9|t9|BO|0"}},
      {R"({"AI":{"T1":5}})", {"T1|T1|T1|AI|0"}},
      {R"({"results":[{"values":{"ROOM_AI_01":1,"X":2}},{"values":{"ROOM_AI_01":null}},{"other":1}]})",
       {"ROOM_AI_01|ROOM_AI_01|ROOM_AI_01|AI|0"}},
      {R"({"data":{"points":[{"name":"T"}]},"tank_ai_01":3,"XAI_1":4,"BO_7":true})",
       {"BO_7|BO_7|BO_7|BO|true", "tank_ai_01|tank_ai_01|tank_ai_01|AI|3"}},
      {R"({"tags":[]})", {}},
      {"\"text\"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(brief(extract_discovered_points(json::parse(c.document))), c.want) << c.document;
}

TEST(RestDiscovery, PointTypeIsTheFirstTypeWordBetweenUnderscores) {
  EXPECT_EQ(point_type_prefix("tank_ai_01"), "AI");
  EXPECT_EQ(point_type_prefix("bd_1"), "BD");
  EXPECT_EQ(point_type_prefix("X_AO_BI_1"), "AO");
  EXPECT_EQ(point_type_prefix("XAI_1"), std::nullopt);
  EXPECT_EQ(point_type_prefix("AI"), std::nullopt);
}

TEST(RestDiscovery, AuthorizationGetsBearerUnlessItNamesAScheme) {
  EXPECT_EQ(discovery_authorization(""), "");
  EXPECT_EQ(discovery_authorization("abc"), "Bearer abc");
  EXPECT_EQ(discovery_authorization("Bearer abc"), "Bearer abc");
  EXPECT_EQ(discovery_authorization("Basic dXNlcg=="), "Basic dXNlcg==");
  EXPECT_EQ(discovery_authorization("Token t"), "Token t");
  EXPECT_EQ(discovery_authorization("bearer abc"), "Bearer bearer abc");
}

json ip_body(const json& ip) { return json{{"commType", "restapi"}, {"ip", ip}}; }

TEST(RestDiscovery, AsksTheSourceAndAnswersItsPoints) {
  testing::RestSourcePeer peer(json{
      {"/api/tags", {{"chunks", {R"({"AI":{"t1":{"name":"A","address":"1","value":4}}})"}}}},
      {"/x/list", {{"chunks", {R"([{"name":"T1","type":"BO","value":1}])"}}}},
  });
  core::LogCapture capture;
  const json reply = discover_tags_restapi(ip_body({{"endpointUrl", peer.base_url() + "/"}, {"token", "abc"}}));
  EXPECT_EQ(reply, json::parse(R"({"status":"success","tags":[{"address":"1","key":"t1","name":"A","status":"OK",
                                   "type":"AI","value":4}]})"));
  EXPECT_TRUE(capture.contains("[API] discover_tags_restapi: GET " + peer.base_url() + "/api/tags"));
  EXPECT_TRUE(capture.contains("[API] discover_tags_restapi: 1 tags from " + peer.base_url() + "/api/tags"));

  const json listed = discover_tags_restapi(ip_body({{"endpointUrl", peer.base_url()}, {"param", "//x/list"}}));
  EXPECT_EQ(brief(listed.at("tags")), (std::vector<std::string>{"T1|T1|T1|BO|1"}));

  const auto requests = peer.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["url"], "/api/tags");
  EXPECT_EQ(requests[0]["headers"]["authorization"], "Bearer abc");
  EXPECT_FALSE(requests[0]["headers"].contains("accept"));
  EXPECT_EQ(requests[1]["url"], "/x/list");
  EXPECT_FALSE(requests[1]["headers"].contains("authorization"));
}

TEST(RestDiscovery, ReportsEachFailureWithItsText) {
  testing::RestSourcePeer peer(json{
      {"/e500", {{"status", 500}, {"chunks", {R"({"message":"disk full"})"}}}},
      {"/e404", {{"status", 404}, {"chunks", {"<html>"}}}},
      {"/internal", {{"chunks", {R"({"status":"error"})"}}}},
      {"/internal2", {{"chunks", {R"({"status":"error","message":"busy"})"}}}},
      {"/garbage", {{"chunks", {"not json"}}}},
      {"/big", {{"chunks", {"[", {{"fill", kMaxPeerReplyBytes}}, "]"}}}},
      {"/slow", {{"end", "silent"}}},
      {"/half", {{"chunks", {"[1,"}}, {"end", "hold"}}},
  });
  auto message = [&](const std::string& param, DiscoveryOptions options = {}) {
    const json reply = discover_tags_restapi(ip_body({{"endpointUrl", peer.base_url()}, {"param", param}}), options);
    EXPECT_EQ(reply.at("status"), "error") << param;
    EXPECT_EQ(reply.size(), 2u) << reply.dump();
    return reply.at("message").get<std::string>();
  };
  EXPECT_EQ(message("e500"), "API 응답 오류 (500 Internal Server Error): disk full");
  EXPECT_EQ(message("internal"), "API 내부 오류: 알 수 없는 오류");
  EXPECT_EQ(message("internal2"), "API 내부 오류: busy");
  EXPECT_EQ(message("e404").rfind("REST API 응답 파싱 실패 (HTTP 404 Not Found): ", 0), 0u);
  EXPECT_EQ(message("garbage").rfind("REST API 응답 파싱 실패 (HTTP 200 OK): ", 0), 0u);
  EXPECT_EQ(message("big"), std::string("REST API 응답 파싱 실패 (HTTP 200 OK): ") + kReplyTooLargeText);

  DiscoveryOptions quick;
  quick.total_timeout = std::chrono::milliseconds(300);
  const std::string url = peer.base_url() + "/slow";
  EXPECT_EQ(message("slow", quick).rfind("REST API 요청 실패 (" + url + "): ", 0), 0u);
  // A body cut short by the time-out is never a partial list.
  EXPECT_EQ(message("half", quick).rfind("REST API 응답 파싱 실패 (HTTP 200 OK): ", 0), 0u);

  const std::string closed = "http://127.0.0.1:" + std::to_string(testing::closed_loopback_port());
  const json refused = discover_tags_restapi(ip_body({{"endpointUrl", closed}}));
  EXPECT_EQ(refused.at("message").get<std::string>().rfind("REST API 요청 실패 (" + closed + "/api/tags): ", 0), 0u);
  const json files = discover_tags_restapi(ip_body({{"endpointUrl", "file:///etc"}, {"param", "passwd"}}));
  EXPECT_EQ(files.at("message").get<std::string>().rfind("REST API 요청 실패 (file:///etc/passwd): ", 0), 0u);

  for (const json& body : {json::object(), json{{"ip", "127.0.0.1"}}, ip_body({{"endpointUrl", "///"}}), json::array()})
    EXPECT_EQ(discover_tags_restapi(body), json({{"status", "error"}, {"message", kNoEndpointText}})) << body;
}

TEST(RestDiscovery, ConsoleLinesNeverCarryCredentials) {
  testing::RestSourcePeer peer(json{{"/api/tags", {{"chunks", {"[]"}}}}});
  core::LogCapture capture;
  const std::string url = "http://user:secret@127.0.0.1:" + std::to_string(peer.port());
  EXPECT_EQ(discover_tags_restapi(ip_body({{"endpointUrl", url}})).at("status"), "success");
  EXPECT_FALSE(capture.contains("secret"));
  EXPECT_TRUE(capture.contains("GET http://***@127.0.0.1:"));
  EXPECT_EQ(redact_url("https://h/p?q=1"), "https://h/p?q=1");
  EXPECT_EQ(redact_url("https://u@h/a@b"), "https://***@h/a@b");
}

TEST(RestDiscovery, RefusesASourceWhoseCertificateDoesNotVerify) {
  testing::TempDir dir;
  const std::string cert = (dir.path() / "cert.pem").string();
  const std::string key = (dir.path() / "key.pem").string();
  const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " +
                              key + " -out " + cert + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  testing::RestSourcePeer peer(json{{"/api/tags", {{"chunks", {"[]"}}}}}, cert, key);
  const json reply = discover_tags_restapi(ip_body({{"endpointUrl", peer.base_url()}}));
  EXPECT_EQ(reply.at("message").get<std::string>().rfind("REST API 요청 실패 (" + peer.base_url() + "/api/tags): ", 0), 0u)
      << reply.dump();
  EXPECT_TRUE(peer.requests().empty());  // the handshake ends before any request is sent
}

}  // namespace
}  // namespace tavrix::devices::rest
