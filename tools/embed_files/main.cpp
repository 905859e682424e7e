// Build-time generator of the embedded front-end table:
//   tavrix_embed_files <dist_ui folder> <blob out> <source out> [--quality N]
// Every file of the folder is compressed with Brotli on its own; identical files share one
// stream. The blob holds the streams back to back; the generated source pulls it into the
// executable's read-only data with .incbin (a multi-megabyte array literal would cost the
// compiler far more than the assembler) and lists key, offset, compressed and expanded size of
// every entry plus the script hashes of the ".js" files.
// Outputs are rewritten only when their bytes change, so an unchanged front end recompiles
// nothing.
#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Quality 11 runs at about half a megabyte a second; 10 stays within 2 % of its size at three
// times the speed, which matters because the build runs twice in CI. The window (4 MB) holds the
// largest script whole.
constexpr int kDefaultQuality = 10;
constexpr int kWindowBits = 22;
// Formats that carry their own compression (the fonts are most of the front end's bytes) gain
// nothing from a slow pass; they are still stored as Brotli streams, at the fastest quality.
constexpr int kPackedFormatQuality = 1;
constexpr std::string_view kPackedFormats[] = {".woff2", ".woff", ".png", ".webp", ".jpg", ".jpeg", ".gif"};

int quality_for(std::string_view key, int quality) {
  for (const auto extension : kPackedFormats)
    if (key.ends_with(extension)) return kPackedFormatQuality;
  return quality;
}

struct Entry {
  std::string key;
  std::size_t stream = 0;
  std::size_t expanded_size = 0;
};

struct Stream {
  std::size_t offset = 0;
  std::size_t size = 0;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes only when the bytes differ, through a temporary file and a rename.
void write_if_changed(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  if (fs::exists(path, ec) && fs::file_size(path, ec) == bytes.size() && read_file(path) == bytes) return;
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
  }
  fs::rename(temporary, path);
}

std::string sha256(std::string_view bytes) {
  std::string digest(crypto_hash_sha256_BYTES, '\0');
  crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                     reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return digest;
}

std::string base64(std::string_view bytes) {
  const std::size_t size = sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  std::string text(size, '\0');
  sodium_bin2base64(text.data(), size, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.resize(size - 1);  // the terminating NUL
  return text;
}

std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

std::string compress(const std::string& bytes, int quality) {
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  if (size == 0) size = bytes.size() + 1024;  // the bound overflowed; never for our files
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(quality, kWindowBits, BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data())))
    throw std::runtime_error("Brotli compression failed");
  out.resize(size);
  return out;
}

// A C++ string literal of any bytes: printable ASCII as it is, the rest as octal escapes.
std::string literal(std::string_view bytes) {
  std::string out = "\"";
  for (const unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out.push_back(static_cast<char>(c));
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    }
  }
  return out + "\"";
}

// The text of an assembler string: quotes and backslashes escaped.
std::string assembler_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

