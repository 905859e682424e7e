// The built application on the private display, driven as a user would from its own window: on
// a fresh HOME a project is created in the login screen's project manager, chosen, and the
// administrator logs in with the password of the first start; the current-project pointer names
// that folder; an edit and the save-all shortcut leave the project's eight files in it; the mode
// button opens the viewer on that project and the administrator's logout closes it again.
// The page is reached through the web engine's remote inspector, which the environment turns on.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/app_process.h"
#include "core/app_version.h"
#include "desktop/desktop_fixture.h"
#include "desktop/page_state.h"
#include "testing/file_text.h"
#include "testing/missing_tool.h"
#include "testing/temp_home.h"

// Last: Xlib defines Status, None and Bool as macros.
#include "desktop/x_windows.h"
#include "desktop/xvfb_display.h"

namespace tavrix::desktop {
namespace {

namespace fs = std::filesystem;
namespace asio = boost::asio;
namespace beast = boost::beast;
using namespace std::chrono_literals;
using app::testing::AppProcess;
using app::testing::wait_until;
using tavrix::testing::file_text;

std::uint16_t free_loopback_port() {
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

// Every read and write of the socket gives up after a bound, so a silent peer fails a call.
void bound_socket(asio::ip::tcp::socket& socket) {
  const timeval bound{5, 0};
  ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof(bound));
  ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof(bound));
}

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
      socket.connect({asio::ip::make_address("127.0.0.1"), port_});
      bound_socket(socket);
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
      ws.next_layer().connect({asio::ip::make_address("127.0.0.1"), port_});
      bound_socket(ws.next_layer());
      ws.handshake("127.0.0.1:" + std::to_string(port_), socket_path);
      // The page's own target is announced first; commands reach it wrapped.
      for (int message = 0; message < 50; ++message) {
        beast::flat_buffer buffer;
        ws.read(buffer);
        const auto json = nlohmann::json::parse(beast::buffers_to_string(buffer.data()));
        const std::string method = json.value("method", "");
        if (method == "Target.targetCreated") {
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
  std::uint16_t port_;
};

// Helpers every step's script starts with: an element by test id, a button by its text, and a
// value typed into a field the way React hears it.
constexpr const char* kPageHelpers =
    "const $t = (id) => document.querySelector(`[data-testid=\"${id}\"]`);"
    "const $btn = (root, text) => root && [...root.querySelectorAll('button')].find((b) => b.textContent.trim() === text);"
    "const $fill = (el, v) => { Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, v);"
    "  el.dispatchEvent(new Event('input', { bubbles: true })); };";

using testing::kAppContextScript;

std::vector<std::string> titles_of(Display* x, pid_t pid) {
  std::vector<std::string> titles;
  for (const Window window : tavrix::testing::managed_windows_of(x, pid))
    titles.push_back(tavrix::testing::utf8_property(x, window, "_NET_WM_NAME"));
  return titles;
}

int count_of(const std::vector<std::string>& titles, const std::string& title) {
  return static_cast<int>(std::count(titles.begin(), titles.end(), title));
}

TEST(DesktopLoginProject, NewProjectLoginSaveViewerAndLogoutInTheApplicationsWindows) {
  const std::string display_error = tavrix::testing::start_desktop_display();
  if (!display_error.empty()) TAVRIX_SKIP_FOR_MISSING_TOOL("no test display: " + display_error);
  const std::string display = tavrix::testing::XvfbDisplay::shared().display();
  tavrix::testing::TempDir home;
  const std::uint16_t inspector_port = free_loopback_port();
  ASSERT_NE(inspector_port, 0);
  AppProcess application(home.path(), {"--child"},
                         {"DISPLAY=" + display, "WEBKIT_INSPECTOR_HTTP_SERVER=127.0.0.1:" + std::to_string(inspector_port)});
  ASSERT_TRUE(application.started());
  const PageInspector inspector(inspector_port);
  Display* x = XOpenDisplay(display.c_str());
  ASSERT_NE(x, nullptr);
  std::unique_ptr<Display, int (*)(Display*)> x_closer(x, XCloseDisplay);

  const auto target_of = [&](bool viewer) -> std::optional<std::string> {
    for (const auto& target : inspector.targets())
      if ((target.address.find("viewer=true") != std::string::npos) == viewer) return target.socket;
    return std::nullopt;
  };
  std::string main;
  ASSERT_TRUE(wait_until([&] { return (main = target_of(false).value_or("")) != ""; }, 60s)) << application.output();

  // Runs the step's script until it answers `expected`; the last answer tells a failure.
  std::string last;
  const auto step = [&](const std::string& target, const std::string& body, const std::string& expected,
                        std::chrono::seconds bound = 60s) {
    const std::string script = std::string("(() => { ") + kPageHelpers + kAppContextScript + body + " })()";
    return wait_until([&] { return (last = inspector.evaluate(target, script).value_or("unreachable")) == expected; }, bound);
  };

  // The login screen, its probe of the back end answered; the release notes count as seen.
  ASSERT_TRUE(step(main,
                   "localStorage.setItem('tavrix_last_seen_release_notes', '" + std::string(core::kAppVersion) + "');"
                   "return $t('login-status')?.dataset.up === 'true' ? 'up' : '';",
                   "up"))
      << last << application.output();

  // A new project from the project manager: the folder is made under Documents.
  ASSERT_TRUE(step(main,
                   "const d = $t('new-project-dialog');"
                   "if (!d) { const m = $t('project-manager');"
                   "  if (JSON.parse(localStorage.getItem('scada_projects') || '[]').some((p) => p.name === 'Plant A')) return 'created';"
                   "  if (m) $btn(m, '새 프로젝트 생성').click(); else $t('login-project').click(); return ''; }"
                   // The field is emptied and focused just after the dialog opens.
                   "const name = d.querySelector('input');"
                   "if (document.activeElement !== name) return '';"
                   "if (name.value !== 'Plant A') { $fill(name, 'Plant A'); return ''; }"
                   "const create = $btn(d, '프로젝트 생성'); if (!create.disabled) create.click(); return '';",
                   "created"))
      << last;
  const fs::path folder = home.path() / "Documents/Tavrix/projects/Plant A";
  EXPECT_TRUE(fs::is_directory(folder));

  // Chosen in the manager again: the new row is the selected one.
  ASSERT_TRUE(step(main,
                   "if ($t('login-project').textContent.trim() === 'Plant A' && !$t('project-manager')) return 'chosen';"
                   "const m = $t('project-manager'); if (!m) { $t('login-project').click(); return ''; }"
                   "const row = [...m.querySelectorAll('[data-testid=project-row]')].find((r) => r.textContent.includes('Plant A'));"
                   "if (!row) return '';"
                   "if (row.getAttribute('aria-selected') !== 'true') row.click(); else $btn(m, '선택').click(); return '';",
                   "chosen"))
      << last;

  // The administrator with the password the first start wrote; a desktop login starts in edit.
  const std::string credentials =
      file_text(home.path() / ".local/share/com.tavrix.scada/initial-credentials.txt");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(credentials, match, std::regex(R"(\(user "admin"\): (\S+))"))) << credentials;
  const std::string password = match[1];
  ASSERT_TRUE(step(main,
                   "if (document.querySelector('.tv-app[data-mode=\"edit\"] [data-testid=status-bar]')) return 'edit';"
                   "const refused = $t('login-error')?.textContent.trim(); if (refused) return 'refused: ' + refused;"
                   "const field = $t('login-password'); if (!field) return '';"
                   "if ($t('login-user').value !== 'admin') { $fill($t('login-user'), 'admin'); return ''; }"
                   "if (field.value !== '" + password + "') { $fill(field, '" + password + "'); return ''; }"
                   "if (!window.__submitted) { window.__submitted = true; $t('login-submit').click(); } return '';",
                   "edit"))
      << last;
  EXPECT_TRUE(step(main, "return $t('project-name').textContent.trim();", "Plant A")) << last;
  // The pointer names the project folder, as the page sent it.
  const fs::path pointer = home.path() / ".local/share/com.tavrix.scada/.last_project";
  EXPECT_TRUE(wait_until([&] { return file_text(pointer) == folder.string(); }, 30s)) << file_text(pointer);

  // An edit (another page becomes the active one), then the save-all shortcut.
  ASSERT_TRUE(step(main,
                   "if (!app) return ''; app.setActivePage('desk-page-2'); app.setHasUnsavedChanges(true);"
                   "return app.hasUnsavedChanges ? 'edited' : '';",
                   "edited"))
      << last;
  ASSERT_TRUE(step(main, "return app && app.activePage === 'desk-page-2' && app.hasUnsavedChanges ? 'unsaved' : '';", "unsaved"))
      << last;
  ASSERT_TRUE(step(main,
                   "if (!app.hasUnsavedChanges) return 'saved';"
                   "if (!window.__saving) { window.__saving = true;"
                   "  window.dispatchEvent(new KeyboardEvent('keydown', { key: 'S', code: 'KeyS', ctrlKey: true, shiftKey: true, bubbles: true })); }"
                   "return '';",
                   "saved"))
      << last;
  const std::vector<std::string> files{"Plant A.proj", "pages.spg",  "state.sst", "wiresheet.sws",
                                       "history.shs",  "report.srp", "tags.stg",  "config.scf"};
  const auto all_written = [&] {
    for (const auto& name : files)
      if (file_text(folder / name).empty()) return false;
    // The edit's state is written after its change.
    return nlohmann::json::parse(file_text(folder / "state.sst"), nullptr, false).value("activePageId", "") == "desk-page-2";
  };
  EXPECT_TRUE(wait_until(all_written, 30s));
  for (const auto& name : files) {
    const auto content = nlohmann::json::parse(file_text(folder / name), nullptr, false);
    EXPECT_FALSE(content.is_discarded()) << name << ": " << file_text(folder / name);
  }
  const auto descriptor = nlohmann::json::parse(file_text(folder / "Plant A.proj"), nullptr, false);
  ASSERT_TRUE(descriptor.is_object()) << file_text(folder / "Plant A.proj");
  EXPECT_EQ(descriptor.value("name", ""), "Plant A");
  EXPECT_EQ(descriptor.value("schemaVersion", 0), 2);
  EXPECT_EQ(descriptor.value("activePageId", ""), "desk-page-2");
  const auto pages = nlohmann::json::parse(file_text(folder / "pages.spg"), nullptr, false);
  ASSERT_TRUE(pages.is_array() && pages.size() == 1) << file_text(folder / "pages.spg");
  EXPECT_EQ(pages[0].value("name", ""), "새 화면");
  EXPECT_EQ(descriptor["pages"], pages);

  // The mode button opens the viewer window, which watches the same project.
  ASSERT_TRUE(step(main,
                   "const b = $t('mode-button'); if (!b || b.textContent.trim() !== '감시모드 실행') return 'no button';"
                   "if (!window.__viewer) { window.__viewer = true; b.click(); } return 'clicked';",
                   "clicked"))
      << last;
  std::string viewer;
  ASSERT_TRUE(wait_until([&] { return (viewer = target_of(true).value_or("")) != ""; }, 60s));
  EXPECT_TRUE(step(viewer,
                   "return document.querySelector('.tv-app[data-mode=\"monitoring\"]') ? $t('project-name')?.textContent.trim() : '';",
                   "Plant A"))
      << last;
  EXPECT_TRUE(wait_until([&] { return count_of(titles_of(x, application.pid()), "Tavrix (감시모드)") == 1; }, 60s));
  EXPECT_EQ(count_of(titles_of(x, application.pid()), "Tavrix (편집모드)"), 1);

  // The administrator's logout from the file menu, confirmed: the main window shows the login
  // screen and the viewer window is gone.
  ASSERT_TRUE(step(main,
                   "if ($t('login-screen')) return 'logged out';"
                   "const d = $t('confirm-dialog');"
                   "if (d) { if (d.textContent.includes('로그아웃하시겠습니까?')) $btn(d, '로그아웃').click(); return ''; }"
                   "const item = document.querySelector('.tv-menu-item[data-id=\"file_logout\"]');"
                   "if (item) item.click(); else document.querySelector('.tv-menu[data-menu=\"file\"] .tv-menu-title').click();"
                   "return '';",
                   "logged out"))
      << last;
  EXPECT_TRUE(wait_until([&] { return titles_of(x, application.pid()).size() == 1; }, 60s))
      << ::testing::PrintToString(titles_of(x, application.pid()));

  application.terminate();
  EXPECT_EQ(application.wait_exit(60s), 0) << application.output();
}

}  // namespace
}  // namespace tavrix::desktop
