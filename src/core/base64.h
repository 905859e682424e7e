// Base64 through libsodium, for the whole tree: the standard alphabet with padding (data URLs,
// files) and the URL-safe one without padding (tokens, sealed values).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::core {

enum class Base64Variant { kStandard, kUrlSafeNoPadding };

std::string base64_encode(std::string_view bytes, Base64Variant variant = Base64Variant::kStandard);

// The bytes, or nullopt when `text` is not Base64 of that variant. The empty text decodes to no
// bytes.
std::optional<std::string> base64_decode(std::string_view text, Base64Variant variant = Base64Variant::kStandard);

// "data:" media type ";base64," and the Base64 of the bytes.
std::string data_url(std::string_view media_type, std::string_view bytes);

}  // namespace tavrix::core
