// The front end compiled into the executable: every file of the built dist_ui folder, each
// compressed with Brotli on its own, keyed by its path ("/index.html", "/assets/index-x.js").
// The desktop windows answer their tavrix://localhost requests from this table, so they need no
// file beside the program; the web server keeps serving dist_ui from disk.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavrix::shell {

// One file of the table. `compressed` points into storage that outlives the table (the
// executable's read-only data, or a test's own buffer); identical files share one stream.
struct EmbeddedEntry {
  std::string_view key;
  std::string_view compressed;
  std::size_t expanded_size = 0;
};

class EmbeddedFiles {
 public:
  // Keys must be unique; `script_hashes` are the "'sha256-...'" texts of the ".js" files.
  EmbeddedFiles(std::vector<EmbeddedEntry> entries, std::vector<std::string> script_hashes);

  // The entry stored under exactly `key` (case-sensitive, with its leading "/"), or nullptr.
  const EmbeddedEntry* find(std::string_view key) const;
  // The file's bytes. Throws std::runtime_error when the stream does not expand to exactly
  // `expanded_size` bytes, which only a broken build can produce.
  std::string expand(const EmbeddedEntry& entry) const;

  const std::vector<EmbeddedEntry>& entries() const { return entries_; }
  // One "'sha256-" + standard base64 of the digest + "'" per script file, for a script-src policy.
  const std::vector<std::string>& script_hashes() const { return script_hashes_; }

 private:
  std::vector<EmbeddedEntry> entries_;
  std::vector<std::string> script_hashes_;
  std::unordered_map<std::string_view, std::size_t> index_;  // key -> position in entries_
};

// What a window receives for one address.
struct ServedFile {
  std::string key;         // the entry served, e.g. "/index.html"
  std::string media_type;  // from the key's extension
  std::string bytes;       // expanded on every request; nothing is cached
};

// The entry for a window's address ("tavrix://localhost/manual", "index.html?viewer=true#/x",
// "/"): query and fragment dropped, one trailing "/" removed, percent-decoded (bytes that are
// not UTF-8 become U+FFFD), then the path, the path + ".html", the path + "/index.html" and
// last "/index.html", the first that exists. Unknown paths thus end at the single-page
// application, which handles its own routes. Each fallback writes a debug line. Only a table
// without "/index.html" (not built from a front end) can answer nothing: an empty key and body.
ServedFile serve_embedded(const EmbeddedFiles& files, std::string_view address);

// The media type for a key, by its extension; application/octet-stream when unknown.
std::string media_type_for(std::string_view key);

// The table generated from the build's dist_ui. Defined by the generated library
// `tavrix_ui_files`: only targets linking it may call this.
const EmbeddedFiles& ui_files();

}  // namespace tavrix::shell
