#include "engines/alarm/rule_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "core/number_text.h"
#include "core/text.h"
#include "engines/alarm/alarm_texts.h"

namespace tavrix::engines::alarm {

const std::vector<AlarmConfig>& AlarmRuleFile::load(const fs::path& path, const SystemLogWriter& system_log) {
  if (path != path_) {
    // Another project: the last good rules of the old file do not apply to the new one.
    path_ = path;
    stamp_.reset();
    rules_.clear();
  }
  std::error_code size_error, time_error;
  const auto size = fs::file_size(path, size_error);
  const auto mtime = fs::last_write_time(path, time_error);
  if (size_error || time_error) {
    stamp_.reset();
    rules_.clear();
    return rules_;
  }
  const Stamp stamp{size, mtime};
  if (stamp_ && *stamp_ == stamp) return rules_;
  stamp_ = stamp;
  read(path, system_log);
  return rules_;
}

void AlarmRuleFile::read(const fs::path& path, const SystemLogWriter& system_log) {
  ++reads_;
  std::ifstream in(path, std::ios::binary);
  std::string text;
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    report_problem(system_log, fmt::format(kReadFailedText, path.string(), std::strerror(errno)));
    return;
  }
  if (!core::is_valid_utf8(text)) {
    report_problem(system_log, fmt::format(kReadFailedText, path.string(), kNotUtf8Text));
    return;
  }
  auto decoded = core::json::decode_document<std::vector<AlarmConfig>>(text);
  if (!decoded) {
    // The path names the rule ("[3].soundDuration: ..."), the message its line and column.
    report_problem(system_log, fmt::format(kParseFailedText, path.string(), decoded.error.text()));
    return;
  }
  rules_ = std::move(*decoded.value);
  for (const AlarmConfig& rule : rules_) {
    if (rule.threshold.is_number() || core::parse_f64(rule.threshold.text())) continue;
    report_problem(system_log, fmt::format(kBadThresholdText, rule.id, path.string(), rule.threshold.text()));
  }
}

}  // namespace tavrix::engines::alarm
