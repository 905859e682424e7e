// A static HTTPS server on loopback for the update tests, with a throw-away certificate that only
// the test trusts: tests/peers/https_peer.py serving a folder.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "shell/signing_fixture.h"

namespace tavrix::shell::testing {

inline constexpr const char* kHttpsPeerScript = TAVRIX_SOURCE_DIR "/tests/peers/https_peer.py";

// A static HTTPS server on loopback with a throw-away certificate that only this test trusts.
class HttpsPeer {
 public:
  explicit HttpsPeer(const std::filesystem::path& dir) : site_(dir / "site"), cert_(dir / "cert.pem") {
    std::filesystem::create_directories(site_);
    run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " + quoted(dir / "key.pem") + " -out " + quoted(cert_));
    const std::string command = "/usr/bin/python3 " + std::string(kHttpsPeerScript) + " " + quoted(site_) + " " + quoted(cert_) +
                                " " + quoted(dir / "key.pem");
    // Reads its "port" line through a FIFO-less pipe: stdin stays open until the peer is closed.
    int to_peer[2], from_peer[2];
    if (::pipe(to_peer) != 0 || ::pipe(from_peer) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(to_peer[0], 0);
      ::dup2(from_peer[1], 1);
      ::close(to_peer[1]);
      ::close(from_peer[0]);
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(to_peer[0]);
    ::close(from_peer[1]);
    stdin_ = to_peer[1];
    FILE* out = ::fdopen(from_peer[0], "r");
    char line[64] = {};
    if (std::fgets(line, sizeof line, out) == nullptr || std::sscanf(line, "port %d", &port_) != 1)
      throw std::runtime_error("the HTTPS peer did not start");
    std::fclose(out);
  }
  ~HttpsPeer() {
    ::close(stdin_);
    ::waitpid(pid_, nullptr, 0);
  }
  const std::filesystem::path& site() const { return site_; }
  const std::filesystem::path& cert() const { return cert_; }
  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + "/" + path; }

 private:
  std::filesystem::path site_;
  std::filesystem::path cert_;
  pid_t pid_ = -1;
  int stdin_ = -1;
  int port_ = 0;
};

}  // namespace tavrix::shell::testing
