// The main window through a long working session, on a private Xvfb display with openbox: the
// built application started on a fresh HOME, the administrator logged in on a 300-component page
// whose every component is bound to its own tag, first editing and then monitoring while all 300
// values change every second. Printed: the web process crashes (ends of the page and new web
// processes), the memory of the web process and of the application over time, the CPU share of
// each phase, the time from the start to the login screen, and the time from a click to the drawn
// dialog for five dialogs; then a few minutes of the monitoring page with its values standing
// still. Baselines of the same run: the idle login screen (CPU, memory) and a
// click that only toggles a marker element (click to drawn).
//
//   bench_desktop_soak [EDIT_MINUTES[+MONITOR_MINUTES]]     default 30+30, or TAVRIX_SOAK_MINUTES
//   TAVRIX_SOAK_STILL=1: the page holds only components that never move
//   TAVRIX_SOAK_WORKER_OFF=1: monitoring without the render worker
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app_process.h"
#include "core/app_version.h"
#include "desktop/page_inspector.h"
#include "desktop/xvfb_display.h"
#include "testing/group_processes.h"
#include "testing/http_client.h"
#include "testing/temp_home.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using nlohmann::json;
using tavrix::desktop::testing::PageInspector;

constexpr int kComponents = 300;
constexpr auto kSampleEvery = 10s;
constexpr auto kDialogRoundEvery = 2min;
constexpr int kStillMinutes = 3;