std::string generated_source(const std::vector<Entry>& entries, const std::vector<Stream>& streams,
                             const std::vector<std::string>& script_hashes, const fs::path& blob_path,
                             const std::string& blob_digest) {
  std::ostringstream s;
  s << "// Generated by tavrix_embed_files; do not edit.\n"
    << "// The blob's SHA-256, so that the text changes with the blob and a compiler cache never\n"
    << "// reuses an object that holds an older one: " << blob_digest << "\n"
    << "#include <array>\n#include <cstddef>\n#include <string>\n#include <vector>\n\n"
    << "#include \"shell/windows/embedded_files.h\"\n\n"
    << "extern \"C\" __attribute__((visibility(\"hidden\"))) const char tavrix_ui_files_blob[];\n\n"
    << "asm(" << literal(".pushsection .rodata.tavrix_ui_files,\"a\",@progbits\n") << "\n"
    << "    \".globl tavrix_ui_files_blob\\n\"\n"
    << "    \".hidden tavrix_ui_files_blob\\n\"\n"
    << "    \".type tavrix_ui_files_blob, @object\\n\"\n"
    << "    \"tavrix_ui_files_blob:\\n\"\n"
    << "    " << literal(".incbin " + assembler_string(fs::absolute(blob_path).string()) + "\n") << "\n"
    << "    \".byte 0\\n\"\n"
    << "    \".popsection\\n\");\n\n"
    << "namespace tavrix::shell {\n\nnamespace {\n\n"
    << "struct Row {\n  const char* key;\n  std::size_t key_size;\n  std::size_t offset;\n"
    << "  std::size_t compressed_size;\n  std::size_t expanded_size;\n};\n\n"
    << "constexpr std::array<Row, " << entries.size() << "> kRows{{\n";
  for (const auto& e : entries) {
    const auto& stream = streams[e.stream];
    s << "    {" << literal(e.key) << ", " << e.key.size() << ", " << stream.offset << ", " << stream.size << ", "
      << e.expanded_size << "},\n";
  }
  s << "}};\n\nconstexpr std::array<const char*, " << script_hashes.size() << "> kScriptHashes{{\n";
  for (const auto& h : script_hashes) s << "    " << literal(h) << ",\n";
  s << "}};\n\n}  // namespace\n\n"
    << "const EmbeddedFiles& ui_files() {\n"
    << "  static const EmbeddedFiles files = [] {\n"
    << "    std::vector<EmbeddedEntry> entries;\n"
    << "    entries.reserve(kRows.size());\n"
    << "    for (const Row& r : kRows)\n"
    << "      entries.push_back({std::string_view(r.key, r.key_size),\n"
    << "                         std::string_view(tavrix_ui_files_blob + r.offset, r.compressed_size),\n"
    << "                         r.expanded_size});\n"
    << "    return EmbeddedFiles(std::move(entries), std::vector<std::string>(kScriptHashes.begin(), "
       "kScriptHashes.end()));\n"
    << "  }();\n"
    << "  return files;\n"
    << "}\n\n}  // namespace tavrix::shell\n";
  return s.str();
}

int run(int argc, char** argv) {
  if (argc != 4 && !(argc == 6 && std::string_view(argv[4]) == "--quality")) {
    std::cerr << "usage: tavrix_embed_files <dist_ui folder> <blob out> <source out> [--quality N]\n";
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path blob_path = argv[2];
  const fs::path source_path = argv[3];
  const int quality = argc == 6 ? std::stoi(argv[5]) : kDefaultQuality;
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  const auto started = std::chrono::steady_clock::now();

  // Keys in byte order, so the generated files do not depend on the directory's listing order.
  std::map<std::string, fs::path> files;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    files.emplace("/" + fs::relative(item.path(), root).generic_string(), item.path());
  }
  if (!files.contains("/index.html")) throw std::runtime_error(root.string() + " has no index.html");

  std::vector<Entry> entries;
  std::vector<Stream> streams;
  std::vector<std::string> script_hashes;
  std::map<std::string, std::size_t> stream_of_digest;
  std::string blob;
  std::size_t expanded_total = 0;
  for (const auto& [key, path] : files) {
    const std::string bytes = read_file(path);
    const std::string digest = sha256(bytes);
    if (key.ends_with(".js")) script_hashes.push_back("'sha256-" + base64(digest) + "'");
    auto [found, added] = stream_of_digest.emplace(digest, streams.size());
    if (added) {
      const std::string packed = compress(bytes, quality_for(key, quality));
      streams.push_back({blob.size(), packed.size()});
      blob += packed;
    }
    entries.push_back({key, found->second, bytes.size()});
    expanded_total += bytes.size();
  }

  write_if_changed(blob_path, blob);
  write_if_changed(source_path, generated_source(entries, streams, script_hashes, blob_path, hex(sha256(blob))));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("embedded front end: %zu entries in %zu streams, %zu bytes compressed of %zu, quality %d, %.1f s\n",
              entries.size(), streams.size(), blob.size(), expanded_total, quality, seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "tavrix_embed_files: " << e.what() << "\n";
    return 1;
  }
}
