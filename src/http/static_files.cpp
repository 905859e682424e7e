/*
 * Turns a request path into a reply that names a file on disk and its content type. serve tests
 * the raw path and the method first, then the decoded path, and only then asks the file system.
 * Whatever it finds there goes through inside, which resolves links and compares the result with
 * the root, before file_reply builds the answer. Paths that lead to no file fall back to the root
 * index.html.
 */
#include "http/static_files.h"

#include <unistd.h>

#include <array>
#include <system_error>

#include "core/text.h"
#include "http/router.h"

namespace tavrix::http {

namespace fs = std::filesystem;

namespace {

struct MimeEntry {
  const char* extension;
  const char* type;
};

// What a Vite build emits, plus the usual web assets.
constexpr std::array<MimeEntry, 26> kMimeTable{{
    {".html", "text/html; charset=utf-8"},
    {".htm", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".txt", "text/plain; charset=utf-8"},
    {".xml", "application/xml"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".gif", "image/gif"},
    {".webp", "image/webp"},
    {".ico", "image/x-icon"},
    {".bmp", "image/bmp"},
    {".woff", "font/woff"},
    {".woff2", "font/woff2"},
    {".ttf", "font/ttf"},
    {".otf", "font/otf"},
    {".wasm", "application/wasm"},
    {".pdf", "application/pdf"},
    {".mp4", "video/mp4"},
    {".glb", "model/gltf-binary"},
}};

bool is_api_path(std::string_view path) { return path == "/api" || path.rfind("/api/", 0) == 0; }

// Compares whole segments, so "a..b" passes while "a/../b" is caught at its second segment. A
// trailing slash leaves start equal to the size, which yields one last empty segment and ends the
// loop.
bool has_dot_dot_segment(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = path.find('/', start);
    const auto segment = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (segment == "..") return true;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return false;
}

Response refused() { return Response::text(404, kStaticRefusedText); }

}  // namespace

// The view points into the static table or a literal, so it outlives the call. A name such as
// ".profile" has no extension for std::filesystem and gets the fallback type.
std::string_view content_type_for(const fs::path& file) {
  const std::string ext = core::ascii_lower(file.extension().string());
  for (const auto& entry : kMimeTable)
    if (ext == entry.extension) return entry.type;
  return "application/octet-stream";
}

fs::path executable_dir() {
  std::error_code ec;
  const auto exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return ".";
  return exe.parent_path();
}

fs::path find_front_end_folder(const fs::path& executable_dir, const fs::path& working_dir) {
  const fs::path candidates[] = {executable_dir / kFrontEndFolder, working_dir / ".." / kFrontEndFolder,
                                 working_dir / kFrontEndFolder};
  for (const auto& candidate : candidates) {
    std::error_code ec;
    // An error while probing counts as not found, and the search goes on.
    if (fs::exists(candidate, ec)) return candidate;
  }
  return candidates[0];
}

StaticFiles::StaticFiles(fs::path root) : root_(std::move(root)) {}

// The canonical form of `candidate` when it exists and lies inside the root (links resolved).
std::optional<fs::path> StaticFiles::inside(const fs::path& candidate) const {
  std::error_code ec;
  const fs::path root = fs::canonical(root_, ec);
  if (ec) return std::nullopt;
  const fs::path real = fs::canonical(candidate, ec);
  if (ec) return std::nullopt;
  // Compares component by component, not as text: with the root /srv/dist_ui, the path
  // /srv/dist_ui2/a differs at the second name, though its text starts the same. A path shorter
  // than the root fails as well.
  auto r = root.begin();
  auto c = real.begin();
  for (; r != root.end(); ++r, ++c) {
    if (c == real.end() || *r != *c) return std::nullopt;
  }
  return real;
}

Response StaticFiles::file_reply(const fs::path& file) const {
  Response r;
  r.status = 200;
  r.content_type = std::string(content_type_for(file));
  r.file_path = file.string();
  return r;
}

Response StaticFiles::serve(const Request& request) const {
  if (is_api_path(request.path)) return Response::empty(404);
  if (request.method != Method::kGet && request.method != Method::kHead) {
    Response r = Response::empty(405);
    r.headers.emplace_back("Allow", "GET,HEAD");
    return r;
  }
  auto decoded = percent_decode_utf8(request.path);
  if (!decoded || decoded->find('\0') != std::string::npos || has_dot_dot_segment(*decoded) ||
      decoded->find('\\') != std::string::npos) {
    return refused();
  }

  // All leading slashes go, because joining an absolute path with operator/ would discard root_
  // and keep only the right side.
  const std::string relative = decoded->substr(decoded->find_first_not_of('/') == std::string::npos
                                                   ? decoded->size()
                                                   : decoded->find_first_not_of('/'));
  const fs::path candidate = relative.empty() ? root_ : root_ / relative;
  std::error_code ec;
  // symlink_status does not follow the link, so a dangling one still counts as present; inside
  // then cannot resolve it and the request is refused instead of getting the front end's page.
  const auto status = fs::symlink_status(candidate, ec);
  if (!ec && fs::exists(status)) {
    const auto real = inside(candidate);
    if (!real) return refused();  // a link that leads out of the folder
    if (fs::is_directory(*real, ec)) {
      // Without the final slash a browser would resolve the page's relative links against the
      // parent folder. The query is kept: "/docs" with "v=2" goes to "/docs/?v=2".
      if (request.path.empty() || request.path.back() != '/') {
        Response r = Response::empty(307);
        std::string location = request.path + "/";
        if (!request.raw_query.empty()) location += "?" + request.raw_query;
        r.headers.emplace_back("Location", location);
        return r;
      }
      // index.html may itself be a link, so it passes inside again. A folder without one falls
      // through to the root index.html.
      if (auto index = inside(*real / "index.html"); index && fs::is_regular_file(*index, ec)) return file_reply(*index);
    } else if (fs::is_regular_file(*real, ec)) {
      return file_reply(*real);
    }
  }
  // Paths of the single-page front end name no file: its own index.html answers them.
  if (auto index = inside(root_ / "index.html"); index && fs::is_regular_file(*index, ec)) return file_reply(*index);
  return refused();
}

}  // namespace tavrix::http
