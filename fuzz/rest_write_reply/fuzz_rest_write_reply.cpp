// The REST source's answer to a control write: the input is the raw HTTP reply a source on
// loopback sends to the write's POST before it closes the connection, taken in by
// rest_control_write as the control path calls it (status, Content-Type, body in its charset).
// Oracle beyond "no crash": a refused write is an error text of the write's own forms, and it is
// UTF-8 whatever the source sent, since it goes on to the operator as JSON.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "common/temp_home.h"
#include "core/text.h"
#include "database/pool.h"
#include "devices/rest/rest_control_write.h"

namespace rest = tavrix::devices::rest;

namespace {

std::mutex reply_mutex;
std::string reply;  // what the source answers the next POST with
tavrix::database::Pool* pool = nullptr;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz_rest_write_reply: %s\n", what);
  std::abort();
}

// Reads the POST through its Content-Length, so that closing afterwards is an orderly close.
void read_request(int fd) {
  std::string in;
  char buffer[2048];
  std::size_t end = std::string::npos;
  std::size_t body = 0;
  while (true) {
    if (end == std::string::npos && (end = in.find("\r\n\r\n")) != std::string::npos) {
      std::string head = tavrix::core::ascii_lower(in.substr(0, end));
      const auto at = head.find("\r\ncontent-length:");
      if (at != std::string::npos) body = std::strtoul(head.c_str() + at + 17, nullptr, 10);
      end += 4;
    }
    if (end != std::string::npos && in.size() >= end + body) return;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    in.append(buffer, static_cast<std::size_t>(n));
  }
}

// The source: one connection at a time, each answered with `reply`, then closed once the
// client has closed its end (so the client, not the source, keeps the TIME_WAIT, which loopback
// reuses).
void serve(int listener) {
  while (true) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    const timeval bound{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    read_request(fd);
    std::string answer;
    {
      std::lock_guard lock(reply_mutex);
      answer = reply;
    }
    for (std::size_t sent = 0; sent < answer.size();) {
      const ssize_t n = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    char sink[512];
    while (::recv(fd, sink, sizeof sink, 0) > 0) {
    }
    ::close(fd);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto home = tavrix::fuzz::use_temp_home("rest-write");
  // The source is on loopback: no proxy of the environment may stand in between.
  for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);

  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 8) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length) != 0)
    fail("cannot listen on loopback");
  std::thread(serve, listener).detach();

  auto created = tavrix::database::Pool::create((home / "scada.db").string());
  if (!created) fail("cannot create the project database");
  pool = new tavrix::database::Pool(*created);
  const std::string settings = R"({"endpointUrl":"http://127.0.0.1:)" + std::to_string(ntohs(a.sin_port)) + R"(/api"})";
  if (!pool->execute("CREATE TABLE configs (key TEXT PRIMARY KEY, value TEXT)") ||
      !pool->execute("INSERT INTO configs (key, value) VALUES ('restapiConfig', ?)", {settings}))
    fail("cannot store the source settings");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::lock_guard lock(reply_mutex);
    reply.assign(reinterpret_cast<const char*>(data), size);
  }
  const auto written = rest::rest_control_write(*pool, "T1", "AO", 40005, 23.7);
  if (written) return 0;
  const std::string& text = written.error();
  const auto starts = [&](const char* form) {
    const std::string_view f(form);
    return text.starts_with(f.substr(0, f.find("{}")));
  };
  if (!starts(rest::kRestAnswerErrorText) && !starts(rest::kRestSendFailedText)) fail("an error text of no known form");
  if (!tavrix::core::is_valid_utf8(text)) fail("the error text is not UTF-8");
  return 0;
}
