/*
 * Encodes bytes as standard padded base64 with libsodium, and can put a data URL prefix with a
 * media type before them.
 */
#include "core/json/base64.h"

#include <sodium.h>

namespace tavrix::core::json {

std::string base64_encode(std::string_view bytes) {
  const int variant = sodium_base64_VARIANT_ORIGINAL;
  // The length from libsodium counts the terminating NUL: 3 bytes need 4 characters plus 1, so 5.
  std::string out(sodium_base64_encoded_len(bytes.size(), variant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), variant);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::string data_url(std::string_view media_type, std::string_view bytes) {
  std::string out = "data:";
  out += media_type;
  out += ";base64,";
  out += base64_encode(bytes);
  return out;
}

}  // namespace tavrix::core::json
