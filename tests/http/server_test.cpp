/*
 * Runs real servers on the loopback address and checks what clients see on the wire, along with
 * threading, shutdown and port handling. Each test builds a Server from test_options() and a
 * router, and calls start() before it reads port(), since the port is not known earlier. Requests
 * then go through a raw connection, where exact bytes or timing matter, or through the small HTTP
 * client. Handlers report back through atomics and promises owned by the test, which must outlive
 * the server that runs them.
 */
#include "http/server.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "core/logging.h"
#include "testing/eventually.h"
#include "testing/http_client.h"

namespace tavrix::http {
namespace {

using testing::HttpRequest;
using testing::RawConnection;
using testing::http_get;
using testing::http_request;
using testing::parse_replies;

// Counts the requests that got as far as the echo handler. It is atomic because handlers run on
// worker threads while the test reads it from its own.
struct Reached {
  std::atomic<int> echo{0};
};

// The handler keeps a reference to reached, so the caller must declare it before the server and
// let it be destroyed after.
std::shared_ptr<Router> echo_router(Reached& reached) {
  auto router = std::make_shared<Router>();
  router->post("/echo", [&reached](Request& r) {
    ++reached.echo;
    return Response::text(200, r.body);
  });
  router->get("/who", [](Request& r) {
    return Response::json({{"peer", r.peer_address}, {"server", static_cast<int>(r.server_type)}, {"query", r.raw_query}});
  });
  return router;
}

// Port 0 lets the system choose a free port, so tests running side by side do not clash. The real
// number comes from server.port() after start().
ServerOptions test_options() {
  ServerOptions o;
  o.port = 0;
  return o;
}

TEST(Server, KeepsConnectionsAliveAndAnswersHeadWithoutBody) {
  Reached reached;
  Server server(test_options(), echo_router(reached));
  ASSERT_TRUE(server.start().ok());
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n";
  RawConnection conn(server.port());
  // All three requests go out in one send and only the last asks to close. Three replies therefore
  // show that the connection survived the first two, and the close is what lets read_all() finish.
  conn.send("HEAD /who HTTP/1.1\r\n" + host + "\r\n" +
            "GET /who?x=1 HTTP/1.1\r\n" + host + "\r\n" +
            "POST /echo HTTP/1.1\r\n" + host + "Content-Length: 3\r\nConnection: close\r\n\r\nabc");
  // The flags line up with the requests, HEAD first. A HEAD reply carries a Content-Length with no
  // body behind it, so a parser going by the length alone would swallow the start of the next
  // reply.
  const auto replies = parse_replies(conn.read_all(), {true, false, false});
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[0].status, 200);
  EXPECT_EQ(replies[0].body, "");
  const auto who = nlohmann::json::parse(replies[1].body);
  EXPECT_EQ(who["peer"], "127.0.0.1");
  EXPECT_EQ(who["server"], 0);
  EXPECT_EQ(who["query"], "x=1");
  // HEAD tells the length GET would send.
  EXPECT_EQ(replies[0].header("content-length"), std::to_string(nlohmann::json({{"peer", "127.0.0.1"}, {"server", 0}, {"query", ""}}).dump().size()));
  EXPECT_EQ(replies[2].body, "abc");
}

TEST(Server, SendsContinueOnlyForARoutedBody) {
  Reached reached;
  Server server(test_options(), echo_router(reached));
  ASSERT_TRUE(server.start().ok());
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n";
  {
    RawConnection conn(server.port());
    conn.send("POST /echo HTTP/1.1\r\n" + host + "Content-Length: 5\r\nExpect: 100-continue\r\nConnection: close\r\n\r\n");
    // rfind with position 0 tests for a prefix: the interim reply must be the first thing sent,
    // while the body is still held back.
    EXPECT_EQ(conn.read_until("\r\n\r\n").rfind("HTTP/1.1 100 Continue\r\n", 0), 0u);
    conn.send("hello");
    const auto replies = parse_replies(conn.read_all());
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].status, 200);
    EXPECT_EQ(replies[0].body, "hello");
  }
  {
    RawConnection conn(server.port());
    // No route takes this path, so the final 404 must come first, with no 100 Continue before it.
    // The promised five bytes are not sent and the request does not ask to close, so read_all()
    // returns only if the server ends the connection itself.
    conn.send("POST /elsewhere HTTP/1.1\r\n" + host + "Content-Length: 5\r\nExpect: 100-continue\r\n\r\n");
    const auto replies = parse_replies(conn.read_all());
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].status, 404);
  }
  EXPECT_EQ(reached.echo, 1);
}

