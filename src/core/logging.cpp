/*
 * Routes log records and plain console lines to the console and, while a LogCapture lives, into
 * that capture's buffer. Loggers share two sinks: one writes to standard error, the other hands
 * formatted lines to capture_line, which plain lines also reach after being printed. The first use
 * of logger() or LogCapture runs init_once, and init_logging can later read the level again. The
 * sink settings and the capture buffers have separate mutexes that are never held together here.
 */
#include "core/logging.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace tavrix::core {
namespace {

// Active captures, each with its own buffer; one mutex guards them all.
struct CaptureState {
  std::mutex mutex;
  std::map<const LogCapture*, std::string> buffers;
};

CaptureState& captures() {
  static CaptureState* state = new CaptureState();  // never destroyed: loggers outlive statics
  return *state;
}

void capture_line(std::string_view line) {
  CaptureState& state = captures();
  std::lock_guard lock(state.mutex);
  // Captures may overlap: each live one receives its own copy of the line, and with none alive the
  // line is dropped.
  for (auto& [owner, buffer] : state.buffers) {
    buffer.append(line);
    buffer.push_back('\n');
  }
}

class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    // The formatter ends the record with a line break; it is stripped here because capture_line
    // adds its own '\n'.
    std::string line(formatted.data(), formatted.size());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    capture_line(line);
  }
  void flush_() override {}
};

struct Sinks {
  std::shared_ptr<spdlog::sinks::sink> console;
  std::shared_ptr<CaptureSink> capture;
  spdlog::level::level_enum level = spdlog::level::err;  // the configured level
  int capturing = 0;                                     // live LogCapture objects
  std::mutex mutex;
};

Sinks& sinks() {
  static Sinks* s = [] {
    auto* created = new Sinks();
    created->console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    created->console->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] [%n] %v");
    created->capture = std::make_shared<CaptureSink>();
    // No time in this pattern, so captured text does not change from run to run because of the
    // clock.
    created->capture->set_pattern("[%l] [%n] %v");
    created->capture->set_level(spdlog::level::trace);
    return created;
  }();
  return *s;
}

spdlog::level::level_enum level_from_env() {
  const char* v = std::getenv("TAVRIX_LOG");
  if (v == nullptr) return spdlog::level::err;
  const std::string text(v);
  if (text == "trace") return spdlog::level::trace;
  if (text == "debug") return spdlog::level::debug;
  if (text == "info") return spdlog::level::info;
  if (text == "warn") return spdlog::level::warn;
  if (text == "error") return spdlog::level::err;
  if (text == "off") return spdlog::level::off;
  return spdlog::level::err;
}

// Loggers pass everything while a capture runs; the console sink keeps the configured filter.
void apply_levels(Sinks& s) {
  s.console->set_level(s.level);
  spdlog::set_level(s.capturing > 0 ? spdlog::level::trace : s.level);
}

std::shared_ptr<spdlog::logger> make_logger(const std::string& name) {
  Sinks& s = sinks();
  auto created = std::make_shared<spdlog::logger>(name, spdlog::sinks_init_list{s.console, s.capture});
  // The level is set here because spdlog::set_level reaches only loggers already registered, and a
  // logger may be created in the middle of a capture.
  created->set_level(s.capturing > 0 ? spdlog::level::trace : s.level);
  created->flush_on(spdlog::level::warn);
  return created;
}

std::once_flag g_init_once;

void init_once() {
  std::call_once(g_init_once, [] {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    s.level = level_from_env();
    spdlog::set_default_logger(make_logger("tavrix"));
    apply_levels(s);
  });
}

std::mutex g_console_mutex;

void write_line(std::FILE* stream, std::string_view line) {
  {
    // One lock covers both streams, so text, line break and flush of one line stay together. It is
    // released before capture_line takes the capture mutex.
    std::lock_guard lock(g_console_mutex);
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
  }
  capture_line(line);
}

}  // namespace

void init_logging() {
  init_once();
  Sinks& s = sinks();
  std::lock_guard lock(s.mutex);
  s.level = level_from_env();
  apply_levels(s);
}

std::shared_ptr<spdlog::logger> logger(const std::string& target) {
  // Must run before s.mutex is taken: the first call locks that same non-recursive mutex inside
  // call_once and would deadlock.
  init_once();
  Sinks& s = sinks();
  std::lock_guard lock(s.mutex);
  // Lookup and registration happen under one lock. Otherwise two threads asking for the same new
  // name could both create it, and register_logger throws on a duplicate name.
  if (auto existing = spdlog::get(target)) return existing;
  auto created = make_logger(target);
  spdlog::register_logger(created);
  return created;
}

void console_line(std::string_view line) { write_line(stdout, line); }

void console_error_line(std::string_view line) { write_line(stderr, line); }

LogCapture::LogCapture() {
  init_once();
  {
    CaptureState& state = captures();
    std::lock_guard lock(state.mutex);
    // Indexing creates the empty buffer. It exists before the levels are raised, so records let
    // through by the capture have somewhere to go.
    state.buffers[this];
  }
  Sinks& s = sinks();
  std::lock_guard lock(s.mutex);
  ++s.capturing;
  apply_levels(s);
}

LogCapture::~LogCapture() {
  {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    // Counting rather than a flag keeps the loggers at trace until the last of several overlapping
    // captures ends; only then does the configured level return.
    --s.capturing;
    apply_levels(s);
  }
  CaptureState& state = captures();
  std::lock_guard lock(state.mutex);
  state.buffers.erase(this);
}

std::string LogCapture::text() const {
  CaptureState& state = captures();
  std::lock_guard lock(state.mutex);
  auto it = state.buffers.find(this);
  return it == state.buffers.end() ? std::string() : it->second;
}

bool LogCapture::contains(std::string_view needle) const { return text().find(needle) != std::string::npos; }

std::size_t LogCapture::count(std::string_view needle) const {
  // An empty needle matches everywhere and would never advance the search position, so the loop
  // below would not end.
  if (needle.empty()) return 0;
  const std::string all = text();
  std::size_t n = 0;
  // The search resumes after each match, so overlaps are not counted: "aa" occurs twice in "aaaa".
  for (std::size_t pos = all.find(needle); pos != std::string::npos; pos = all.find(needle, pos + needle.size())) ++n;
  return n;
}

}  // namespace tavrix::core
