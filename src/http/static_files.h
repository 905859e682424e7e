// The web server's front-end files, served from a folder on disk for paths that match no route:
// files by extension, folders by their index.html (307 to the "/" form first), and every other
// path that names no file by the front end's own index.html, so the single-page front end handles
// its own paths. Paths under /api/ that match no route stay 404. Nothing outside the folder is
// served: ".." (also percent-encoded), NUL and symbolic links that lead out are refused.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "http/request.h"

namespace tavrix::http {

inline constexpr const char* kFrontEndFolder = "dist_ui";
inline constexpr const char* kStaticRefusedText = "Not Found";

// The content type for a file name, by its extension (lower-cased); octet-stream when unknown.
std::string_view content_type_for(const std::filesystem::path& file);

// The front-end folder: "dist_ui" beside the executable, else "../dist_ui" and "dist_ui" under
// the working folder; the first of these when none exists.
std::filesystem::path find_front_end_folder(const std::filesystem::path& executable_dir,
                                            const std::filesystem::path& working_dir);
// The folder of the running executable ("." when it cannot be told).
std::filesystem::path executable_dir();

class StaticFiles {
 public:
  explicit StaticFiles(std::filesystem::path root);
  const std::filesystem::path& root() const { return root_; }
  // The answer for a request that matched no route; a file travels as Response::file_path.
  Response serve(const Request& request) const;

 private:
  std::optional<std::filesystem::path> inside(const std::filesystem::path& candidate) const;
  Response file_reply(const std::filesystem::path& file) const;
  std::filesystem::path root_;
};

}  // namespace tavrix::http