TEST(Server, AppliesTheBodyLimitAfterRouting) {
  Reached reached;
  ServerOptions options = test_options();
  // The limit is inclusive: the 1024-byte body below passes and the 2000-byte one is refused.
  options.max_body_bytes = 1024;
  Server server(options, echo_router(reached));
  ASSERT_TRUE(server.start().ok());
  const std::string big(2000, 'x');
  const std::string limit_text = "Failed to buffer the request body: length limit exceeded";

  auto sized = http_request(server.port(), HttpRequest{"POST", "/echo", {}, big});
  EXPECT_EQ(sized.status, 413);
  EXPECT_EQ(sized.body, limit_text);

  // 7d0 is 2000 in hexadecimal, followed by the zero-length chunk that ends the body. A chunked
  // body declares no total size, so the limit has to be found by counting.
  std::string chunked = "7d0\r\n" + big + "\r\n0\r\n\r\n";
  auto streamed = http_request(server.port(), HttpRequest{"POST", "/echo", {{"Transfer-Encoding", "chunked"}}, chunked});
  EXPECT_EQ(streamed.status, 413);
  EXPECT_EQ(streamed.body, limit_text);

  // The same oversized body gets 404 or 405 here, not 413, because the path and method are settled
  // before the size is judged.
  EXPECT_EQ(http_request(server.port(), HttpRequest{"POST", "/nowhere", {}, big}).status, 404);
  EXPECT_EQ(http_request(server.port(), HttpRequest{"PUT", "/echo", {}, big}).status, 405);
  EXPECT_EQ(http_request(server.port(), HttpRequest{"POST", "/echo", {}, std::string(1024, 'y')}).status, 200);
  // Of the five requests only the one of exactly 1024 bytes ran the handler.
  EXPECT_EQ(reached.echo, 1);
}

TEST(Server, RunsHandlersOffTheIoThread) {
  // With one I/O thread, a handler that waits for a second request only finishes if handlers
  // run elsewhere.
  std::promise<void> entered;
  std::promise<void> released;
  auto release_seen = released.get_future().share();
  auto router = std::make_shared<Router>();
  router->get("/wait", [&entered, release_seen](Request&) {
    entered.set_value();
    // The wait is bounded so that a server that cannot run both handlers at once fails with
    // "stuck" instead of hanging the test.
    const bool ok = release_seen.wait_for(tavrix::testing::scaled(std::chrono::seconds(10))) == std::future_status::ready;
    return Response::text(200, ok ? "released" : "stuck");
  });
  router->get("/release", [&released](Request&) {
    released.set_value();
    return Response::text(200, "ok");
  });
  ServerOptions options = test_options();
  options.io_threads = 1;
  // The waiting handler occupies one worker, so /release needs a second one to run on.
  options.worker_threads = 2;
  Server server(options, router);
  ASSERT_TRUE(server.start().ok());
  // http_get blocks until the reply comes, so the first request needs a thread of its own while
  // the test sends the second.
  auto waiting = std::async(std::launch::async, [&] { return http_get(server.port(), "/wait"); });
  // The first request must be inside its handler before the second comes.
  ASSERT_EQ(entered.get_future().wait_for(tavrix::testing::scaled(std::chrono::seconds(10))), std::future_status::ready);
  EXPECT_EQ(http_get(server.port(), "/release").status, 200);
  EXPECT_EQ(waiting.get().body, "released");
}

