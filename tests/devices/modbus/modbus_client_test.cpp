#include "devices/modbus/tcp_session.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include <gtest/gtest.h>
#include <modbus/modbus.h>

namespace tavrix::devices::modbus {
namespace {

using namespace std::chrono_literals;

// Answers the first request of its one connection with scripted bytes, then holds the
// connection open (or closes it when asked) until the test ends.
class ScriptedPeer {
 public:
  ScriptedPeer(std::string reply, bool close_after) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 1);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this, reply = std::move(reply), close_after] {
      client_ = ::accept(listen_, nullptr, nullptr);
      if (client_ < 0) return;
      char buf[12];
      std::size_t got = 0;
      while (got < sizeof buf) {
        const ssize_t n = ::recv(client_, buf + got, sizeof buf - got, 0);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
      }
      request_.assign(buf, got);
      if (!reply.empty()) ::send(client_, reply.data(), reply.size(), MSG_NOSIGNAL);
      if (close_after) ::shutdown(client_, SHUT_RDWR);
    });
  }
  ~ScriptedPeer() {
    ::shutdown(listen_, SHUT_RDWR);
    thread_.join();
    if (client_ >= 0) ::close(client_);
    ::close(listen_);
  }
  std::uint16_t port() const { return port_; }
  std::string request() {
    thread_.join();
    thread_ = std::thread([] {});
    return request_;
  }

 private:
  int listen_ = -1;
  int client_ = -1;
  std::uint16_t port_ = 0;
  std::string request_;
  std::thread thread_;
};

std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += static_cast<char>(b);
  return s;
}

// The first reply of a connection: transaction 1, unit 1, a PDU of `pdu_length` bytes.
std::string header(int pdu_length) { return bytes({0, 1, 0, 0, (pdu_length + 1) >> 8, (pdu_length + 1) & 0xFF, 1}); }

struct Outcome {
  IoResult::Kind kind;
  std::string description;
  std::vector<std::uint16_t> words;
  std::string request;
};

constexpr auto kTimeout = 300ms;

// libmodbus itself, as the reference the session must match.
Outcome through_libmodbus(const std::string& reply, bool close_after, std::uint8_t fc, std::uint16_t count) {
  ScriptedPeer peer(reply, close_after);
  modbus_t* ctx = modbus_new_tcp("127.0.0.1", peer.port());
  modbus_set_slave(ctx, 1);
  modbus_set_response_timeout(ctx, 0, static_cast<std::uint32_t>(std::chrono::microseconds(kTimeout).count()));
  EXPECT_EQ(modbus_connect(ctx), 0);
  Outcome o{IoResult::Kind::kOk, "", {}, ""};
  std::vector<std::uint16_t> words(count);
  std::vector<std::uint8_t> bits(count);
  const int n = fc == 1 ? modbus_read_bits(ctx, 0, count, bits.data()) : modbus_read_registers(ctx, 0, count, words.data());
  if (n < 0) {
    const int err = errno;
    o.description = modbus_strerror(err);
    o.kind = err == ETIMEDOUT ? IoResult::Kind::kTimeout
             : (err > MODBUS_ENOBASE && err <= EMBXGTAR) || err == EMBUNKEXC ? IoResult::Kind::kException
                                                                              : IoResult::Kind::kTransport;
  } else if (fc == 1) {
    o.words.assign(bits.begin(), bits.begin() + n);
  } else {
    o.words.assign(words.begin(), words.begin() + n);
  }
  modbus_close(ctx);
  modbus_free(ctx);
  o.request = peer.request();
  return o;
}

// The session, driven as the TCP loop drives it: poll for its events, then the matching step.
Outcome through_session(const std::string& reply, bool close_after, std::uint8_t fc, std::uint16_t count) {
  ScriptedPeer peer(reply, close_after);
  Outcome o{IoResult::Kind::kOk, "", {}, ""};
  TcpSession session;
  EXPECT_TRUE(session.begin_connect({"127.0.0.1", peer.port()}));
  pollfd p{session.fd(), session.events(), 0};
  if (session.connecting()) {
    EXPECT_EQ(::poll(&p, 1, 1000), 1);
    EXPECT_EQ(session.finish_connect(), 0);
  }
  int err = session.send_request(1, fc, 0, count);
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  while (err == 0) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    p = {session.fd(), session.events(), 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) == 0) {
      err = ETIMEDOUT;
      break;
    }
    if (auto answer = session.receive(o.words)) {
      err = *answer;
      break;
    }
  }
  if (err != 0) {
    const IoResult r = io_result_of(err);
    o.kind = r.kind;
    o.description = r.description;
  }
  session.close();
  o.request = peer.request();
  return o;
}

TEST(TcpSession, ReadsAndFailsAsLibmodbusDoes) {
  struct Case {
    std::string reply;
    std::uint8_t fc = 3;
    std::uint16_t count = 2;
    bool close_after = false;
  };
  const Case cases[] = {
      {header(6) + bytes({3, 4, 0x80, 0x01, 0xFF, 0xFF})},
      {header(4) + bytes({1, 2, 0b10100101, 0b11}), 1, 10},
      {header(2) + bytes({0x83, 0x02})},              // exception
      {header(2) + bytes({0x83, 0x20})},              // exception code out of range
      {header(2) + bytes({0x84, 0x02})},              // exception of another function
      {header(4) + bytes({3, 2, 0, 1})},              // fewer values than asked
      {header(6) + bytes({4, 4, 0, 1, 0, 2})},        // another function code
      {bytes({0, 9, 0, 0, 0, 7, 1, 3, 4, 0, 1, 0, 2})},  // another transaction
      {header(2) + bytes({3, 0xFF})},                 // announces more than a frame holds
      {header(6) + bytes({3, 4, 0, 1}), 3, 2, true},  // cut short
      {"", 3, 2, true},                               // closed unanswered
      {""},                                           // never answers
      {header(6) + bytes({3, 4})},                    // stops after the byte count
  };
  int i = 0;
  for (const auto& c : cases) {
    const Outcome want = through_libmodbus(c.reply, c.close_after, c.fc, c.count);
    const Outcome got = through_session(c.reply, c.close_after, c.fc, c.count);
    EXPECT_EQ(got.kind, want.kind) << "case " << i;
    EXPECT_EQ(got.description, want.description) << "case " << i;
    EXPECT_EQ(got.words, want.words) << "case " << i;
    EXPECT_EQ(got.request, want.request) << "case " << i;
    ++i;
  }
}

}  // namespace
}  // namespace tavrix::devices::modbus