std::string file_text(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using Proc = tavrix::testing::GroupProcess;
using tavrix::testing::group_processes;

// The private (anonymous) memory of a process in MB: what it holds beyond the shared libraries.
double anonymous_mb(pid_t pid) {
  std::istringstream rollup(file_text("/proc/" + std::to_string(pid) + "/smaps_rollup"));
  for (std::string line; std::getline(rollup, line);) {
    if (line.starts_with("Anonymous:")) return std::stod(line.substr(10)) / 1024.0;
  }
  return 0;
}

std::optional<Proc> web_process(const std::vector<Proc>& procs) {
  for (const auto& p : procs)
    if (p.name.starts_with("WebKitWebProces")) return p;
  return std::nullopt;
}

std::optional<Proc> named(const std::vector<Proc>& procs, pid_t pid) {
  for (const auto& p : procs)
    if (p.pid == pid) return p;
  return std::nullopt;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

constexpr const char* kHelpers =
    "const $t = (id) => document.querySelector(`[data-testid=\"${id}\"]`);"
    "const $btn = (root, text) => root && [...root.querySelectorAll('button')].find((b) => b.textContent.trim() === text);"
    "const $fill = (el, v) => { Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, v);"
    "  el.dispatchEvent(new Event('input', { bubbles: true })); };";

// Opening a dialog by a click, in the page: from the click to the second animation frame after
// the dialog's content is in the document (the first frame that shows it has been painted).
constexpr const char* kDialogClock =
    "window.__open = (selector) => new Promise((resolve) => {"
    "  const target = document.querySelector(selector); if (!target) return resolve(-1);"
    "  const before = document.querySelectorAll('.tv-modal').length; const start = performance.now();"
    "  const look = () => { const all = document.querySelectorAll('.tv-modal');"
    "    if (all.length > before && all[all.length - 1].textContent.trim().length > 8)"
    "      requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - start)));"
    "    else if (performance.now() - start > 30000) resolve(-2); else requestAnimationFrame(look); };"
    "  target.click(); look(); });"
    // The baseline: a click whose handler only adds a marker.
    "window.__marker = () => new Promise((resolve) => {"
    "  let b = document.getElementById('bench-marker-button');"
    "  if (!b) { b = document.createElement('button'); b.id = 'bench-marker-button';"
    "    b.style.cssText = 'position:fixed;left:0;bottom:0;width:4px;height:4px;opacity:0.01;z-index:99999';"
    "    b.onclick = () => { const m = document.createElement('div'); m.className = 'bench-marker'; m.textContent = 'x'; document.body.appendChild(m); };"
    "    document.body.appendChild(b); }"
    "  document.querySelectorAll('.bench-marker').forEach((m) => m.remove());"
    "  const start = performance.now(); b.click();"
    "  const look = () => document.querySelector('.bench-marker') ? requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - start))) : requestAnimationFrame(look);"
    "  look(); });"
    "window.__closeDialogs = () => { for (let i = 0; i < 4; i++) {"
    "  const m = [...document.querySelectorAll('.tv-modal')].pop(); if (!m) return 'closed';"
    "  const x = m.querySelector('.tv-dialog-close') || $btn(m, '닫기') || $btn(m, '취소') || $btn(m, '확인');"
    "  if (x) x.click(); else document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); }"
    "  return document.querySelector('.tv-modal') ? '' : 'closed'; };"
    "return 'ready';";

struct Dialog {
  const char* name;
  const char* selector;
};

// Five dialogs of each phase's screen.
const Dialog kEditDialogs[] = {
    {"communication", "[data-testid=side-comm]"},
    {"tag manager", "[data-testid=side-tag]"},
    {"data collection", "[data-testid=side-collection]"},
    {"alarm rules", "[data-testid=side-alarm]"},
    {"project information", "[data-testid=project-name]"},
};

class Soak {
 public:
  Soak() : port_(tavrix::desktop::testing::free_loopback_port()), inspector_(port_) {}

  bool start() {
    start_ = Clock::now();
    start_wall_ = std::chrono::system_clock::now();
    app_ = std::make_unique<tavrix::app::testing::AppProcess>(
        home_.path(), std::vector<std::string>{"--child"},
        std::vector<std::string>{"DISPLAY=" + tavrix::testing::XvfbDisplay::shared().display(),
                                 "WEBKIT_INSPECTOR_HTTP_SERVER=127.0.0.1:" + std::to_string(port_),
                                 "GTK_USE_PORTAL=0", "GSETTINGS_BACKEND=memory"});
    return app_->started();
  }

  // Evaluates until the page answers `expected`.
  bool step(const std::string& body, const std::string& expected, std::chrono::seconds bound = 180s) {
    const std::string script = std::string("(() => { ") + kHelpers + body + " })()";
    const auto until = Clock::now() + bound;
    while (Clock::now() < until) {
      if (main_.empty()) {
        for (const auto& target : inspector_.targets())
          if (target.address.starts_with("tavrix://")) main_ = target.socket;
      }
      if (!main_.empty()) {
        const auto answer = inspector_.evaluate(main_, script);
        if (answer == expected) return true;
        if (!answer) main_.clear();
        last_ = answer.value_or("unreachable");
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // The value the script's promise ends with, as a number (negative on failure). The inspector
  // can drop a call (a connection made while the last one is still closing), so a start that got
  // no answer is asked about by its number before it is sent again: a dialog is clicked once.
  double measure(const std::string& expression) {
    const std::string run = std::to_string(++runs_);
    const std::string script = "(() => { if (window.__benchRun === " + run + ") return 'started';"
                               " window.__benchRun = " + run + "; window.__benchResult = undefined;"
                               " Promise.resolve(" + expression + ").then((v) => (window.__benchResult = String(v)));"
                               " return 'started'; })()";
    const auto until = Clock::now() + 60s;
    std::optional<std::string> started;
    while (Clock::now() < until) {
      started = inspector_.evaluate(main_, script);
      if (started) break;
      std::this_thread::sleep_for(20ms);
    }
    if (started != "started") {
      refusal_ = started.value_or("(no answer)");
      return kNotStarted;
    }
    std::string answer;
    while (Clock::now() < until) {
      answer = inspector_.evaluate(main_, "(() => window.__benchResult ?? '')()").value_or("");
      if (!answer.empty()) return std::stod(answer);
      std::this_thread::sleep_for(20ms);
    }
    return kNoAnswer;
  }
  // What measure() gives when it has no figure; the page's own clock gives -1 (no such element)
  // and -2 (nothing appeared within 30 s).
  static constexpr double kNotStarted = -3;
  static constexpr double kNoAnswer = -4;

  // Milliseconds from the start to an epoch time in milliseconds, as the page's clock gives it.
  double ms_from_start(double epoch_ms) const {
    return epoch_ms - std::chrono::duration<double, std::milli>(start_wall_.time_since_epoch()).count();
  }
  double ms_since_start() const { return std::chrono::duration<double, std::milli>(Clock::now() - start_).count(); }

  const fs::path& home() const { return home_.path(); }
  pid_t pid() const { return app_->pid(); }
  std::string output() const { return app_->output(); }
  const std::string& last() const { return last_; }
  // What the page said to the last script measure() could not start.
  const std::string& refusal() const { return refusal_; }
  PageInspector& inspector() { return inspector_; }
  const std::string& main() const { return main_; }

  std::uint16_t api_port() const {
    static const std::regex line(R"(API server LISTENING on http://127\.0\.0\.1:([0-9]+))");
    std::smatch match;
    const std::string text = output();
    return std::regex_search(text, match, line) ? static_cast<std::uint16_t>(std::stoi(match[1])) : 0;
  }

 private:
  tavrix::testing::TempDir home_;
  std::uint16_t port_;
  PageInspector inspector_;
  std::unique_ptr<tavrix::app::testing::AppProcess> app_;
  Clock::time_point start_;
  std::chrono::system_clock::time_point start_wall_;
  std::string refusal_;
  int runs_ = 0;
  std::string main_;
  std::string last_;
};

// 300 components from three shipped pages side by side, each bound to a tag of its own. Still:
// only the kinds that never move (texts, value boxes, sensors, images), repeated row by row
// until there are 300, for what an idle page without animations costs.
json soak_page(bool still) {
  static const std::vector<std::string> kStillKinds = {"Text", "ValueBox", "Sensor", "TemperatureSensor", "Image"};
  const fs::path templates = fs::path(TAVRIX_SOURCE_DIR) / "resources/templates/mechanic-page";
  json components = json::array();
  int k = 0;
  int rows = 0;
  for (int row = 0; static_cast<int>(components.size()) < kComponents && row < 8; ++row) {
    rows = row + 1;
    for (const auto& [file, dx] : {std::pair{"난방.sgx", 0}, {"공조기상세.sgx", 1700}, {"냉동기냉각탑.sgx", 3400}}) {
      const json page = json::parse(file_text(templates / file), nullptr, false);
      if (!page.is_object()) continue;
      for (json c : page.value("components", json::array())) {
        if (static_cast<int>(components.size()) == kComponents) break;
        if (still && std::find(kStillKinds.begin(), kStillKinds.end(), c.value("type", "")) == kStillKinds.end()) continue;
        c["id"] = "soak_" + std::to_string(k);
        c["x"] = c.value("x", 0.0) + dx;
        c["y"] = c.value("y", 0.0) + 1100.0 * row;
        c["tags"] = json{{"val", "SOAK_" + std::to_string(k)}};
        components.push_back(c);
        ++k;
      }
    }
    if (!still) break;
  }
  const double height = 1100.0 * rows;
  return json::array({json{{"id", "soak"}, {"name", "Soak"}, {"canvasWidth", 5200}, {"canvasHeight", height},
                           {"components", components}}});
}

struct PhaseFigures {
  std::string name;
  double web_cpu_percent = 0;
  double web_rss_first = 0, web_rss_max = 0, web_rss_last = 0;
  double app_rss_last = 0;
  std::map<std::string, std::vector<double>> dialogs;
  std::vector<double> marker;
};

}  // namespace

int main(int argc, char** argv) {
  int edit_minutes = 30;
  int monitor_minutes = 30;
  const char* minutes_env = std::getenv("TAVRIX_SOAK_MINUTES");
  if (argc > 1 || (minutes_env != nullptr && *minutes_env != '\0')) {
    const std::string arg = argc > 1 ? argv[1] : minutes_env;
    const auto plus = arg.find('+');
    try {
      edit_minutes = std::stoi(arg.substr(0, plus));
      monitor_minutes = plus == std::string::npos ? edit_minutes : std::stoi(arg.substr(plus + 1));
    } catch (const std::exception&) {
      edit_minutes = monitor_minutes = -1;
    }
    if (edit_minutes < 0 || monitor_minutes < 0) {
      std::fprintf(stderr, "usage: bench_desktop_soak [EDIT_MINUTES[+MONITOR_MINUTES]] (or TAVRIX_SOAK_MINUTES)\n");
      return 1;
    }
  }
  // TAVRIX_SOAK_STILL=1: a page without animated components.
  const char* still_env = std::getenv("TAVRIX_SOAK_STILL");
  const bool still_page = still_env != nullptr && std::string(still_env) == "1";
  // TAVRIX_SOAK_WORKER_OFF=1: monitoring draws everything on the page's own canvas.
  const char* worker_env = std::getenv("TAVRIX_SOAK_WORKER_OFF");
  const bool worker_off = worker_env != nullptr && std::string(worker_env) == "1";
  const auto& display = tavrix::testing::XvfbDisplay::shared();
  if (!display.ok()) {
    std::fprintf(stderr, "no display: %s\n", display.error().c_str());
    return 1;
  }

  Soak soak;
  if (!soak.start()) return 1;
  const auto fail = [&](const char* what) {
    std::fprintf(stderr, "%s failed: %s\n%s\n", what, soak.last().c_str(), soak.output().c_str());
    return 1;
  };

  // Start to login screen: the page listed (the shell and the web process up), then the form.
  double page_listed_ms = 0;
  while (page_listed_ms == 0) {
    for (const auto& t : soak.inspector().targets())
      if (t.address.starts_with("tavrix://")) page_listed_ms = soak.ms_since_start();
    if (soak.ms_since_start() > 120000) return fail("page");
    std::this_thread::sleep_for(5ms);
  }
  if (!soak.step("return $t('login-screen') && !$t('splash') ? 'login' : '';", "login")) return fail("login screen");
  const double login_ms = soak.ms_since_start();
  // Where the page's part of it went, on the page's clock.
  const std::string page_times =
      soak.inspector()
          .evaluate(soak.main(), "(() => { const n = performance.getEntriesByType('navigation')[0];"
                                 "const s = performance.getEntriesByName('tavrix-splash')[0];"
                                 "return [performance.timeOrigin, n ? n.domContentLoadedEventEnd : -1, s ? s.startTime : -1].join(' '); })()")
          .value_or("");

  if (!soak.step("localStorage.setItem('tavrix_last_seen_release_notes', '" + std::string(tavrix::core::kAppVersion) +
                     "'); return $t('login-status')?.dataset.up === 'true' ? 'up' : '';",
                 "up"))
    return fail("probe");

  // The idle login screen: the baseline of CPU and memory.
  auto before = group_processes(soak.pid());
  std::this_thread::sleep_for(kSampleEvery);
  auto after = group_processes(soak.pid());
  const auto web_before = web_process(before);
  const auto web_after = web_process(after);
  const double login_cpu =
      web_before && web_after && web_before->pid == web_after->pid
          ? 100.0 * (web_after->cpu_seconds - web_before->cpu_seconds) / std::chrono::duration<double>(kSampleEvery).count()
          : 0;
  const double login_rss = web_after ? web_after->rss_mb : 0;

  // The project with its page and tags, then the administrator.
  const std::string name = "Soak";
  if (!soak.step("const d = $t('new-project-dialog');"
                 "if (!d) { const m = $t('project-manager');"
                 "  if (JSON.parse(localStorage.getItem('scada_projects') || '[]').some((p) => p.name === '" + name + "')) return 'created';"
                 "  if (m) $btn(m, '새 프로젝트 생성').click(); else $t('login-project').click(); return ''; }"
                 "const field = d.querySelector('input'); if (document.activeElement !== field) return '';"
                 "if (field.value !== '" + name + "') { $fill(field, '" + name + "'); return ''; }"
                 "const create = $btn(d, '프로젝트 생성'); if (!create.disabled) create.click(); return '';",
                 "created"))
    return fail("project");
  if (!soak.step("if ($t('login-project').textContent.trim() === '" + name + "' && !$t('project-manager')) return 'chosen';"
                 "const m = $t('project-manager'); if (!m) { $t('login-project').click(); return ''; }"
                 "const row = [...m.querySelectorAll('[data-testid=project-row]')].find((r) => r.textContent.includes('" + name + "'));"
                 "if (!row) return ''; if (row.getAttribute('aria-selected') !== 'true') row.click(); else $btn(m, '선택').click(); return '';",
                 "chosen"))
    return fail("choose");
  {
    std::ofstream(soak.home() / "Documents/Tavrix/projects" / name / "pages.spg") << soak_page(still_page).dump();
    std::printf("page: %zu components%s\n", soak_page(still_page)[0]["components"].size(),
                still_page ? ", none of them animated" : " of three shipped pages");
  }
  const std::uint16_t api = soak.api_port();
  json tags = json::array();
  for (int i = 0; i < kComponents; ++i)
    tags.push_back({{"id", "SOAK_" + std::to_string(i)}, {"name", "Soak " + std::to_string(i)}, {"type", "AI"},
                    {"address", "AI:virtual"}, {"value", "0"}});
  const auto post = [&](const std::string& path, const json& body) {
    tavrix::testing::HttpRequest request;
    request.method = "POST";
    request.path = path;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = body.dump();
    return tavrix::testing::http_request(api, request).status;
  };
  const std::string credentials = file_text(soak.home() / ".local/share/com.tavrix.scada/initial-credentials.txt");
  std::smatch match;
  if (!std::regex_search(credentials, match, std::regex(R"(\(user "admin"\): (\S+))"))) return fail("credentials");
  const std::string password = match[1];
  if (!soak.step("if (document.querySelector('.tv-app[data-mode=\"edit\"] [data-testid=status-bar]')) return 'edit';"
                 "const refused = $t('login-error')?.textContent.trim(); if (refused) return 'refused: ' + refused;"
                 "const field = $t('login-password'); if (!field) return '';"
                 "if ($t('login-user').value !== 'admin') { $fill($t('login-user'), 'admin'); return ''; }"
                 "if (field.value !== '" + password + "') { $fill(field, '" + password + "'); return ''; }"
                 "if (!window.__submitted) { window.__submitted = true; $t('login-submit').click(); } return '';",
                 "edit"))
    return fail("login");
  // The project switch of the login made the project's database: the tags go there.
  if (post("/api/tags", tags) != 200) return fail("tags");

  std::printf("start -> page listed: %.0f ms (baseline: shell and web process)\n", page_listed_ms);
  std::printf("start -> login screen: %.0f ms\n", login_ms);
  {
    std::istringstream t(page_times);
    double origin = 0, loaded = 0, splash = 0;
    if (t >> origin >> loaded >> splash)
      std::printf("  of it: page started %.0f ms, its scripts run %.0f ms, splash drawn %.0f ms after the start\n",
                  soak.ms_from_start(origin), soak.ms_from_start(origin + loaded), soak.ms_from_start(origin + splash));
  }
  std::printf("idle login screen (baseline): web process %.1f %% of a core, %.0f MB\n", login_cpu, login_rss);
  std::fflush(stdout);

  std::atomic<bool> feeding{false};
  std::atomic<bool> stop_feeding{false};
  std::thread feeder([&] {
    for (int tick = 0; !stop_feeding; ++tick) {
      if (feeding) {
        json values = json::array();
        for (int i = 0; i < kComponents; ++i) values.push_back({{"key", "SOAK_" + std::to_string(i)}, {"value", (tick + i) % 100}});
        post("/api/rtu-ingest", json{{"tags", values}});
      }
      std::this_thread::sleep_for(1s);
    }
  });

  int web_processes_seen = 0;
  pid_t last_web = 0;
  std::vector<PhaseFigures> phases;
  const auto run_phase = [&](const std::string& phase, int minutes, bool monitoring, bool live = true) {
    PhaseFigures figures;
    figures.name = phase;
    if (monitoring) {
      feeding = live;
      if (worker_off) soak.step("window.__TAVRIX_RENDER_WORKER_OFF__ = true; return 'off';", "off");
      soak.step("sessionStorage.setItem('scada_mode', 'monitoring');"
                "if (!location.hash.startsWith('#/monitor')) location.hash = '#/monitor/graphic';"
                "return document.querySelector('.tv-app[data-mode=\"monitoring\"]') ? 'monitoring' : '';",
                "monitoring");
    }
    const auto phase_start = Clock::now();
    const auto phase_end = phase_start + std::chrono::minutes(minutes);
    auto last_dialogs = Clock::time_point{};
    auto prev = group_processes(soak.pid());
    double cpu_total = 0;
    double seconds_total = 0;
    std::printf("%s: minute, web process MB (of it private), application MB, web process %% of a core\n", phase.c_str());
    while (Clock::now() < phase_end) {
      if (!monitoring && Clock::now() - last_dialogs >= kDialogRoundEvery) {
        last_dialogs = Clock::now();
        soak.step(kDialogClock, "ready", 60s);
        for (const auto& d : kEditDialogs) {
          soak.step("return window.__closeDialogs();", "closed", 30s);
          const double ms = soak.measure(std::string("window.__open('") + d.selector + "')");
          if (ms >= 0)
            figures.dialogs[d.name].push_back(ms);
          else
            std::printf("  click -> drawn, %s: not measured (%s)\n", d.name,
                        ms == -1                    ? "no button"
                        : ms == -2                  ? "no dialog within 30 s"
                        : ms == Soak::kNotStarted ? "the page took no script"
                                                    : "the page gave no answer within 60 s");
          if (ms < 0) {
            const auto seen = soak.inspector().evaluate(
                soak.main(),
                "(() => { const m = [...document.querySelectorAll('.tv-modal')]; return location.hash + ' | ' +"
                " m.length + ' dialogs | ' + (m.length ? m[m.length - 1].textContent.trim().slice(0, 80) : ''); })()");
            std::printf("    the page then: %s\n", seen.value_or("(no answer)").c_str());
            if (ms == Soak::kNotStarted) std::printf("    it answered: %.300s\n", soak.refusal().c_str());
          }
        }
        soak.step("return window.__closeDialogs();", "closed", 30s);
        const double marker = soak.measure("window.__marker()");
        if (marker >= 0) figures.marker.push_back(marker);
      }
      const auto t0 = Clock::now();
      std::this_thread::sleep_for(kSampleEvery);
      const auto now = group_processes(soak.pid());
      const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
      const auto web = web_process(now);
      if (web && web->pid != last_web) {
        ++web_processes_seen;
        last_web = web->pid;
      }
      const auto was = web ? named(prev, web->pid) : std::nullopt;
      if (web && was) {
        cpu_total += web->cpu_seconds - was->cpu_seconds;
        seconds_total += elapsed;
      }
      const auto app = named(now, soak.pid());
      if (web) {
        if (figures.web_rss_first == 0) figures.web_rss_first = web->rss_mb;
        figures.web_rss_max = std::max(figures.web_rss_max, web->rss_mb);
        figures.web_rss_last = web->rss_mb;
      }
      if (app) figures.app_rss_last = app->rss_mb;
      const double minute = std::chrono::duration<double>(Clock::now() - phase_start).count() / 60.0;
      std::printf("  %5.1f  %6.0f (%4.0f)  %6.0f  %5.1f\n", minute, web ? web->rss_mb : 0.0, web ? anonymous_mb(web->pid) : 0.0,
                  app ? app->rss_mb : 0.0,
                  web && was ? 100.0 * (web->cpu_seconds - was->cpu_seconds) / elapsed : 0.0);
      std::fflush(stdout);
      prev = now;
    }
    figures.web_cpu_percent = seconds_total > 0 ? 100.0 * cpu_total / seconds_total : 0;
    phases.push_back(figures);
  };

  run_phase("edit", edit_minutes, false);
  run_phase("monitoring (300 live values)", monitor_minutes, true);
  // The same page with its values standing still: what an idle monitoring screen costs.
  run_phase("monitoring (values standing still)", std::min(monitor_minutes, kStillMinutes), true, false);
  stop_feeding = true;
  feeder.join();

  const std::string output = soak.output();
  int ended = 0;
  for (auto at = output.find("ended unexpectedly"); at != std::string::npos; at = output.find("ended unexpectedly", at + 1)) ++ended;
  std::printf("\nweb process crashes: %d (pages ended unexpectedly), web processes seen: %d\n", ended, web_processes_seen);
  for (const auto& f : phases) {
    std::printf("%s: web process %.1f %% of a core on average; memory %.0f MB first, %.0f MB at most, %.0f MB last; "
                "application %.0f MB\n",
                f.name.c_str(), f.web_cpu_percent, f.web_rss_first, f.web_rss_max, f.web_rss_last, f.app_rss_last);
    for (const auto& d : kEditDialogs) {
      const auto it = f.dialogs.find(d.name);
      if (it == f.dialogs.end()) continue;
      std::printf("  click -> drawn, %s: median %.0f ms, worst %.0f ms (%zu opens)\n", d.name, median(it->second),
                  *std::max_element(it->second.begin(), it->second.end()), it->second.size());
    }
    if (!f.marker.empty())
      std::printf("  click -> drawn, marker element (baseline): median %.0f ms\n", median(f.marker));
  }
  return ended == 0 ? 0 : 2;
}
