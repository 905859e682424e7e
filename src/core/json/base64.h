// Standard Base64 (with padding), through libsodium.
#pragma once
#include <string>
#include <string_view>

namespace tavrix::core::json {

std::string base64_encode(std::string_view bytes);

// "data:" media type ";base64," and the Base64 of the bytes.
std::string data_url(std::string_view media_type, std::string_view bytes);

}  // namespace tavrix::core::json
