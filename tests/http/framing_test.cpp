/*
 * Sends hand-written bytes to a running server and checks where it takes one request to end and
 * which host it takes the request to be for. The handlers count their runs, so a test can tell a
 * request refused before its handler from one that was answered by it. exchange() returns once the
 * server closes the connection, so the bytes must either provoke a refusal that closes it or carry
 * Connection: close in the last request. The transfer coding rules are also tested by a direct
 * call, without a server.
 */
#include "http/framing.h"

#include <gtest/gtest.h>

#include <atomic>

#include "http/server.h"
#include "testing/http_client.h"

namespace tavrix::http {
namespace {

using testing::RawConnection;
using testing::parse_replies;

// The counters are atomic because the handlers run on the server's threads while the test reads
// them on its own.
struct Counters {
  std::atomic<int> echo{0};
  std::atomic<int> smuggled{0};
};

class FramingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto router = std::make_shared<Router>();
    router->post("/echo", [this](Request& r) {
      ++counters_.echo;
      return Response::text(kStatusOk, r.body);
    });
    router->get("/smuggled", [this](Request&) {
      ++counters_.smuggled;
      return Response::text(kStatusOk, "smuggled");
    });
    // Returns what the server made of the request target, so a test can see which host, path and
    // query the handler was given.
    router->get("/who", [](Request& r) {
      return Response::json({{"host", r.header("host").value_or("")}, {"path", r.path}, {"query", r.raw_query}});
    });
    ServerOptions options;
    options.port = 0;
    server_ = std::make_unique<Server>(options, router);
    ASSERT_TRUE(server_->start().ok());
    // The port is known only after start(). Tests use this value as the Host field, and as the
    // authority of absolute targets.
    host_ = "127.0.0.1:" + std::to_string(server_->port());
  }

  // Sends the bytes on a connection of their own and reads until the server closes it.
  std::vector<testing::HttpReply> exchange(const std::string& bytes) {
    RawConnection conn(server_->port());
    conn.send(bytes);
    return parse_replies(conn.read_all());
  }

  // Declared before server_ and so destroyed after it: the handlers reach these counters through
  // the captured fixture.
  Counters counters_;
  std::unique_ptr<Server> server_;
  std::string host_;
};

TEST_F(FramingTest, RefusesABodyOfUncertainLengthAndClosesTheConnection) {
  const std::string smuggled = "GET /smuggled HTTP/1.1\r\nHost: " + host_ + "\r\n\r\n";
  struct Case {
    const char* name;
    std::string version;
    // Whole header lines, each with its own line end, placed after the Host line that every case
    // already sends.
    std::string fields;
    int status;
  };
  // The 501 cases are framed correctly, with chunked last and once, but name gzip, a known coding
  // the server does not implement. An unknown coding gets 400 even when chunked follows it.
  const Case cases[] = {
      {"gzip alone", "1.1", "Transfer-Encoding: gzip\r\n", 400},
      {"identity", "1.1", "Transfer-Encoding: identity\r\n", 400},
      {"unknown coding", "1.1", "Transfer-Encoding: foo\r\n", 400},
      {"chunked twice", "1.1", "Transfer-Encoding: chunked, chunked\r\n", 400},
      {"chunked twice on two lines", "1.1", "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", 400},
      {"chunked not last", "1.1", "Transfer-Encoding: chunked, gzip\r\n", 400},
      {"unknown before chunked", "1.1", "Transfer-Encoding: foo, chunked\r\n", 400},
      {"empty member", "1.1", "Transfer-Encoding: , chunked\r\n", 400},
      {"empty value", "1.1", "Transfer-Encoding: \r\n", 400},
      {"gzip and a length", "1.1", "Transfer-Encoding: gzip\r\nContent-Length: 5\r\n", 400},
      {"chunked and a length", "1.1", "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", 400},
      {"chunked from HTTP/1.0", "1.0", "Transfer-Encoding: chunked\r\n", 400},
      {"gzip then chunked", "1.1", "Transfer-Encoding: gzip, chunked\r\n", 501},
      {"gzip then chunked on two lines", "1.1", "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n", 501},
      {"a second Host", "1.1", "Host: " + host_ + "\r\nContent-Length: 0\r\n", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The body is a whole request: read as a message of its own it would run /smuggled.
    const auto replies = exchange("POST /echo HTTP/" + c.version + "\r\nHost: " + host_ + "\r\n" + c.fields +
                                  "\r\n" + smuggled);
    ASSERT_EQ(replies.size(), 1u);  // and read_all returned: the server closed the connection
    EXPECT_EQ(replies[0].status, c.status);
  }
  // The refusals came before routing to a handler; an error reply alone would not show that.
  EXPECT_EQ(counters_.echo, 0);
  EXPECT_EQ(counters_.smuggled, 0);

  // The same bytes behind a well-framed chunked body are a second request, and it runs.
  const auto replies = exchange("POST /echo HTTP/1.1\r\nHost: " + host_ + "\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                "3\r\nabc\r\n0\r\n\r\n" + smuggled.substr(0, smuggled.size() - 2) +
                                "Connection: close\r\n\r\n");
  // The blank line ending the second request was cut off to make room for Connection: close.
  // Without that field HTTP/1.1 keeps the connection open and exchange() would go on waiting.
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].body, "abc");
  EXPECT_EQ(replies[1].body, "smuggled");
}

