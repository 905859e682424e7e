// tags_backup.csv: a spreadsheet copy of the whole tag list, rewritten in the background after
// every change of the list through the tag routes.
#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// Reads the table now and replaces the file (temporary file, then rename). Silent on failure.
void write_tags_csv_backup(const database::SwappableDbPool& pool);

// Asks for a fresh copy kCsvBackupDelay from now and returns at once. Requests that arrive
// before the pending copy has read the table are served by it; one that arrives while a copy is
// being written gets another copy after it, so the last file always follows the last change.
void schedule_tags_csv_backup(const database::SwappableDbPool& pool);

// Waits until no copy is pending or being written (shutdown and tests).
void flush_tags_csv_backup();

}  // namespace tavrix::tags
