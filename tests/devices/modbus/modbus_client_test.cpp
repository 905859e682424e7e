#include "devices/modbus/tcp_session.h"

#include <poll.h>

#include <cerrno>
#include <thread>

#include <gtest/gtest.h>
#include <modbus/modbus.h>

#include "devices/modbus/peers.h"
#include "testing/time_scale.h"

namespace tavrix::devices::modbus {
namespace {

using namespace std::chrono_literals;

using testing::bytes;
using testing::modbus_header;
using testing::ScriptedPeer;

struct Outcome {
  IoResult::Kind kind;
  std::string description;
  std::vector<std::uint16_t> words;
  std::string request;
};

// Both sides get as long for the peer's reply as this machine needs to send it: a reply that
// came after the time-out would read as a time-out on one side and not the other.
const std::chrono::milliseconds kTimeout = tavrix::testing::scaled(300ms);

// libmodbus itself, as the reference the session must match.
Outcome through_libmodbus(const std::string& reply, bool close_after, std::uint8_t fc, std::uint16_t count) {
  ScriptedPeer peer(reply, close_after);
  modbus_t* ctx = modbus_new_tcp("127.0.0.1", peer.port());
  modbus_set_slave(ctx, 1);
  const auto seconds = std::chrono::floor<std::chrono::seconds>(kTimeout);
  modbus_set_response_timeout(ctx, static_cast<std::uint32_t>(seconds.count()),
                              static_cast<std::uint32_t>(std::chrono::microseconds(kTimeout - seconds).count()));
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
    EXPECT_EQ(::poll(&p, 1, static_cast<int>(tavrix::testing::scaled(1s).count())), 1);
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
      {modbus_header(6) + bytes({3, 4, 0x80, 0x01, 0xFF, 0xFF})},
      {modbus_header(4) + bytes({1, 2, 0b10100101, 0b11}), 1, 10},
      {modbus_header(2) + bytes({0x83, 0x02})},              // exception
      {modbus_header(2) + bytes({0x83, 0x20})},              // exception code out of range
      {modbus_header(2) + bytes({0x84, 0x02})},              // exception of another function
      {modbus_header(4) + bytes({3, 2, 0, 1})},              // fewer values than asked
      {modbus_header(6) + bytes({4, 4, 0, 1, 0, 2})},        // another function code
      {bytes({0, 9, 0, 0, 0, 7, 1, 3, 4, 0, 1, 0, 2})},  // another transaction
      {modbus_header(2) + bytes({3, 0xFF})},                 // announces more than a frame holds
      {modbus_header(6) + bytes({3, 4, 0, 1}), 3, 2, true},  // cut short
      {"", 3, 2, true},                               // closed unanswered
      {""},                                           // never answers
      {modbus_header(6) + bytes({3, 4})},                    // stops after the byte count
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
