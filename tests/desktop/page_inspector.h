// The web engine's remote inspector of the application's windows (another process), as the
// desktop tests drive its pages: a free loopback port for it, its list of pages, a script
// evaluated in one, and the helpers every step's script starts with.
#pragma once
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "testing/time_scale.h"

namespace tavrix::desktop::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;

inline std::uint16_t free_loopback_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(address);
  std::uint16_t port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

// Shuts a socket down once a call has outlasted its bound, so a silent peer fails the call: a
// receive timeout would not, since the library polls the blocking socket again without one.
class SocketDeadline {
 public:
  SocketDeadline(int fd, std::chrono::milliseconds bound)
      : watcher_([this, fd, bound](std::stop_token stop) {
          std::unique_lock lock(mutex_);
          woken_.wait_for(lock, stop, bound, [] { return false; });
          if (!stop.stop_requested()) ::shutdown(fd, SHUT_RDWR);
        }) {}
  SocketDeadline(const SocketDeadline&) = delete;
  SocketDeadline& operator=(const SocketDeadline&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable_any woken_;
  std::jthread watcher_;  // last: it uses the two above, and joins before they go
};

// The web engine's remote inspector of another process (its HTTP form): the list of inspectable
// pages, and a script evaluated in one of them.
class PageInspector {
 public:
  explicit PageInspector(std::uint16_t port) : port_(port) {}

  struct Target {
    std::string address;  // the page's URL
    std::string socket;   // "/socket/1/N/WebPage"
  };

  std::vector<Target> targets() const {
    std::vector<Target> found;
    try {
      asio::io_context io;
      asio::ip::tcp::socket socket(io);
      socket.open(asio::ip::tcp::v4());
      const SocketDeadline deadline(socket.native_handle(), tavrix::testing::scaled(kCallBound));
      socket.connect({asio::ip::make_address("127.0.0.1"), port_});
      beast::http::request<beast::http::empty_body> request(beast::http::verb::get, "/", 11);
      request.set(beast::http::field::host, "127.0.0.1");
      beast::http::write(socket, request);
      beast::flat_buffer buffer;
      beast::http::response<beast::http::string_body> response;
      beast::http::read(socket, buffer, response);
      static const std::regex row(R"(class="targeturl">([^<]*)</div>.*?'(/socket/[0-9]+/[0-9]+/WebPage)')");
      const std::string& body = response.body();
      for (std::sregex_iterator it(body.begin(), body.end(), row), end; it != end; ++it)
        found.push_back({(*it)[1], (*it)[2]});
    } catch (const std::exception&) {
      // not listening yet
    }
    return found;
  }

  // The script's value when it is a string; nullopt when the page could not be reached.
  std::optional<std::string> evaluate(const std::string& socket_path, const std::string& expression) const {
    try {
      asio::io_context io;
      beast::websocket::stream<asio::ip::tcp::socket> ws(io);
      ws.next_layer().open(asio::ip::tcp::v4());
      const SocketDeadline deadline(ws.next_layer().native_handle(), tavrix::testing::scaled(kCallBound));
      ws.next_layer().connect({asio::ip::make_address("127.0.0.1"), port_});
      ws.handshake("127.0.0.1:" + std::to_string(port_), socket_path);
      // Every target of the page is announced (the page, then its workers); commands reach the
      // page wrapped. A script sent to a worker too would answer from a scope without the page's
      // window, and its answer could come first.
      bool sent = false;
      for (int message = 0; message < 50; ++message) {
        beast::flat_buffer buffer;
        ws.read(buffer);
        const auto json = nlohmann::json::parse(beast::buffers_to_string(buffer.data()));
        const std::string method = json.value("method", "");
        if (method == "Target.targetCreated" && !sent && json["params"]["targetInfo"].value("type", "page") == "page") {
          sent = true;
          const nlohmann::json inner = {{"id", 100},
                                        {"method", "Runtime.evaluate"},
                                        {"params", {{"expression", expression}, {"returnByValue", true}}}};
          const nlohmann::json outer = {
              {"id", 1},
              {"method", "Target.sendMessageToTarget"},
              {"params", {{"targetId", json["params"]["targetInfo"]["targetId"]}, {"message", inner.dump()}}}};
          ws.write(asio::buffer(outer.dump()));
        } else if (method == "Target.dispatchMessageFromTarget") {
          const auto reply = nlohmann::json::parse(json["params"]["message"].get<std::string>());
          if (reply.value("id", 0) != 100) continue;
          beast::error_code ignored;
          ws.close(beast::websocket::close_code::normal, ignored);
          const auto& value = reply["result"]["result"];
          if (value.value("type", "") == "string") return value["value"].get<std::string>();
          return reply.dump();
        }
      }
    } catch (const std::exception&) {
      // the page is between loads, or the inspector is not up yet
    }
    return std::nullopt;
  }

 private:
  static constexpr std::chrono::milliseconds kCallBound{10000};
  std::uint16_t port_;
};

// Helpers every step's script starts with: an element by test id, a button by its text, and a
// value typed into a field the way React hears it.
inline constexpr const char* kPageHelpers =
    "const $t = (id) => document.querySelector(`[data-testid=\"${id}\"]`);"
    "const $btn = (root, text) => root && [...root.querySelectorAll('button')].find((b) => b.textContent.trim() === text);"
    "const $fill = (el, v) => { Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, v);"
    "  el.dispatchEvent(new Event('input', { bubbles: true })); };";

// A step prefix that keeps the text of every toast the page shows in its session storage
// ("test_toasts"), so a step can ask for a notice after it has gone.
inline constexpr const char* kToastRecorder =
    "if (!window.__toastRecorder) { window.__toastRecorder = new MutationObserver(() => {"
    "  const seen = JSON.parse(sessionStorage.getItem('test_toasts') || '[]');"
    "  for (const el of document.querySelectorAll('.tv-toast')) { const text = el.textContent;"
    "    if (!seen.includes(text)) seen.push(text); }"
    "  sessionStorage.setItem('test_toasts', JSON.stringify(seen)); });"
    "  window.__toastRecorder.observe(document.body, { childList: true, subtree: true }); }";

// Step scripts of the login screen (run after kPageHelpers): a new project made in the project
// manager answers "created", and that project chosen answers "chosen". The name is plain text.
inline std::string create_project_script(const std::string& name) {
  return "const d = $t('new-project-dialog');"
         "if (!d) { const m = $t('project-manager');"
         "  if (JSON.parse(localStorage.getItem('scada_projects') || '[]').some((p) => p.name === '" + name + "')) return 'created';"
         "  if (m) $btn(m, '새 프로젝트 생성').click(); else $t('login-project').click(); return ''; }"
         // The field is emptied and focused just after the dialog opens.
         "const name = d.querySelector('input');"
         "if (document.activeElement !== name) return '';"
         "if (name.value !== '" + name + "') { $fill(name, '" + name + "'); return ''; }"
         "const create = $btn(d, '프로젝트 생성'); if (!create.disabled) create.click(); return '';";
}

inline std::string choose_project_script(const std::string& name) {
  return "if ($t('login-project').textContent.trim() === '" + name + "' && !$t('project-manager')) return 'chosen';"
         "const m = $t('project-manager'); if (!m) { $t('login-project').click(); return ''; }"
         "const row = [...m.querySelectorAll('[data-testid=project-row]')].find((r) => r.textContent.includes('" + name + "'));"
         "if (!row) return '';"
         "if (row.getAttribute('aria-selected') !== 'true') row.click(); else $btn(m, '선택').click(); return '';";
}

}  // namespace tavrix::desktop::testing
