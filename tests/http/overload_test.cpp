// The server under more than it can take: descriptors, connections, memory of decoded bodies,
// and handlers that block.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <thread>

#include "http/body.h"
#include "http/refusals.h"
#include "http/server.h"
#include "testing/eventually.h"
#include "testing/http_client.h"

// GCC names AddressSanitizer by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define TAVRIX_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIX_UNDER_ASAN 1
#endif
#endif

namespace tavrix::http {
namespace {

using testing::HttpRequest;
using testing::RawConnection;
using testing::eventually;
using testing::http_get;
using testing::http_request;
using testing::parse_replies;

ServerOptions overload_options() {
  ServerOptions o;
  o.port = 0;
  return o;
}

std::shared_ptr<Router> ping_router() {
  auto router = std::make_shared<Router>();
  router->get("/ping", [](Request&) { return Response::text(kStatusOk, "pong"); });
  return router;
}

std::string get_request(std::uint16_t port, bool close = false) {
  return "GET /ping HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" +
         (close ? "Connection: close\r\n" : "") + "\r\n";
}

// One request on a kept-alive connection; the status, 0 when nothing came back.
int ping(RawConnection& conn, std::uint16_t port) {
  conn.send(get_request(port));
  const auto replies = parse_replies(conn.read_until("pong"));
  return replies.empty() ? 0 : replies[0].status;
}

bool served(std::uint16_t port) {
  try {
    return http_get(port, "/ping").status == kStatusOk;
  } catch (const std::exception&) {
    return false;
  }
}

TEST(Overload, ClosesConnectionsPastTheCapAndServesAgainWhenOneCloses) {
  ServerOptions options = overload_options();
  options.max_connections = 2;
  Server server(options, ping_router());
  ASSERT_TRUE(server.start().ok());
  EXPECT_EQ(server.connection_cap(), 2u);

  auto first = std::make_unique<RawConnection>(server.port());
  RawConnection second(server.port());
  ASSERT_EQ(ping(*first, server.port()), kStatusOk);
  ASSERT_EQ(ping(second, server.port()), kStatusOk);
  {
    RawConnection third(server.port());
    EXPECT_EQ(third.read_all(), "");  // closed at once, nothing sent
  }
  EXPECT_EQ(ping(second, server.port()), kStatusOk);  // the others are still served

  first.reset();
  EXPECT_TRUE(eventually([&] { return served(server.port()); }));
}

// Runs in a child process of its own: it lowers the descriptor limit for good.
std::string serve_through_descriptor_exhaustion() {
  const rlimit low{64, 64};
  if (::setrlimit(RLIMIT_NOFILE, &low) != 0) return "setrlimit failed";
  ServerOptions options = overload_options();
  options.max_connections = 1000;  // the limit, not the cap, runs out
  options.accept_backoff = std::chrono::milliseconds(20);
  Server server(options, ping_router());
  if (!server.start().ok()) return "start failed";
  if (server.connection_cap() != 16) return "cap " + std::to_string(server.connection_cap());

  RawConnection existing(server.port());
  if (ping(existing, server.port()) != kStatusOk) return "not served before exhaustion";
  RawConnection waiting(server.port());  // queued in the backlog while accept fails
  waiting.send(get_request(server.port(), true));

  std::vector<int> held;
  while (true) {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) break;
    held.push_back(fd);
  }
  if (held.empty()) return "could not exhaust the descriptors";
  // The server keeps serving the connection it has while it cannot accept.
  for (int i = 0; i < 3; ++i) {
    if (ping(existing, server.port()) != kStatusOk) return "existing client not served";
  }
  for (int fd : held) ::close(fd);
  const auto replies = parse_replies(waiting.read_all());
  if (replies.size() != 1 || replies[0].status != kStatusOk) return "no recovery after descriptors were freed";
  if (ping(existing, server.port()) != kStatusOk) return "existing client lost";
  return "";
}

TEST(Overload, KeepsServingWhileAcceptRunsOutOfDescriptorsAndRecovers) {
  EXPECT_EXIT(
      {
        const std::string failure = serve_through_descriptor_exhaustion();
        std::fputs(failure.c_str(), stderr);
        std::_Exit(failure.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

long peak_rss_mib() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// Decodes the body as JSON and answers the number of its elements.
std::shared_ptr<Router> decoding_router() {
  auto router = std::make_shared<Router>();
  router->post("/decode", [](Request& r) {
    auto decoded = decode_body<nlohmann::json>(r.header("content-type"), r.body);
    if (!decoded) return refusal(decoded);
    return Response::text(kStatusOk, std::to_string(decoded.value->size()));
  });
  return router;
}

// Eleven million empty objects: 33 MB of text, within the length limit, whose decoded form
// would pass the decode budget many times over.
std::string dense_json_body() {
  std::string body = "[";
  body.reserve(33'000'001);
  for (int i = 0; i < 11'000'000; ++i) body += "{},";
  body.back() = ']';
  return body;
}

// Runs in a child process of its own, so that the peak is this case's alone.
std::string decode_a_dense_body_within_budget() {
  Server server(overload_options(), decoding_router());
  if (!server.start().ok()) return "start failed";
  const std::string body = dense_json_body();
  if (body.size() > kDefaultMaxBodyBytes) return "body past the length limit";
  const long before = peak_rss_mib();
  const auto reply = http_request(server.port(), HttpRequest{"POST", "/decode", {{"Content-Type", "application/json"}}, body});
  const long grown = peak_rss_mib() - before;
  if (reply.status != kStatusPayloadTooLarge || reply.body != kDecodedTooLargeText) {
    return "answered " + std::to_string(reply.status) + " " + reply.body;
  }
  // The request's copies (about 100 MB) and the decoded budget; without the budget this body
  // takes over a gigabyte. The sanitizer's own bookkeeping roughly doubles what is allocated.
#if defined(TAVRIX_UNDER_ASAN)
  constexpr long kBudgetMib = 900;
#else
  constexpr long kBudgetMib = 400;
#endif
  if (grown > kBudgetMib) return "peak resident size grew by " + std::to_string(grown) + " MiB";
  return "";
}

TEST(Overload, RefusesADenseBodyBeforeItCostsAGigabyte) {
  EXPECT_EXIT(
      {
        const std::string failure = decode_a_dense_body_within_budget();
        std::fputs(failure.c_str(), stderr);
        std::_Exit(failure.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Runs in a child process of its own. Dense bodies refused one after another on one kept-alive
// connection: each costs about its own text, never its decoded size. (What stays resident
// afterwards depends on the allocator's history; bench/refused_bodies prints it.)
std::string refuse_dense_bodies_within_their_text() {
  Server server(overload_options(), decoding_router());
  if (!server.start().ok()) return "start failed";
  const std::string body = dense_json_body();
  const std::string head = "POST /decode HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\n\r\n";
  RawConnection kept(server.port());
  const long peak_before = peak_rss_mib();
  for (int round = 0; round < 3; ++round) {
    kept.send(head);
    kept.send(body);
    const std::string reply = kept.read_until(std::string(kDecodedTooLargeText));
    if (reply.find(" 413 ") == std::string::npos) return "answered " + reply.substr(0, 40);
  }
  const long grown = peak_rss_mib() - peak_before;
#if defined(TAVRIX_UNDER_ASAN)
  constexpr long kTextMib = 200;  // the sanitizer's bookkeeping; it keeps freed memory in quarantine
#else
  constexpr long kTextMib = 80;  // the body's 33 MB; decoding up to the budget would add 128 MiB
#endif
  if (grown > kTextMib) return "peak resident size grew by " + std::to_string(grown) + " MiB";
  return "";
}

TEST(Overload, ARefusedDenseBodyCostsItsTextNotItsDecodedSize) {
  EXPECT_EXIT(
      {
        const std::string failure = refuse_dense_bodies_within_their_text();
        std::fputs(failure.c_str(), stderr);
        std::_Exit(failure.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

long resident_mib() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * ::sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// Runs in a child process of its own. Chunked bodies sent one at a time and refused, one past
// the length limit and one within it that its handler cannot decode: what each took while it was
// read goes back to the system once it is refused.
std::string refused_chunked_bodies_return_their_memory() {
  Server server(overload_options(), decoding_router());
  if (!server.start().ok()) return "start failed";
  struct Case {
    std::size_t bytes;
    const char* status;
  };
  const Case cases[] = {{2 * kDefaultMaxBodyBytes, " 413 "}, {kDefaultMaxBodyBytes - (2u << 20), " 400 "},
                        {kDefaultMaxBodyBytes - (2u << 20), " 400 "}};
  const long before = resident_mib();
  for (const auto& c : cases) {
    {
      RawConnection conn(server.port());
      conn.send("POST /decode HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
      const std::string piece(64 * 1024, ' ');
      char size_line[32];
      std::snprintf(size_line, sizeof size_line, "%zx\r\n", piece.size());
      for (std::size_t sent = 0; sent < c.bytes; sent += piece.size()) conn.send(size_line + piece + "\r\n");
      if (c.bytes <= kDefaultMaxBodyBytes) conn.send("0\r\n\r\n");
      const std::string reply = conn.read_until("\r\n\r\n");
      if (reply.find(c.status) == std::string::npos) return "answered " + reply.substr(0, 40);
    }
#if !defined(TAVRIX_UNDER_ASAN)  // the sanitizer keeps freed memory in its quarantine
    const bool returned = eventually([&] { return resident_mib() - before < 16; }, std::chrono::seconds(10));
    if (!returned) {
      return std::to_string(c.bytes) + " bytes refused:" + c.status + "resident size still grown by " +
             std::to_string(resident_mib() - before) + " MiB";
    }
#endif
  }
  return "";
}

TEST(Overload, RefusedChunkedBodiesGiveTheirMemoryBack) {
  EXPECT_EXIT(
      {
        const std::string failure = refused_chunked_bodies_return_their_memory();
        std::fputs(failure.c_str(), stderr);
        std::_Exit(failure.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A client that asks and never reads, with a receive buffer as small as the kernel allows, so
// a large reply stays queued on the server's side for as long as the socket is open.
class NonReader {
 public:
  explicit NonReader(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    const int tiny = 1;  // the kernel rounds it up to its minimum
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &tiny, sizeof tiny);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("connect failed");
    const std::string request = get_request(port, true);
    if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
      throw std::runtime_error("send failed");
    }
  }
  ~NonReader() { ::close(fd_); }
  NonReader(const NonReader&) = delete;
  NonReader& operator=(const NonReader&) = delete;

 private:
  int fd_;
};

TEST(Overload, RepliesPastTheUnreadBudgetAreRefusedUntilTheReaderGoes) {
  // Far more than the kernel's socket buffers on both sides can take, so the write of one such
  // reply cannot complete while its client does not read.
  constexpr std::size_t kReplyBytes = 16u * 1024u * 1024u;
  auto router = std::make_shared<Router>();
  router->get("/ping", [](Request&) { return Response::text(kStatusOk, std::string(kReplyBytes, 'x')); });
  ServerOptions options = overload_options();
  options.max_queued_reply_bytes = kReplyBytes + kReplyBytes / 2;
  Server server(options, router);
  ASSERT_TRUE(server.start().ok());

  auto stalled = std::make_unique<NonReader>(server.port());
  ASSERT_TRUE(eventually([&] { return server.queued_reply_bytes() == kReplyBytes; }));

  const auto refused = http_get(server.port(), "/ping");
  EXPECT_EQ(refused.status, kStatusServiceUnavailable);
  EXPECT_EQ(refused.body, kRepliesQueuedText);
  EXPECT_EQ(refused.header("connection"), "close");

  stalled.reset();  // the unread reply fails and its bytes leave the budget
  ASSERT_TRUE(eventually([&] { return server.queued_reply_bytes() == 0; }));
  const auto served_again = http_get(server.port(), "/ping");
  EXPECT_EQ(served_again.status, kStatusOk);
  EXPECT_EQ(served_again.body.size(), kReplyBytes);
}

TEST(Overload, CheapRoutesAnswerWhileEveryWorkerIsBlocked) {
  std::promise<void> unlocked;
  auto unlock_seen = unlocked.get_future().share();
  std::atomic<int> waiting{0};
  auto router = std::make_shared<Router>();
  // Like a write that waits on a database another connection holds locked.
  router->post("/write", [&waiting, unlock_seen](Request&) {
    ++waiting;
    unlock_seen.wait_for(tavrix::testing::scaled(std::chrono::seconds(10)));
    --waiting;
    return Response::text(kStatusOk, "written");
  });
  router->get("/health", [](Request&) { return Response::text(kStatusOk, "ok"); }, Lane::kCheap);
  router->get("/slow-read", [](Request&) { return Response::text(kStatusOk, "read"); });
  ServerOptions options = overload_options();
  options.worker_threads = 8;
  Server server(options, router);
  ASSERT_TRUE(server.start().ok());

  std::vector<std::future<testing::HttpReply>> writers;
  for (int i = 0; i < 8; ++i) {
    writers.push_back(std::async(std::launch::async, [&server] {
      return http_request(server.port(), HttpRequest{"POST", "/write", {}, "x"});
    }));
  }
  ASSERT_TRUE(eventually([&] { return waiting == 8; }));
  // A blocking route now queues behind the writers; the probe does not.
  auto queued = std::async(std::launch::async, [&server] { return http_get(server.port(), "/slow-read"); });
  const auto probe = http_get(server.port(), "/health");
  EXPECT_EQ(probe.status, kStatusOk);
  EXPECT_EQ(waiting, 8);  // every writer is still blocked
  EXPECT_EQ(queued.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

  unlocked.set_value();
  for (auto& w : writers) EXPECT_EQ(w.get().body, "written");
  EXPECT_EQ(queued.get().body, "read");
}

TEST(Overload, HashingRoutesQueueOnTheirOwnLaneWhileReadsAreServed) {
  std::promise<void> released;
  auto release_seen = released.get_future().share();
  std::atomic<int> hashing{0};
  auto router = std::make_shared<Router>();
  router->post("/login", [&hashing, release_seen](Request&) {
    ++hashing;
    release_seen.wait_for(tavrix::testing::scaled(std::chrono::seconds(10)));
    --hashing;
    return Response::text(kStatusOk, "checked");
  }, Lane::kHashing);
  router->get("/read", [](Request&) { return Response::text(kStatusOk, "read"); });
  ServerOptions options = overload_options();
  options.worker_threads = 1;  // one login on the workers would be enough to starve the read
  options.hashing_threads = 2;
  Server server(options, router);
  ASSERT_TRUE(server.start().ok());

  std::vector<std::future<testing::HttpReply>> logins;
  for (int i = 0; i < 6; ++i) {
    logins.push_back(std::async(std::launch::async, [&server] {
      return http_request(server.port(), HttpRequest{"POST", "/login", {}, "x"});
    }));
  }
  ASSERT_TRUE(eventually([&] { return hashing == 2; }));
  auto read = std::async(std::launch::async, [&server] { return http_get(server.port(), "/read"); });
  const bool read_served = read.wait_for(tavrix::testing::scaled(std::chrono::seconds(10))) == std::future_status::ready;
  EXPECT_TRUE(read_served) << "the read waited behind the logins";
  EXPECT_EQ(hashing, 2) << "the lane runs no more than its threads";

  released.set_value();
  for (auto& login : logins) EXPECT_EQ(login.get().body, "checked");
  EXPECT_EQ(read.get().body, "read");
}

}  // namespace
}  // namespace tavrix::http
