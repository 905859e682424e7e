/*
 * Wraps libsodium's Base64 functions in string types, with encoder and decoder sharing one mapping
 * from the variant to libsodium's constant.
 */
#include "core/base64.h"

#include <sodium.h>

namespace tavrix::core {
namespace {

int sodium_variant(Base64Variant variant) {
  return variant == Base64Variant::kStandard ? sodium_base64_VARIANT_ORIGINAL
                                             : sodium_base64_VARIANT_URLSAFE_NO_PADDING;
}

}  // namespace

std::string base64_encode(std::string_view bytes, Base64Variant variant) {
  const int v = sodium_variant(variant);
  // The computed length counts a terminating NUL: three bytes in the standard variant give 5, cut
  // to 4 characters below.
  std::string out(sodium_base64_encoded_len(bytes.size(), v), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), v);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::optional<std::string> base64_decode(std::string_view text, Base64Variant variant) {
  // libsodium is never handed a null buffer: an empty text is simply no bytes.
  if (text.empty()) return std::string();
  // Decoding never yields more bytes than characters, so this size is enough.
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium stops at a foreign character without failing. Comparing `end`
  // refuses such text: "QUJD!" would otherwise pass as "ABC".
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &length, &end, sodium_variant(variant)) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

std::string data_url(std::string_view media_type, std::string_view bytes) {
  std::string out = "data:";
  out += media_type;
  out += ";base64,";
  out += base64_encode(bytes);
  return out;
}

}  // namespace tavrix::core
