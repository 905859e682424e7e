/*
 * Cuts a byte stream into lines and takes the payload out of each data line. Bytes collect in the
 * buffer until a line feed arrives, and the finished line is then decoded, trimmed and checked for
 * its field name. Decoding waits for the whole line, so a character split across two chunks is
 * joined first and not replaced.
 */
#include "devices/rest/sse_lines.h"

#include "core/text.h"

namespace tavrix::devices::rest {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kDataField = "data:";

// Length of the longest prefix at s[i] that could still start a valid sequence (at least 1), so
// a broken sequence is replaced once and the byte that broke it is read again.
std::size_t invalid_prefix_length(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  // The narrowed second-byte ranges reject overlong forms (after E0 and F0), surrogates (after ED)
  // and values above U+10FFFF (after F4).
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) { n = 3; if (c == 0xE0) lo = 0xA0; if (c == 0xED) hi = 0x9F; }
  else if (c >= 0xF0 && c <= 0xF4) { n = 4; if (c == 0xF0) lo = 0x90; if (c == 0xF4) hi = 0x8F; }
  else return 1;
  std::size_t k = 1;
  for (; k < n && i + k < s.size(); ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    const unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
    if (b < l || b > h) break;
  }
  return k;
}

}  // namespace

std::string decode_utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      out += bytes[i++];
      continue;
    }
    if (const std::size_t n = core::utf8_sequence_length(bytes, i); n > 0) {
      out.append(bytes.substr(i, n));
      i += n;
      continue;
    }
    out += kReplacement;
    // For the bytes E2 82 41 the length is 2: one replacement is written and 41 is read next as
    // "A".
    i += invalid_prefix_length(bytes, i);
  }
  return out;
}

std::string data_payload(std::string_view line_bytes) {
  const std::string line = decode_utf8_lossy(line_bytes);
  std::string_view trimmed = core::trim(line);
  // The line was trimmed before this test, so "  data: 5" still gives "5".
  if (trimmed.substr(0, kDataField.size()) != kDataField) return {};
  return std::string(core::trim(trimmed.substr(kDataField.size())));
}

Status SseLineSplitter::feed(std::string_view chunk, const std::function<void(const std::string&)>& on_payload) {
  buffer_.append(chunk);
  std::size_t start = 0;
  std::size_t nl;
  while ((nl = buffer_.find('\n', start)) != std::string::npos) {
    const std::string payload = data_payload(std::string_view(buffer_).substr(start, nl - start));
    start = nl + 1;
    if (!payload.empty()) on_payload(payload);
  }
  // Consumed lines are removed in one go after the loop, which avoids moving the rest of the
  // buffer once per line.
  buffer_.erase(0, start);
  // The limit applies to the unfinished rest, after the complete lines were delivered. Clearing it
  // lets the splitter start afresh.
  if (buffer_.size() > max_line_bytes_) {
    buffer_.clear();
    return make_error(kLineTooLongText);
  }
  return {};
}

}  // namespace tavrix::devices::rest
