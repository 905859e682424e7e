/*
 * Pure text rules that turn settings and timestamps into seconds, tag keys, table names and file
 * names, plus the default log folder. day_file_name and is_day_file_of describe the same shape
 * from both sides, so a change to one has to be made in the other. Unusable interval or time text
 * gives a fixed default instead of an error.
 */
#include "engines/historian/history_rules.h"

#include <array>
#include <limits>
#include <system_error>
#include <utility>

#include "core/places.h"

namespace tavrix::engines::historian {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::uint64_t parse_interval_secs(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, std::uint64_t>, 6> kNamed = {{
      {"5분", 300}, {"10분", 600}, {"15분", 900}, {"30분", 1800}, {"1시간", 3600}, {"1일", 86400}}};
  for (const auto& [name, secs] : kNamed)
    if (text == name) return secs;
  // One sign is dropped, so "+60" gives 60, while the second sign of "++60" fails the digit test
  // and gives 300.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return kFallbackIntervalSecs;
  std::uint64_t value = 0;
  for (char c : text) {
    if (!is_digit(c)) return kFallbackIntervalSecs;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, as unsigned arithmetic would wrap silently: 18446744073709551615
    // is still accepted, and the same number ending in 6 gives 300.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return kFallbackIntervalSecs;
    value = value * 10 + digit;
  }
  return value;
}

std::string_view tag_key_of(std::string_view entry) {
  const std::size_t colon = entry.find(':');
  return colon == std::string_view::npos ? entry : entry.substr(colon + 1);
}

// "2024-03-05 10:00:00" gives tag_history_2024_03, so all rows of one month share a table.
std::string month_table_name(std::string_view row_time) {
  std::string month = row_time.size() < 7 ? std::string("1970-01") : std::string(row_time.substr(0, 7));
  for (char& c : month)
    if (c == '-') c = '_';
  return "tag_history_" + month;
}

bool is_safe_model_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL in the set; without it the view would end before that
  // character.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string day_file_name(std::string_view model_name, std::string_view date) {
  std::string out(model_name);
  out.append("_").append(date).append(".csv");
  return out;
}

bool is_day_file_of(std::string_view file_name, std::string_view model_name) {
  // "_YYYY-MM-DD.csv" is 15 characters.
  constexpr std::string_view kShape = "_dddd-dd-dd.csv";
  // The exact length keeps models apart whose names begin alike: "a" does not claim
  // "a_b_2024-03-05.csv".
  if (file_name.size() != model_name.size() + kShape.size()) return false;
  if (file_name.substr(0, model_name.size()) != model_name) return false;
  const std::string_view tail = file_name.substr(model_name.size());
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] == 'd' ? !is_digit(tail[i]) : tail[i] != kShape[i]) return false;
  }
  return true;
}

std::filesystem::path default_log_dir() {
  if (auto product = core::product_dir()) return *product / kLogFolder;
  std::error_code ec;
  // If the working directory cannot be read, current_path returns an empty path and the result is
  // a relative one.
  return std::filesystem::current_path(ec) / core::kProductFolder / kLogFolder;
}

}  // namespace tavrix::engines::historian
