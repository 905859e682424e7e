/*
 * Sends hand-built request text over a blocking loopback socket and turns the returned bytes into
 * replies. http_get fills in a request for http_request, which builds the text, connects, sends,
 * reads until the peer closes and parses what arrived. The parser takes plain bytes, so a test can
 * also give it what a raw connection read after several requests. Nothing is buffered between
 * reads: bytes that arrive behind a marker belong to that call's result, not the next one's.
 */
#include "testing/http_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "core/text.h"

namespace tavrix::testing {

using core::ascii_lower;
using core::iequals;

std::optional<std::string> HttpReply::header(const std::string& name) const {
  for (const auto& [k, v] : headers) {
    // Stored names are already folded, so only the asked name is; the first match wins when a
    // header repeats.
    if (k == ascii_lower(name)) return v;
  }
  return std::nullopt;
}

RawConnection::RawConnection(std::uint16_t port, const std::string& source) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw std::runtime_error("socket failed");
  if (source != "127.0.0.1") {
    // The port is chosen at connect, as for any client: binding it now would reserve it for
    // every destination.
    const int no_port = 1;
    ::setsockopt(fd_, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &no_port, sizeof no_port);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    // The destructor does not run when a constructor throws, so each failing path closes the
    // socket itself.
    if (::inet_pton(AF_INET, source.c_str(), &from.sin_addr) != 1 ||
        ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
      ::close(fd_);
      throw std::runtime_error("cannot bind the client to " + source);
    }
  }
  // A stuck server fails the test instead of hanging it; a starved one (a sanitizer build on a
  // loaded machine can take over ten seconds for a large body) still gets to answer.
  timeval tv{60, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd_);
    throw std::runtime_error("connect failed");
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

void RawConnection::send(const std::string& bytes) {
  std::size_t off = 0;
  while (off < bytes.size()) {
    // One call may take only part of the bytes, hence the offset. MSG_NOSIGNAL turns writing to a
    // closed peer into an error return; otherwise SIGPIPE could end the test process.
    const ssize_t n = ::send(fd_, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return;  // the server may close early (a refusal); the reply is read later
    off += static_cast<std::size_t>(n);
  }
}

std::string RawConnection::read_until(const std::string& marker) {
  std::string out;
  char buf[4096];
  // Searches all the text gathered so far, so a marker split across two reads is still found.
  while (out.find(marker) == std::string::npos) {
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    // Zero is an orderly close, a negative result an error or the receive timeout; either way the
    // caller may get text without the marker.
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

std::string RawConnection::read_all() {
  std::string out;
  char buf[65536];
  while (true) {
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

std::string RawConnection::read_some() {
  char buf[65536];
  const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
  // A timeout or an error gives the empty string too, just as a close does.
  return n <= 0 ? std::string() : std::string(buf, static_cast<std::size_t>(n));
}

std::vector<HttpReply> parse_replies(const std::string& bytes, const std::vector<bool>& head_requests) {
  std::vector<HttpReply> replies;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const auto end = bytes.find("\r\n\r\n", pos);
    // An unfinished head ends the parse; the replies before it are still returned.
    if (end == std::string::npos) break;
    HttpReply reply;
    const std::string head = bytes.substr(pos, end - pos);
    std::size_t line_end = head.find("\r\n");
    const std::string status_line = head.substr(0, line_end);
    const auto sp = status_line.find(' ');
    // In "HTTP/1.1 404 Not Found" the space is at 8, so the three characters from 9 give 404. Text
    // that is no number makes stoi throw.
    reply.status = std::stoi(status_line.substr(sp + 1, 3));
    while (line_end != std::string::npos) {
      const std::size_t start = line_end + 2;
      line_end = head.find("\r\n", start);
      const std::string line = head.substr(start, line_end == std::string::npos ? std::string::npos : line_end - start);
      const auto colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      reply.headers.emplace_back(ascii_lower(line.substr(0, colon)), value);
    }
    pos = end + 4;
    // The index counts replies, and an interim 100 is stored as one too, so it takes up a place in
    // head_requests.
    const bool head_reply = replies.size() < head_requests.size() && head_requests[replies.size()];
    if (reply.status != 100 && !head_reply) {
      const auto length = reply.header("content-length");
      // Only Content-Length measures a body; without it the next reply is expected right behind
      // this head.
      const std::size_t n = length ? std::stoul(*length) : 0;
      reply.body = bytes.substr(pos, n);
      // If the body was cut short, substr kept what had arrived and pos now lies past the end,
      // which stops the loop.
      pos += n;
    }
    replies.push_back(std::move(reply));
  }
  return replies;
}

HttpReply http_request(std::uint16_t port, const HttpRequest& request) {
  std::string text = request.method + " " + request.path + " HTTP/1.1\r\n";
  bool has_host = false;
  bool has_length = false;
  for (const auto& [k, v] : request.headers) {
    has_host = has_host || iequals(k, "host");
    // Either framing header from the caller suppresses the automatic length, so a test can send a
    // chunked body or a length of its own.
    has_length = has_length || iequals(k, "content-length") || iequals(k, "transfer-encoding");
    text += k + ": " + v + "\r\n";
  }
  if (!has_host && request.default_host) text += "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
  if (!has_length && !request.body.empty()) text += "Content-Length: " + std::to_string(request.body.size()) + "\r\n";
  // Asking the server to close is what lets read_all finish before the receive timeout.
  text += "Connection: close\r\n\r\n" + request.body;
  RawConnection conn(port, request.source);
  conn.send(text);
  auto replies = parse_replies(conn.read_all(), {request.method == "HEAD"});
  // Status 0 tells the caller that no complete reply head arrived.
  if (replies.empty()) return HttpReply{};
  // The last reply is the final one; an interim 100 would come before it.
  return replies.back();
}

HttpReply http_get(std::uint16_t port, const std::string& path) {
  HttpRequest request;
  request.path = path;
  return http_request(port, request);
}

}  // namespace tavrix::testing
