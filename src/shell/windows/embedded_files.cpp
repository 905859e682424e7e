/*
 * Turns a window's address into a file of the compiled-in table. serve_embedded cuts the address
 * down to its path, decodes it, tries up to four keys in order and expands the first hit into a
 * fresh string. The constructor builds the key index once; lookups and expansion are const and
 * only read the table.
 */
#include "shell/windows/embedded_files.h"

#include <brotli/decode.h>

#include <stdexcept>

#include "core/logging.h"
#include "core/text.h"
#include "http/static_files.h"
#include "shell/log_target.h"

namespace tavrix::shell {

namespace {

constexpr std::string_view kIndexKey = "/index.html";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Escapes that are not two hex digits stay as they are, like a browser's path decoding.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a cut-off "%4" at the end is copied unchanged.
    // "%41" gives 4 * 16 + 1 = 65, the letter "A".
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = core::hex_digit_value(text[i + 1]);
      const int lo = core::hex_digit_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        // Steps over the two digits; the loop's own increment passes the "%". Decoded bytes are
        // not scanned again, so "%2541" becomes "%41" and not "A".
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

// Every malformed sequence becomes one U+FFFD, replacing its longest prefix that could have
// begun a valid character (the rule browsers decode text with).
std::string utf8_lossy(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(s[i++]);
      continue;
    }
    std::size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // Lead bytes outside the three ranges (0x80 to 0xC1, 0xF5 to 0xFF) leave need at 0, so that
    // single byte is replaced.
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      // The narrowed range of the second byte shuts out overlong forms (after E0 and F0),
      // surrogates (after ED) and values above U+10FFFF (after F4).
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    }
    std::size_t j = i + 1;
    std::size_t got = 0;
    while (got < need && j < s.size()) {
      const auto b = static_cast<unsigned char>(s[j]);
      if (b < lo || b > hi) break;
      // Only the second byte has a special range; later ones accept 0x80 to 0xBF.
      lo = 0x80;
      hi = 0xBF;
      ++j;
      ++got;
    }
    if (need > 0 && got == need)
      out.append(s.substr(i, j - i));
    else
      out.append(kReplacementCharacter);
    // The byte that broke a sequence is read again as a possible start: E2 82 41 gives one U+FFFD
    // and then "A". j is at least i + 1, so the loop always advances.
    i = j;
  }
  return out;
}

// The address's path: after the scheme's authority when there is one, before "?" and "#".
std::string_view address_path(std::string_view address) {
  if (const auto scheme_end = address.find("://"); scheme_end != std::string_view::npos &&
                                                   address.find_first_of("/?#") > scheme_end) {
    const auto after_host = address.find_first_of("/?#", scheme_end + 3);
    address = after_host == std::string_view::npos ? std::string_view{} : address.substr(after_host);
  }
  return address.substr(0, address.find_first_of("?#"));
}

}  // namespace

EmbeddedFiles::EmbeddedFiles(std::vector<EmbeddedEntry> entries, std::vector<std::string> script_hashes)
    : entries_(std::move(entries)), script_hashes_(std::move(script_hashes)) {
  index_.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // The index keys are views into the entries' key storage, not copies. emplace keeps the first
    // position on a repeated key, hence the check.
    if (!index_.emplace(entries_[i].key, i).second)
      throw std::invalid_argument("duplicate embedded file key " + std::string(entries_[i].key));
  }
}

const EmbeddedEntry* EmbeddedFiles::find(std::string_view key) const {
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

std::string EmbeddedFiles::expand(const EmbeddedEntry& entry) const {
  std::string out(entry.expanded_size, '\0');
  // Passed in as the buffer's capacity and set by the decoder to the bytes written. A stream that
  // is too short can still succeed, so the size is compared as well as the result.
  std::size_t out_size = out.size();
  const auto result =
      BrotliDecoderDecompress(entry.compressed.size(), reinterpret_cast<const uint8_t*>(entry.compressed.data()),
                              &out_size, reinterpret_cast<uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || out_size != entry.expanded_size)
    throw std::runtime_error("embedded file " + std::string(entry.key) + " does not expand");
  return out;
}

std::string media_type_for(std::string_view key) {
  // The web server's table, plus the one kind it does not serve.
  if (key.size() >= 5 && core::ascii_lower(key.substr(key.size() - 5)) == ".icns") return "image/icns";
  return std::string(http::content_type_for(std::filesystem::path(std::string(key))));
}

ServedFile serve_embedded(const EmbeddedFiles& files, std::string_view address) {
  std::string_view raw = address_path(address);
  if (!raw.empty() && raw.back() == '/') raw.remove_suffix(1);
  // Decoding follows the cut at "?" and "#", so an escaped "%3F" stays part of the file name.
  std::string path = utf8_lossy(percent_decode(raw));
  // One leading "/" is dropped because base adds it back: "index.html" and "/index.html" reach the
  // same key.
  if (path.empty())
    path = "index.html";
  else if (path.front() == '/')
    path.erase(0, 1);

  const std::string base = "/" + path;
  // For "/manual" these are "/manual", "/manual.html", "/manual/index.html" and "/index.html".
  const std::string candidates[] = {base, base + ".html", base + "/index.html", std::string(kIndexKey)};
  const EmbeddedEntry* entry = nullptr;
  for (std::size_t i = 0; i < std::size(candidates); ++i) {
    entry = files.find(candidates[i]);
    if (entry) break;
    if (i + 1 < std::size(candidates))
      core::logger(kShellLogTarget)->debug("embedded file {} not found, trying {}", candidates[i], candidates[i + 1]);
  }
  if (!entry) return ServedFile{{}, "text/plain; charset=utf-8", {}};
  // The type follows the entry found, not the address asked for: a missing ".js" that falls back
  // to "/index.html" is described as that page.
  return ServedFile{std::string(entry->key), media_type_for(entry->key), files.expand(*entry)};
}

}  // namespace tavrix::shell
