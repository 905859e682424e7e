/*
 * Checks the table of compressed interface files and the lookup that turns a window address into
 * one of them. The first tests build small tables from Brotli streams made on the spot; the last
 * one compares the table built into the program with the folder it came from. Entries refer to
 * compressed bytes held elsewhere, so those bytes must outlive the table. A lookup tries a key,
 * falls back step by step to the index page, and expands the stream it ends at.
 */
#include "shell/windows/embedded_files.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/base64.h"
#include "core/logging.h"
#include "testing/file_text.h"

namespace tavrix::shell {
namespace {

using tavrix::testing::file_text;

namespace fs = std::filesystem;

std::string brotli(const std::string& bytes) {
  // size goes in as the room available and comes back as the length written, hence the resize to
  // it below.
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size()) + 16;
  std::string out(size, '\0');
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                                    reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                                    reinterpret_cast<uint8_t*>(out.data())));
  out.resize(size);
  return out;
}

// A table over the test's own files, compressed as the generator does.
struct SmallTable {
  // The parameter hides the member and has been moved from by the time the body runs, so the body
  // says this->files.
  explicit SmallTable(std::map<std::string, std::string> files) : files(std::move(files)) {
    // Fill streams completely before taking entries from it: a growing vector moves its strings,
    // and the entries could point at bytes that are gone.
    for (const auto& [key, bytes] : this->files) streams.push_back(brotli(bytes));
    std::vector<EmbeddedEntry> entries;
    std::size_t i = 0;
    // Both loops walk the same sorted map, so streams[i] belongs to the i-th key.
    for (const auto& [key, bytes] : this->files) entries.push_back({key, streams[i++], bytes.size()});
    table.emplace(std::move(entries), std::vector<std::string>{});
  }
  std::map<std::string, std::string> files;
  std::vector<std::string> streams;
  std::optional<EmbeddedFiles> table;
};

TEST(ServeEmbedded, ResolvesWindowAddressesWithFallbacksToTheIndexPage) {
  const SmallTable t({
      {"/index.html", "<html>index</html>"},
      {"/manual.html", "<html>manual</html>"},
      {"/guide/index.html", "<html>guide</html>"},
      {"/assets/index-w9.js", "console.log(1)"},
      {"/assets/scada_engine.wasm", std::string("\0asm\1\0\0\0", 8)},
      {"/templates/main-page/메인 화면.sgx", "{\"components\":[]}"},
      {"/.keep", ""},
      {"/odd-\xEF\xBF\xBD.txt", "one replacement"},
      {"/odd-\xEF\xBF\xBD\xEF\xBF\xBD.txt", "two replacements"},
  });
  struct Case {
    const char* address;
    const char* key;
    const char* media_type;
  };
  // For /guide there is no key /guide and no /guide.html, so /guide/index.html answers. A query or
  // fragment takes no part in the lookup, and percent escapes are decoded for it.
  const Case cases[] = {
      {"/", "/index.html", "text/html; charset=utf-8"},
      {"", "/index.html", "text/html; charset=utf-8"},
      {"tavrix://localhost", "/index.html", "text/html; charset=utf-8"},
      {"tavrix://localhost/", "/index.html", "text/html; charset=utf-8"},
      {"index.html?viewer=true#/monitor/graphic", "/index.html", "text/html; charset=utf-8"},
      {"tavrix://localhost/index.html?popout=true&pageId=p1#/monitor", "/index.html", "text/html; charset=utf-8"},
      {"/manual", "/manual.html", "text/html; charset=utf-8"},
      {"/manual/", "/manual.html", "text/html; charset=utf-8"},
      {"/guide", "/guide/index.html", "text/html; charset=utf-8"},
      {"tavrix://localhost/assets/index-w9.js", "/assets/index-w9.js", "text/javascript; charset=utf-8"},
      {"/assets/scada_engine.wasm", "/assets/scada_engine.wasm", "application/wasm"},
      // A script that is not in the table gets the index page, as HTML.
      {"/assets/missing-abc.js", "/index.html", "text/html; charset=utf-8"},
      {"/Manual.html", "/index.html", "text/html; charset=utf-8"},  // keys are case-sensitive
      {"/templates/main-page/%EB%A9%94%EC%9D%B8%20%ED%99%94%EB%A9%B4.sgx", "/templates/main-page/메인 화면.sgx",
       "application/octet-stream"},
      {"/.keep", "/.keep", "application/octet-stream"},
      // Bytes that are not UTF-8 become U+FFFD: a lone 0xFF, a truncated three-byte sequence
      // (one replacement for the whole), and an overlong lead with its continuation (two).
      {"/odd-%FF.txt", "/odd-\xEF\xBF\xBD.txt", "text/plain; charset=utf-8"},
      {"/odd-%E2%82.txt", "/odd-\xEF\xBF\xBD.txt", "text/plain; charset=utf-8"},
      {"/odd-%C0%AF.txt", "/odd-\xEF\xBF\xBD\xEF\xBF\xBD.txt", "text/plain; charset=utf-8"},
  };
  for (const auto& c : cases) {
    const ServedFile served = serve_embedded(*t.table, c.address);
    EXPECT_EQ(served.key, c.key) << c.address;
    EXPECT_EQ(served.media_type, c.media_type) << c.address;
    EXPECT_EQ(served.bytes, t.files.at(c.key)) << c.address;
  }
}