TEST(Server, StopsWhileOneHandlerRunsAndAnotherWaitsForAWorker) {
  std::promise<void> entered;
  std::promise<void> released;
  auto release_seen = released.get_future().share();
  std::atomic<int> runs{0};
  std::atomic<int> admitted{0};
  auto router = std::make_shared<Router>();
  // Admission is the last step on the I/O thread before a request goes to the worker queue.
  router->set_guard([&admitted](const RouteMatch&, Request&) -> std::optional<Response> {
    ++admitted;
    return std::nullopt;
  });
  router->get("/wait", [&, release_seen](Request&) {
    // The queued request may still run this handler, and a second set_value() on the same promise
    // would throw.
    if (++runs == 1) entered.set_value();
    (void)release_seen.wait_for(tavrix::testing::scaled(std::chrono::seconds(10)));
    return Response::text(200, "done");
  });
  ServerOptions options = test_options();
  // With a single worker, held by the first request, the second has to wait in the queue.
  options.worker_threads = 1;
  options.stop_grace = std::chrono::milliseconds(0);  // no waiting for requests in progress
  Server server(options, router);
  ASSERT_TRUE(server.start().ok());
  auto first = std::async(std::launch::async, [&] { return http_get(server.port(), "/wait"); });
  ASSERT_EQ(entered.get_future().wait_for(tavrix::testing::scaled(std::chrono::seconds(10))), std::future_status::ready);
  RawConnection queued(server.port());
  queued.send("GET /wait HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n\r\n");
  ASSERT_TRUE(testing::eventually([&] { return admitted == 2; }));  // on its way to the worker queue
  // The handler is let go only once stop() has given up on the busy connections: from there it
  // stops the I/O threads without waiting, so the reply can no longer be written.
  core::LogCapture log;
  // stop() blocks the test thread, so another thread has to watch the log and let the handler go.
  std::thread release([&] {
    (void)testing::eventually([&] { return log.contains("still busy after the grace period"); });
    released.set_value();
  });
  // The queued request's connection belongs to the I/O context: it must be dropped before that goes.
  server.stop();
  release.join();
  EXPECT_FALSE(server.running());
  EXPECT_EQ(first.get().status, 0);  // stopped before its reply was written
  EXPECT_EQ(queued.read_all(), "");
}

TEST(Server, ClosesASilentConnectionAfterTheHeaderTimeout) {
  Reached reached;
  ServerOptions options = test_options();
  options.header_timeout = std::chrono::milliseconds(100);
  Server server(options, echo_router(reached));
  ASSERT_TRUE(server.start().ok());
  RawConnection conn(server.port());
  conn.send("GET /who HTTP/1.1\r\n");  // the headers never end
  // read_all() returns once the connection ends, and the empty result shows that the server closed
  // it without sending an error reply.
  EXPECT_EQ(conn.read_all(), "");
}

TEST(Server, ReportsAPortInUseAndRetriesUntilItIsFree) {
  Reached reached;
  // Held by pointer so that the release thread can destroy it and free the port while the second
  // server is retrying.
  auto first = std::make_unique<Server>(test_options(), echo_router(reached));
  ASSERT_TRUE(first->start().ok());
  ServerOptions options = test_options();
  options.port = first->port();
  options.server_type = ServerType::kMobile;
  Server second(options, echo_router(reached));
  // A bind failure comes back as a Status, and the same Server object can be started again
  // afterwards, as happens below.
  const Status refused = second.start();
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("Failed to bind 127.0.0.1:" + std::to_string(options.port)), std::string::npos);

  // The port is freed once the retrying start has begun; its first attempt comes well before
  // the first server has finished stopping.
  std::atomic<bool> starting{false};
  std::thread release([&] {
    (void)testing::eventually([&] { return starting.load(); });
    first.reset();
  });
  starting = true;
  const Status retried = second.start(std::chrono::seconds(5));
  // Joined before the assertion, because a failed ASSERT returns from the test and destroying a
  // thread that is still joinable ends the process.
  release.join();
  ASSERT_TRUE(retried.ok()) << retried.error();
  const auto who = nlohmann::json::parse(http_get(second.port(), "/who").body);
  // 2 is the value of kMobile. The first server would have answered 0, so this reply comes from
  // the second.
  EXPECT_EQ(who["server"], 2);
}

}  // namespace
}  // namespace tavrix::http
