// Splits the bytes of an event stream into the payloads of its "data:" lines. A line ends at a
// line feed; a partial line (or a character split across chunks) waits for the rest.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "devices/rest/rest_text.h"

namespace tavrix::devices::rest {

inline constexpr const char* kLineTooLongText = "event stream line longer than 16 MiB";

// The payload of one line: trimmed, after "data:", trimmed again; empty for lines that carry
// none (other fields, comments, blank lines, an empty payload).
std::string data_payload(std::string_view line_bytes);

// Invalid UTF-8 sequences become U+FFFD, one per maximal invalid prefix.
std::string decode_utf8_lossy(std::string_view bytes);

class SseLineSplitter {
 public:
  explicit SseLineSplitter(std::size_t max_line_bytes = kMaxPeerReplyBytes) : max_line_bytes_(max_line_bytes) {}

  // Appends a chunk and hands every complete line's non-empty payload to `on_payload`. Fails
  // when the unfinished line grows beyond the limit (the stream is then to be dropped).
  Status feed(std::string_view chunk, const std::function<void(const std::string&)>& on_payload);
  void clear() { buffer_.clear(); }
  std::size_t pending_bytes() const { return buffer_.size(); }

 private:
  std::size_t max_line_bytes_;
  std::string buffer_;
};

}  // namespace tavrix::devices::rest
