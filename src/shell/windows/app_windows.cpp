/*
 * Builds and raises the desktop windows in two steps: spec functions turn plain values into a
 * WindowSpec without touching the host, and openers pass that spec to WindowHost::create. Fixed
 * windows and the viewer are looked up by label first, and an open one is reused; pop-outs and new
 * projects go straight to create. The brand is looked up only when a window is about to be built,
 * so a raised window is not given a new title here.
 */
#include "shell/windows/app_windows.h"

#include "core/file_write.h"
#include "core/logging.h"
#include "shell/system_log_commands.h"
#include "shell/windows/window_labels.h"

namespace tavrix::shell {
namespace {

constexpr std::string_view kPopoutTitleSuffix = " (팝아웃)";

void build(WindowHost& host, const WindowSpec& spec) {
  // A refused build ends here: the openers return nothing, so this debug line is the only trace of
  // it.
  if (!host.create(spec)) core::logger(kShellLogTarget)->debug("window '{}' was not built", spec.label);
}

// Sets what all specs share and leaves min_inner_size at its default; fixed_window_spec fills that
// in afterwards. The address is taken as it comes, so callers must encode their query values
// first.
WindowSpec spec_with(std::string label, std::string address, std::string_view brand, std::string_view suffix,
                     WindowSize size, bool maximized) {
  WindowSpec spec;
  spec.label = std::move(label);
  spec.address = std::move(address);
  spec.title = std::string(brand) + std::string(suffix);
  spec.inner_size = size;
  spec.maximized = maximized;
  return spec;
}

}  // namespace

// This address applies only when "main" has to be built again; an open "main" is raised with
// whatever page it shows.
const FixedWindow kRestoredMainWindow{"main", "index.html?restoreEdit=true#/edit/graphic", kEditTitleSuffix,
                                      {1280, 800}, std::nullopt, true};
const FixedWindow kAlarmWindow{"popout_alarm", "index.html", " 알람 제어반", {1200, 800}, WindowSize{800, 600}, false};
const FixedWindow kTwinWindow{"popout_3d", "index.html", " 3D 디지털 트윈 관제", {1280, 800}, WindowSize{1024, 768},
                              false};
const FixedWindow kEnergyWindow{"popout_bems", "index.html#/monitor/bems?popout=true", " BEMS 에너지 대시보드",
                                {1400, 900}, WindowSize{1024, 768}, false};
const FixedWindow kSecurityWindow{"security_dashboard", "index.html?security=true", " 보안 관제 센터", {1000, 700},
                                  WindowSize{800, 600}, false};

WindowSpec fixed_window_spec(const FixedWindow& window, std::string_view brand) {
  WindowSpec spec = spec_with(std::string(window.label), std::string(window.address), brand, window.title_suffix,
                              window.inner_size, window.maximized);
  spec.min_inner_size = window.min_inner_size;
  return spec;
}

void open_or_raise(WindowHost& host, const FixedWindow& window, const BrandFolders& folders) {
  // The label alone decides. For an open window the address, size and title in the FixedWindow are
  // not used, and no branding file is read.
  if (host.exists(window.label)) {
    host.show(window.label);
    host.focus(window.label);
    host.unminimize(window.label);
    return;
  }
  build(host, fixed_window_spec(window, brand_name(folders)));
}

void restore_main_window(WindowHost& host, const BrandFolders& folders) {
  open_or_raise(host, kRestoredMainWindow, folders);
}

void show_alarm_window(WindowHost& host, const BrandFolders& folders) { open_or_raise(host, kAlarmWindow, folders); }

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Needed where char is signed: a byte from 0x80 up would be negative there, and so would the
    // index into kHex.
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out.push_back(ch);
    } else {
      // The high four bits give the first digit, the low four the second: a space (0x20) becomes
      // "%20", and "가", the bytes EA B0 80, becomes "%EA%B0%80".
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

WindowSpec popout_window_spec(std::string_view page_id, std::string_view project_path, std::string_view brand) {
  // The query has to stand before the "#", or it would become part of the route. Encoding keeps
  // the path inside its parameter: "/p/a&b" goes in as "%2Fp%2Fa%26b", so its "&" starts no new
  // one.
  std::string address = "index.html?popout=true&pageId=" + std::string(page_id) +
                        "&projectPath=" + percent_encode(project_path) + "#/monitor/graphic";
  return spec_with(std::string(kPopoutLabelPrefix) + std::string(page_id), std::move(address), brand,
                   kPopoutTitleSuffix, {1024, 768}, false);
}

void open_popout_window(WindowHost& host, std::string_view page_id, std::string_view project_path,
                        const BrandFolders& folders) {
  build(host, popout_window_spec(page_id, project_path, brand_name(folders)));
}

std::string new_project_query(std::string_view project_json) {
  // The comparison is by exact text, not by parsed JSON: "{ }" with a space still counts as a
  // project and is sent along.
  if (project_json.empty() || project_json == "{}" || project_json == "\"\"") return "?mode=edit";
  return "?mode=edit&newProject=" + percent_encode(project_json);
}

std::string new_project_label(std::chrono::system_clock::time_point now) {
  // Whole milliseconds make the label, so 1.5 s after the epoch gives "project_1500", and two
  // calls within the same millisecond give the same label.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  return std::string(kProjectLabelPrefix) + std::to_string(ms < 0 ? 0 : ms);
}

WindowSpec new_project_window_spec(std::string_view project_json, std::chrono::system_clock::time_point now,
                                   std::string_view brand) {
  return spec_with(new_project_label(now), "index.html" + new_project_query(project_json) + "#/edit/graphic", brand,
                   kEditTitleSuffix, {1280, 800}, true);
}

void open_new_project_window(WindowHost& host, std::string_view project_json,
                             std::chrono::system_clock::time_point now, const BrandFolders& folders) {
  build(host, new_project_window_spec(project_json, now, brand_name(folders)));
}

WindowSpec viewer_window_spec(std::string_view brand) {
  return spec_with(std::string(kViewerWindowLabel), "index.html?viewer=true#/monitor/graphic", brand,
                   kMonitoringTitleSuffix, {1280, 800}, true);
}

void launch_viewer_window(WindowHost& host, const std::optional<std::string>& project_json,
                          const std::filesystem::path& handover_file, const BrandFolders& folders) {
  // The file must be written before the window is reloaded or built, since the page reads it on
  // loading. Without a project the file stays as it was, and a failed write still lets the viewer
  // open.
  if (project_json) {
    if (auto written = core::write_file_atomically(handover_file, *project_json); !written)
      core::logger(kShellLogTarget)->warn("launch_viewer_window: {}", written.error());
  }
  if (host.exists(kViewerWindowLabel)) {
    host.show(kViewerWindowLabel);
    host.focus(kViewerWindowLabel);
    // The page reads the project handed over just now.
    host.eval_script(kViewerWindowLabel, kReloadScript);
    return;
  }
  build(host, viewer_window_spec(brand_name(folders)));
}

}  // namespace tavrix::shell
