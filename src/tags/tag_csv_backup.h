// tags_backup.csv: a spreadsheet copy of the whole tag list, rewritten in the background after
// every change of the list through the tag routes.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace tavrix::database {
class Connection;
class SwappableDbPool;
}

namespace tavrix::tags {

inline constexpr std::string_view kCsvBom = "\xEF\xBB\xBF";
inline constexpr std::string_view kCsvHeader =
    "태그ID(Key),태그이름(Name),태그종류(Type),하드웨어주소(Address),초기값(Value),"
    "최소스케일(Min),최대스케일(Max),가상소수점(Scale),설명(Comment)";
inline constexpr const char* kCsvFileName = "tags_backup.csv";
inline constexpr std::chrono::milliseconds kCsvBackupDelay{200};

// Between double quotes, inner quotes doubled, when the field holds a comma, a quote or a line
// feed; otherwise unchanged (a lone carriage return included).
std::string csv_quote_field(std::string_view field);

// BOM, header and one record per row of `tags`; the header alone when the query fails.
std::string tags_csv_content(database::Connection& conn);

// Documents/Tavrix/data/tags_backup.csv; nullopt when there is no Documents folder.
std::optional<std::filesystem::path> tags_csv_path();

// Reads the table now and replaces the file (temporary file, sync, rename). Without a Documents
// folder nothing is written and the reply is success: there is nowhere to keep the copy.
Status write_tags_csv_backup(const database::SwappableDbPool& pool);

// The background writer of the copy. The application owns one and hands it to the tag routes.
// Requests that arrive before the pending copy has read the table are served by it; one that
// arrives while a copy is being written gets another copy after it, so the last file always
// follows the last change.
//
// Threads: one worker thread, started by the first request and stopped and joined by the
// destructor; a copy still waiting for its delay then is dropped (the table itself is intact).
class TagCsvBackup {
 public:
  // The delay is measured on `now`; a clock that only a test moves holds the copy until the test
  // has moved it past the delay and calls flush().
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  explicit TagCsvBackup(std::chrono::milliseconds delay = kCsvBackupDelay,
                        Clock now = [] { return std::chrono::steady_clock::now(); });
  ~TagCsvBackup();
  TagCsvBackup(const TagCsvBackup&) = delete;
  TagCsvBackup& operator=(const TagCsvBackup&) = delete;

  // Asks for a fresh copy `delay` from now and returns at once.
  void schedule(const database::SwappableDbPool& pool);
  // Looks at the clock again, then waits until no copy is pending or being written (shutdown and
  // tests).
  void flush();

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace tavrix::tags
