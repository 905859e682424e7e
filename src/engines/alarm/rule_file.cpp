#include "engines/alarm/rule_file.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "core/file_read.h"
#include "core/number_text.h"
#include "core/text.h"
#include "engines/alarm/alarm_texts.h"

namespace tavrix::engines::alarm {

const std::vector<AlarmConfig>& AlarmRuleFile::load(const fs::path& path, const SystemLogWriter& system_log) {
  if (path != path_) {
    // Another project: the last good rules of the old file do not apply to the new one.
    path_ = path;
    stamp_.reset();
    text_.reset();
    rules_.clear();
  }
  std::error_code size_error, time_error;
  const auto size = fs::file_size(path, size_error);
  const auto mtime = fs::last_write_time(path, time_error);
  if (size_error || time_error) {
    stamp_.reset();
    text_.reset();
    rules_.clear();
    return rules_;
  }
  const Stamp stamp{size, mtime};
  if (stamp_ && *stamp_ == stamp && settled_) return rules_;
  stamp_ = stamp;
  settled_ = fs::file_time_type::clock::now() - mtime > kRuleFileSettle;
  read(path, system_log);
  return rules_;
}

void AlarmRuleFile::read(const fs::path& path, const SystemLogWriter& system_log) {
  const auto read_text = core::read_file_text(path);
  if (!read_text) {
    settled_ = true;  // reported once; read again when the stamp changes
    report_problem(system_log, fmt::format(kReadFailedText, path.string(), std::strerror(errno)));
    return;
  }
  const std::string& text = *read_text;
  // Read again only to rule out an unseen rewrite: the same text was decoded (and reported) already.
  if (text_ && *text_ == text) return;
  text_ = text;
  ++reads_;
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
