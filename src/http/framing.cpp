#include "http/framing.h"

#include <boost/url/parse.hpp>

#include "core/text.h"

namespace tavrix::http {
namespace {

// Codings with a registered meaning that this server does not decode: 501, as a server
// answers a coding it knows of but does not implement. Anything else is not a coding at all.
constexpr std::string_view kKnownCodings[] = {"gzip", "x-gzip", "deflate", "compress", "x-compress", "br", "zstd"};

bool is_known_coding(std::string_view coding) {
  for (std::string_view known : kKnownCodings)
    if (core::iequals(coding, known)) return true;
  return false;
}

// The codings of a field value: comma-separated, each without parameters, trimmed; empty members
// are kept so that "chunked," is refused.
void split_codings(std::string_view value, std::vector<std::string>& out) {
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = value.find(',', start);
    std::string_view member = value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    member = member.substr(0, member.find(';'));
    out.push_back(core::ascii_lower(core::trim(member, " \t")));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

}  // namespace

std::optional<Rejection> check_transfer_encoding(const std::vector<std::string_view>& field_values,
                                                 unsigned version) {
  if (field_values.empty()) return std::nullopt;
  const Rejection bad{kStatusBadRequest, std::string(kBadTransferEncodingText)};
  // An HTTP/1.0 peer cannot mean chunked framing; its length is unknown either way.
  if (version < 11) return bad;
  std::vector<std::string> codings;
  for (std::string_view value : field_values) split_codings(value, codings);
  if (codings.back() != "chunked") return bad;
  for (std::size_t i = 0; i + 1 < codings.size(); ++i) {
    if (codings[i] == "chunked" || codings[i].empty()) return bad;
  }
  for (std::size_t i = 0; i + 1 < codings.size(); ++i) {
    if (!is_known_coding(codings[i])) return bad;
  }
  if (codings.size() > 1) {
    return Rejection{kStatusNotImplemented, with_reason(kUnsupportedTransferCodingText, codings.front())};
  }
  return std::nullopt;
}

std::optional<RequestTarget> parse_request_target(std::string_view target, Method method) {
  RequestTarget out;
  if (target.starts_with('/')) {
    const auto q = target.find('?');
    out.path = std::string(target.substr(0, q));
    if (q != std::string_view::npos) out.raw_query = std::string(target.substr(q + 1));
    return out;
  }
  if (target == "*") {
    if (method != Method::kOptions) return std::nullopt;
    out.path = "*";
    return out;
  }
  auto url = boost::urls::parse_absolute_uri(target);
  if (!url) return std::nullopt;
  const std::string_view scheme = url->scheme();
  if (!core::iequals(scheme, "http") && !core::iequals(scheme, "https")) return std::nullopt;
  if (!url->has_authority() || url->encoded_host().empty() || url->has_userinfo()) return std::nullopt;
  if (url->has_fragment()) return std::nullopt;
  const std::string_view path = url->encoded_path();
  if (!path.empty() && !path.starts_with('/')) return std::nullopt;
  out.path = path.empty() ? "/" : std::string(path);
  if (url->has_query()) out.raw_query = std::string(url->encoded_query());
  out.authority = std::string(url->encoded_host_and_port());
  return out;
}

}  // namespace tavrix::http
