// One turn of the logic engine: read the current project's "wiresheet.sws", run one pass per
// page against one copy of TagCache, post the writes the point blocks ask for to the loopback
// control path in order, and publish every page's outputs as "backend-logic-updated".
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>

#include "core/event_sink.h"
#include "core/result.h"
#include "core/tag_cache.h"
#include "database/records/automation_records.h"
#include "engines/logic/logic_page.h"

namespace tavrix::http { class LoopbackClient; }

namespace tavrix::engines::logic {

inline constexpr const char* kLogicLogPrefix = "[Logic Engine]";
inline constexpr const char* kLogicStartLine = "[Logic Engine] Starting Native Logic Engine (Wiresheet)...";
inline constexpr const char* kReadFailedText = "[Logic Engine] ❌ Failed to read wiresheet file ";
inline constexpr const char* kParseFailedText = "[Logic Engine] ❌ Failed to parse wiresheet file ";
inline constexpr const char* kWiresheetFileName = "wiresheet.sws";
inline constexpr const char* kControlRoute = "/api/control";
// Who the control log names for the engine's writes.
inline constexpr const char* kLogicEngineUser = "logic-engine";
inline constexpr const char* kGenericTagGroup = "GENERIC";

struct LogicRunnerOptions {
  std::string base_url = "http://127.0.0.1:5001";
  std::chrono::milliseconds connect_timeout{2000};
  // Longer than the control path's longest wait for a device write, so a slow serial write is
  // answered rather than cut off, while a control path that never answers cannot hold the
  // engine for good.
  std::chrono::milliseconds request_timeout{30000};
};

// The path as the error lines show it: in double quotes, backslashes and quotes escaped.
std::string quoted_path(const std::filesystem::path& path);

class LogicRunner {
 public:
  LogicRunner(core::TagCache& tag_cache, core::EventSink& events, const LogicClock& clock,
              LogicRunnerOptions options = {});
  ~LogicRunner();
  LogicRunner(const LogicRunner&) = delete;
  LogicRunner& operator=(const LogicRunner&) = delete;

  // One turn over `project_dir`/wiresheet.sws. A stop request ends the turn between two posts.
  void run_turn(const std::filesystem::path& project_dir, std::stop_token stop = {});

  // The page state of `page_id`, null when the page was never seen.
  const LogicPage* page(const std::string& page_id) const;

 private:
  // The last decoded text, kept while the file's identity, size and modification time stay.
  struct SheetCache {
    std::filesystem::path path;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t mtime_ns = 0;
    bool settled = false;  // written long enough before it was read to trust its time stamp
    std::optional<Result<database::records::WirePages>> pages;
    std::uint64_t generation = 0;
  };

  const Result<database::records::WirePages>* load(const std::filesystem::path& file);
  void post_writes(const std::vector<LogicWrite>& writes, std::stop_token stop);
  void publish();

  core::TagCache& tag_cache_;
  core::EventSink& events_;
  const LogicClock& clock_;
  LogicRunnerOptions options_;
  std::map<std::string, LogicPage> pages_;  // never shrinks: a page's outputs keep being published
  SheetCache cache_;
  std::uint64_t next_generation_ = 1;
  std::set<std::string> non_finite_logged_;  // tags whose non-finite value was reported once
  std::unique_ptr<http::LoopbackClient> client_;
};

}  // namespace tavrix::engines::logic
