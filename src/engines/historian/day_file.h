// History day files: UTF-8 CSV without byte-order mark, ',' between fields, '\n' after each
// record, a field quoted only when it holds ',', '"', '\r' or '\n'. Only ever appended to.
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace tavrix::engines::historian {

// One recorded sample as it appears in the file: time, tag key, display name, value text.
struct HistoryRow {
  std::string time;
  std::string tag_id;
  std::string tag_name;
  std::string value_text;
};

inline constexpr std::array<std::string_view, 4> kDayFileHeader = {"Time", "TagID", "TagName", "Value"};

// One record with its line feed.
std::string csv_record(const std::vector<std::string_view>& fields);

// Appends the rows (the header first when the file did not exist) and flushes. The error names
// the file and the system's reason; rows already written stay.
Status append_day_rows(const std::filesystem::path& file, const std::vector<HistoryRow>& rows);

}  // namespace tavrix::engines::historian
