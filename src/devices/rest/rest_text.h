// Text helpers of the REST source: URL joining, the redacted form of a URL for console lines,
// the status line text of an answer, decimal number texts, and a depth-limited JSON parse for
// documents that come from a peer.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tavrix::devices::rest {

// Log target of the device folder.

// Replies and lines read from a peer are bounded: a larger one is refused, never buffered.
inline constexpr std::size_t kMaxPeerReplyBytes = 16u * 1024u * 1024u;
inline constexpr const char* kReplyTooLargeText = "reply larger than 16 MiB";

// base without every trailing "/", one "/", path without every leading "/".
std::string join_url(std::string_view base, std::string_view path);

// The URL with any user name and password replaced by "***", so console lines never carry them.
std::string redact_url(std::string_view url);

// "404 Not Found"; a code without a standard reason phrase is only its number.
std::string status_text(long code);

// The number a whole text spells as a decimal floating-point number (optional sign, digits with
// optional fraction and exponent); nothing else, not even surrounding blanks.
std::optional<double> decimal_number(std::string_view text);

// JSON from a peer, refused when nested deeper than kMaxJsonDepth; the error is the reader's text.
inline constexpr int kMaxJsonDepth = 128;
Result<nlohmann::json> parse_peer_json(std::string_view text);

}  // namespace tavrix::devices::rest
