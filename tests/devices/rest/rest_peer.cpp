/*
 * Runs a Node script as a REST source in a child process and lets tests steer and observe it. Both
 * constructors start the process and then block until it has printed its port. From then on the
 * class learns about traffic by rereading the lines the process has printed, while push reaches
 * the script over HTTP on that port.
 */
#include "devices/rest/rest_peer.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "testing/eventually.h"
#include "testing/http_client.h"

namespace tavrix::testing {
namespace {

// Node may come with the machine rather than from Debian, so it is looked up on PATH.
std::string node_program() {
  const char* path = std::getenv("PATH");
  // PATH may be unset, in which case getenv returns null and the usual directories are searched.
  std::stringstream dirs(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const auto candidate = std::filesystem::path(dir) / "node";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "/usr/bin/node";
}

std::string script() { return (std::filesystem::path(TAVRIX_SOURCE_DIR) / "tests/peers/rest_source.js").string(); }

}  // namespace

RestSourcePeer::RestSourcePeer(const nlohmann::json& scenario)
    : process_({node_program(), script(), scenario.dump()}) {
  wait_port();
}

RestSourcePeer::RestSourcePeer(const nlohmann::json& scenario, const std::string& cert_pem, const std::string& key_pem)
    : process_({node_program(), script(), scenario.dump(), cert_pem, key_pem}), tls_(true) {
  wait_port();
}

void RestSourcePeer::wait_port() {
  const std::string line = process_.wait_line("PORT ");
  if (line.empty()) {
    std::string output;
    for (const auto& l : process_.lines()) output += l + "\n";
    // Thrown from within a constructor, so no half-started peer reaches a test; the output so far
    // is added to show why.
    throw std::runtime_error("REST source did not start:\n" + output);
  }
  port_ = static_cast<std::uint16_t>(std::stoi(line.substr(line.find("PORT ") + 5)));
}

std::vector<nlohmann::json> RestSourcePeer::requests() const {
  std::vector<nlohmann::json> out;
  for (const auto& l : process_.lines())
    if (l.rfind("REQ ", 0) == 0) out.push_back(nlohmann::json::parse(l.substr(4)));
  return out;
}

// Counts the matching lines since the process started, so count is a running total and not the
// number of new ones.
bool RestSourcePeer::wait_held(const std::string& path, std::size_t count) {
  return eventually([&] {
    std::size_t n = 0;
    for (const auto& l : process_.lines())
      if (l == "HELD " + path) ++n;
    return n >= count;
  });
}

// The path goes into the query string as it is, so it must not contain characters that need
// escaping there. The script has to reply with a number, as std::stoi throws on other text.
int RestSourcePeer::push(const std::string& path, const std::string& bytes) {
  HttpRequest request;
  request.method = "POST";
  request.path = "/_push?path=" + path;
  request.body = bytes;
  request.headers = {{"Content-Type", "application/octet-stream"},
                     {"Content-Length", std::to_string(bytes.size())}};
  return std::stoi(http_request(port_, request).body);
}

}  // namespace tavrix::testing
