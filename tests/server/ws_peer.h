// The Python WebSocket peer of the tag feed as a child process whose lines are read as they come:
// "open", then "<seconds since open> <message>" per message, "closed" when the server ends it,
// or "refused <status>".
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace tavrix::server::testing {

class Peer {
 public:
  Peer(std::uint16_t port, int count, const std::string& authorization = "") {
    std::string command = "/usr/bin/python3 " + std::string(TAVRIX_SOURCE_DIR "/tests/peers/ws_peer.py") +
                          " ws://127.0.0.1:" + std::to_string(port) + "/ws/tags " + std::to_string(count);
    if (!authorization.empty()) command += " '" + authorization + "'";
    started_ = std::chrono::steady_clock::now();
    pipe_ = ::popen(command.c_str(), "r");
    if (!pipe_) throw std::runtime_error("cannot start the WebSocket peer");
  }
  ~Peer() {
    if (pipe_) ::pclose(pipe_);
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  // The next line, "" at the end.
  std::string line() {
    char buffer[1 << 16];
    std::string out;
    while (std::fgets(buffer, sizeof buffer, pipe_)) {
      out += buffer;
      if (!out.empty() && out.back() == '\n') {
        out.pop_back();
        return out;
      }
    }
    return out;
  }
  struct Message {
    double seconds;
    nlohmann::json body;
  };
  Message message() {
    const auto l = line();
    const auto space = l.find(' ');
    if (space == std::string::npos) throw std::runtime_error("not a message: " + l);
    return {std::stod(l.substr(0, space)), nlohmann::json::parse(l.substr(space + 1))};
  }
  // The first message received at least `margin` after `event`; nullopt when the session ends or
  // `bound` messages pass first. (The stamps count from the open, which follows the construction.)
  std::optional<Message> message_after(std::chrono::steady_clock::time_point event, std::chrono::milliseconds margin,
                                       int bound = 100) {
    const double after = std::chrono::duration<double>(event - started_ + margin).count();
    for (int i = 0; i < bound; ++i) {
      const auto l = line();
      if (l.empty() || l == "closed") return std::nullopt;
      const auto space = l.find(' ');
      if (space == std::string::npos) throw std::runtime_error("not a message: " + l);
      if (std::stod(l.substr(0, space)) >= after) return Message{std::stod(l.substr(0, space)), nlohmann::json::parse(l.substr(space + 1))};
    }
    return std::nullopt;
  }
  // Reads messages until the server ends the session ("closed"); false when `bound` lines pass
  // without it or the peer stops first.
  bool closed_within(int bound) {
    for (int i = 0; i < bound; ++i) {
      const auto l = line();
      if (l == "closed") return true;
      if (l.empty()) return false;
    }
    return false;
  }

 private:
  std::chrono::steady_clock::time_point started_;
  FILE* pipe_ = nullptr;
};

}  // namespace tavrix::server::testing
