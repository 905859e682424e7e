/*
 * Seals tokens under one key file and opens them again, singly or in place inside a REST
 * configuration value. Sealed text is the prefix followed by base64 of nonce, authentication tag
 * and ciphertext. Each seal or open reads the key from its file, which is created when first
 * needed; once that file is lost or replaced, the tokens sealed under it no longer open.
 */
#include "database/token_protect.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <mutex>
#include <vector>

#include "core/base64.h"
#include "core/logging.h"
#include "core/places.h"
#include "database/init_database.h"

namespace tavrix::database {

namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

std::mutex& key_mutex() {
  static std::mutex m;
  return m;
}

bool sodium_ready() {
  // sodium_init returns 0 the first time and 1 when already initialised, so only a negative result
  // is a failure. The outcome is kept for the life of the process.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

Result<Key> read_key(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return make_error("cannot open the token key " + path.string());
  Key key{};
  const ssize_t n = ::read(fd, key.data(), key.size());
  char extra;
  // Asks for one byte more to catch a file that is too long: a 33-byte file fills the key, then
  // gives 1 here instead of 0.
  const ssize_t more = ::read(fd, &extra, 1);
  ::close(fd);
  if (n != static_cast<ssize_t>(key.size()) || more != 0) return make_error("the token key " + path.string() + " is damaged");
  return key;
}

// Reads the key, creating it on first use. Created with O_EXCL and mode 0600, so it is never
// readable by others, not even for a moment.
Result<Key> load_or_create_key() {
  if (!sodium_ready()) return make_error("libsodium could not be initialised");
  const auto path = token_key_path();
  // Keeps threads of this process from creating the key together. If another process creates it
  // between the check and the open, O_EXCL fails with EEXIST and that key is read instead.
  std::lock_guard lock(key_mutex());
  std::error_code ec;
  // An existing key that cannot be read is an error and is not replaced: a new key could not open
  // what the old one sealed.
  if (std::filesystem::exists(path, ec)) return read_key(path);
  std::filesystem::create_directories(path.parent_path(), ec);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return read_key(path);
    return make_error("cannot create the token key " + path.string());
  }
  Key key{};
  randombytes_buf(key.data(), key.size());
  const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    // A partly written key left behind would be found by the next call and refused as damaged.
    std::filesystem::remove(path, ec);
    return make_error("cannot write the token key " + path.string());
  }
  return key;
}

std::string to_base64(const std::vector<unsigned char>& bytes) {
  return core::base64_encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                             core::Base64Variant::kUrlSafeNoPadding);
}

std::optional<std::vector<unsigned char>> from_base64(std::string_view text) {
  auto bytes = core::base64_decode(text, core::Base64Variant::kUrlSafeNoPadding);
  if (!bytes) return std::nullopt;
  return std::vector<unsigned char>(bytes->begin(), bytes->end());
}

// Passes each string "token" to f by reference, so f may replace it in place. Elements that are
// not objects, and tokens that are not strings, are passed over.
template <typename F>
void for_each_token(nlohmann::json& value, F&& f) {
  auto visit = [&](nlohmann::json& element) {
    if (!element.is_object()) return;
    auto it = element.find("token");
    if (it != element.end() && it->is_string()) f(*it);
  };
  if (value.is_array()) {
    for (auto& element : value) visit(element);
  } else {
    visit(value);
  }
}

}  // namespace

std::filesystem::path token_key_path() { return core::app_data_dir() / kTokenKeyFile; }

bool is_sealed_token(std::string_view stored) { return stored.rfind(kSealedTokenPrefix, 0) == 0; }

Result<std::string> protect_token(std::string_view clear) {
  auto key = load_or_create_key();
  if (!key) return make_error(key.error());
  // The buffer holds 24 bytes of nonce, 16 of tag, then the ciphertext, as long as the token. A
  // 5-byte token gives 45 bytes, 60 base64 characters, 70 with the prefix.
  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size());
  randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(clear.data()),
                        clear.size(), sealed.data(), key->data());
  return std::string(kSealedTokenPrefix) + to_base64(sealed);
}

Result<std::string> restore_token(std::string_view stored) {
  if (!is_sealed_token(stored)) return std::string(stored);
  auto bytes = from_base64(stored.substr(std::char_traits<char>::length(kSealedTokenPrefix)));
  // The minimum of 40 bytes is a sealed empty token; with fewer, the size subtractions below would
  // wrap around.
  if (!bytes || bytes->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    return make_error("a sealed token is damaged");
  }
  auto key = load_or_create_key();
  if (!key) return make_error(key.error());
  const std::size_t body = bytes->size() - crypto_secretbox_NONCEBYTES;
  std::string clear(body - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()), bytes->data() + crypto_secretbox_NONCEBYTES,
                                 body, bytes->data(), key->data()) != 0) {
    return make_error("a sealed token does not open with this installation's key");
  }
  return clear;
}

// Stops at the first failure, with earlier tokens already sealed and later ones still clear, so
// the value is fit to store only when the status is good. Sealing twice adds a second layer, and a
// restore takes off just one.
Status protect_restapi_tokens(nlohmann::json& restapi_config) {
  Status status;
  for_each_token(restapi_config, [&](nlohmann::json& token) {
    if (!status) return;
    auto sealed = protect_token(token.get_ref<const std::string&>());
    if (!sealed) {
      status = make_error(sealed.error());
      return;
    }
    token = std::move(sealed.value());
  });
  return status;
}

void restore_restapi_tokens(nlohmann::json& restapi_config) {
  for_each_token(restapi_config, [](nlohmann::json& token) {
    auto clear = restore_token(token.get_ref<const std::string&>());
    if (!clear) {
      core::logger(kDatabaseLogTarget)->warn("REST token left sealed: {}", clear.error());
      return;
    }
    token = std::move(clear.value());
  });
}

void mask_restapi_tokens(nlohmann::json& restapi_config) {
  for_each_token(restapi_config, [](nlohmann::json& token) {
    if (!token.get_ref<const std::string&>().empty()) token = kMaskedToken;
  });
}

}  // namespace tavrix::database
