// Two console channels: leveled records through spdlog (level from TAVRIX_LOG, errors only by
// default) and plain lines that always appear, each beginning with a bracketed prefix.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "core/fmt_format.h"  // before spdlog, which formats through fmt
#include <spdlog/spdlog.h>

namespace tavrix::core {

// Sets the default level from TAVRIX_LOG ("trace", "debug", "info", "warn", "error", "off";
// anything else or unset: error). Safe to call more than once.
void init_logging();

// The log target of src/core; every folder has one such constant, "tavrix::<folder>".
inline constexpr const char* kCoreLogTarget = "tavrix::core";

// A named logger (e.g. "tavrix::database") sharing the process sinks and level.
std::shared_ptr<spdlog::logger> logger(const std::string& target);

// Plain console lines: always written, with a line break, to standard output / error.
void console_line(std::string_view line);
void console_error_line(std::string_view line);

// Tests capture what would have reached the console and the log records.
class LogCapture {
 public:
  LogCapture();   // starts capturing every console line and every record at any level
  ~LogCapture();  // stops and restores the previous level
  std::string text() const;  // all captured lines, each ending with '\n'
  bool contains(std::string_view needle) const;
  std::size_t count(std::string_view needle) const;  // occurrences of needle in text()
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
};

}  // namespace tavrix::core