TEST_F(FramingTest, TrailersShareTheHeaderSectionLimit) {
  const std::string head = "POST /echo HTTP/1.1\r\nHost: " + host_ + "\r\nTransfer-Encoding: chunked\r\n";
  // Begins with the blank line that ends the headers and stops after the zero-length last chunk,
  // so trailer fields can follow directly. The blank line that ends the trailers is added in the
  // loop.
  const std::string chunk = "\r\n3\r\nabc\r\n0\r\n";
  struct Case {
    const char* name;
    std::string extra_fields;
    std::string trailers;
    // False leaves out the final blank line, so the message never becomes complete.
    bool ends;
    int status;
  };
  const std::string big(70 * 1024, 'x');
  // Sent twice in one case, once as a header and once as a trailer, which makes 80 KiB in total.
  const std::string half(40 * 1024, 'y');
  const Case cases[] = {
      {"small trailer", "", "X-Sum: 1\r\n", true, 200},
      {"trailer past the limit", "", "X-Big: " + big + "\r\n", true, 431},
      {"header and trailer past it together", "X-Half: " + half + "\r\n", "X-Half-Too: " + half + "\r\n", true, 431},
      {"trailer that never ends", "", "X-Endless: " + std::string(300 * 1024, 'z'), false, 431},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = head + c.extra_fields + "Connection: close\r\n" + chunk + c.trailers;
    // For the endless trailer the 431 must come while the message is still unfinished, since
    // nothing more is sent.
    if (c.ends) bytes += "\r\n";
    const auto replies = exchange(bytes);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].status, c.status);
    if (c.status == 200) {
      EXPECT_EQ(replies[0].body, "abc");
    }
  }
  // Only the small trailer reached the handler. The body was complete in the other cases too, so
  // the handler must not run before the trailers have been read.
  EXPECT_EQ(counters_.echo, 1);
}

TEST_F(FramingTest, AnswersAbsoluteFormTargetsByTheirAuthority) {
  struct Case {
    std::string request_line;
    std::string host_field;
    int status;
    std::string want_host;
    std::string want_query;
  };
  // The authority in an absolute target wins over the Host field: a foreign Host beside the
  // server's own authority gives 200, the reverse gives 403. The scheme is matched without regard
  // to case, and user information in the authority is refused. The target * is accepted with
  // OPTIONS, not with GET.
  const Case cases[] = {
      {"GET http://" + host_ + "/who?x=1 HTTP/1.1", "Host: elsewhere.invalid\r\n", 200, host_, "x=1"},
      {"GET HTTP://" + host_ + "/who HTTP/1.1", "", 200, host_, ""},
      {"GET http://" + host_ + " HTTP/1.1", "Host: " + host_ + "\r\n", 404, "", ""},  // path "/"
      {"GET http://elsewhere.invalid/who HTTP/1.1", "Host: " + host_ + "\r\n", 403, "", ""},
      {"GET ftp://" + host_ + "/who HTTP/1.1", "Host: " + host_ + "\r\n", 400, "", ""},
      {"GET http://user@" + host_ + "/who HTTP/1.1", "Host: " + host_ + "\r\n", 400, "", ""},
      {"GET who HTTP/1.1", "Host: " + host_ + "\r\n", 400, "", ""},
      {"GET * HTTP/1.1", "Host: " + host_ + "\r\n", 400, "", ""},
      {"OPTIONS * HTTP/1.1", "Host: " + host_ + "\r\n", 200, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request_line);
    const auto replies = exchange(c.request_line + "\r\n" + c.host_field + "Connection: close\r\n\r\n");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].status, c.status);
    // OPTIONS * also gives 200 but does not come from /who, so its empty want_host skips the JSON
    // checks.
    if (c.status == 200 && !c.want_host.empty()) {
      const auto who = replies[0].json();
      EXPECT_EQ(who["host"], c.want_host);
      EXPECT_EQ(who["path"], "/who");
      EXPECT_EQ(who["query"], c.want_query);
    }
  }
}

TEST(TransferEncoding, AcceptsOnlyOneFinalChunked) {
  // An empty result means the coding is acceptable, and having no such header is acceptable too.
  // Case and outer spaces do not matter.
  EXPECT_FALSE(check_transfer_encoding({}, 11));
  EXPECT_FALSE(check_transfer_encoding({"chunked"}, 11));
  EXPECT_FALSE(check_transfer_encoding({"Chunked"}, 11));
  EXPECT_FALSE(check_transfer_encoding({" chunked "}, 11));
  const auto unsupported = check_transfer_encoding({"gzip, chunked"}, 11);
  ASSERT_TRUE(unsupported);
  EXPECT_EQ(unsupported->status, kStatusNotImplemented);
  // The text names the coding that is not supported, without the chunked beside it.
  EXPECT_EQ(unsupported->text, with_reason(kUnsupportedTransferCodingText, "gzip"));
  // The trailing comma leaves an empty list member, which makes the whole value malformed.
  const auto bad = check_transfer_encoding({"chunked,"}, 11);
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, kStatusBadRequest);
  EXPECT_EQ(bad->text, kBadTransferEncodingText);
}

}  // namespace
}  // namespace tavrix::http