TEST(ServeEmbedded, EachFallbackWritesADebugLine) {
  const SmallTable t(std::map<std::string, std::string>{{"/index.html", "<html></html>"}});
  core::LogCapture log;
  EXPECT_EQ(serve_embedded(*t.table, "/assets/gone.js").key, "/index.html");
  // The missing script goes through three steps, and each line names the key that failed and the
  // one tried next.
  EXPECT_TRUE(log.contains("/assets/gone.js not found, trying /assets/gone.js.html")) << log.text();
  EXPECT_TRUE(log.contains("/assets/gone.js.html not found, trying /assets/gone.js/index.html")) << log.text();
  EXPECT_TRUE(log.contains("/assets/gone.js/index.html not found, trying /index.html")) << log.text();
}

TEST(EmbeddedFiles, RefusesDuplicateKeysAndStreamsThatDoNotExpand) {
  const std::string stream = brotli("abc");
  // A repeated key is refused when the table is built, even with identical contents.
  EXPECT_THROW(EmbeddedFiles({{"/a", stream, 3}, {"/a", stream, 3}}, {}), std::invalid_argument);
  // A bad stream goes unnoticed at construction and fails in expand: /a really holds 3 bytes but
  // claims 4, and /b is not Brotli at all.
  const EmbeddedFiles files({{"/a", stream, 4}, {"/b", "not brotli", 3}}, {});
  EXPECT_THROW(files.expand(*files.find("/a")), std::runtime_error);
  EXPECT_THROW(files.expand(*files.find("/b")), std::runtime_error);
  EXPECT_EQ(files.find("/c"), nullptr);
}

// The table compiled into this executable against the folder it was generated from.
TEST(UiFiles, HoldsEveryBuiltFileWithItsBytesAndTheScriptHashes) {
  const fs::path root = TAVRIX_DIST_UI;
  ASSERT_TRUE(fs::exists(root / "index.html")) << root;
  const EmbeddedFiles& files = ui_files();
  // Sorted by key, which also fixes the order in which the script hashes are expected.
  std::map<std::string, fs::path> on_disk;
  for (const auto& item : fs::recursive_directory_iterator(root))
    if (item.is_regular_file()) on_disk.emplace("/" + fs::relative(item.path(), root).generic_string(), item.path());
  // Equal counts, together with finding each disk file below, rule out entries that have no file.
  EXPECT_EQ(files.entries().size(), on_disk.size());

  std::vector<std::string> want_hashes;
  std::map<std::string, const char*> stream_of_bytes;
  for (const auto& [key, path] : on_disk) {
    const EmbeddedEntry* entry = files.find(key);
    ASSERT_NE(entry, nullptr) << key;
    const std::string bytes = file_text(path);
    ASSERT_EQ(files.expand(*entry), bytes) << key;
    // Identical files share one stream.
    const auto [first, added] = stream_of_bytes.emplace(bytes, entry->compressed.data());
    // emplace keeps the first file's pointer when the same bytes turn up again, so a second copy
    // is compared with the first one's stream.
    EXPECT_EQ(first->second, entry->compressed.data()) << key;
    if (key.ends_with(".js")) {
      unsigned char digest[crypto_hash_sha256_BYTES];
      crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
      // The form of a hash source in a Content-Security-Policy, single quotes included; it covers
      // the expanded bytes, not the compressed ones.
      want_hashes.push_back("'sha256-" + core::base64_encode({reinterpret_cast<char*>(digest), sizeof digest}) + "'");
    }
  }
  // Two empty lists would be equal, so make sure there was a script to hash.
  EXPECT_FALSE(want_hashes.empty());
  EXPECT_EQ(files.script_hashes(), want_hashes);

  const ServedFile index = serve_embedded(files, "index.html?viewer=true#/monitor/graphic");
  EXPECT_EQ(index.key, "/index.html");
  EXPECT_EQ(index.bytes, file_text(root / "index.html"));
}

}  // namespace
}  // namespace tavrix::shell
