/*
 * Serves the shipped templates and the user's symbols straight from disk; nothing is kept between
 * calls, so each listing reads the files again. The two listings walk a folder recursively and
 * turn files into JSON objects or symbol entries. Symbols are read from the user folder alone,
 * after the shipped graphics missing there have been copied in, so a user's edited copy is the one
 * that is listed. Failures while listing skip a file or end the walk and never reach the caller;
 * only saving a symbol reports an error.
 */
#include "project/symbol_library.h"

#include <system_error>

#include "core/base64.h"
#include "core/file_write.h"
#include "core/logging.h"
#include "core/text.h"
#include "project/file_tree.h"
#include "project/json_file.h"
#include "project/project_log.h"

namespace tavrix::project {
namespace {

namespace records = database::records;


// The folder of `file` relative to `base` ("" directly inside it).
std::string relative_folder(const fs::path& file, const fs::path& base) {
  return file.parent_path().lexically_relative(base).lexically_normal().generic_string();
}

// A file directly in `base` has the relative folder ".", which becomes kUncategorized;
// base/pumps/small/a.svg gives "pumps/small".
std::string category_of(const fs::path& file, const fs::path& base) {
  std::string folder = relative_folder(file, base);
  if (folder.empty() || folder == ".") return kUncategorized;
  return folder;
}

// Whatever is not png, jpg or jpeg is called webp, so a raster extension added to the filter in
// list_symbols needs a case here too.
const char* raster_media_type(const std::string& lower_extension) {
  if (lower_extension == "png") return "image/png";
  if (lower_extension == "jpg" || lower_extension == "jpeg") return "image/jpeg";
  return "image/webp";
}

// Adds what the user folder lacks; user files and edits of seeded files stay as they are.
void seed_symbols(const fs::path& shipped, const fs::path& user_dir) {
  std::error_code ec;
  if (!fs::is_directory(shipped, ec)) return;
  for (fs::recursive_directory_iterator it(shipped, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    const fs::path target = user_dir / it->path().lexically_relative(shipped);
    // Kept apart from the walk's `ec`, so an entry that fails is logged and the loop goes on with
    // the next one.
    std::error_code entry_ec;
    if (it->is_directory(entry_ec)) {
      // The walk reaches a folder before its contents, so the target folder is made before files
      // are copied into it.
      fs::create_directories(target, entry_ec);
    } else if (!fs::exists(fs::symlink_status(target, entry_ec))) {
      // symlink_status does not follow links, so even a dangling link of that name counts as
      // present and is left alone.
      core::copy_file_contents(it->path(), target, false, entry_ec);
    }
    if (entry_ec) log()->debug("Seeding {}: {}", target.string(), entry_ec.message());
  }
}

}  // namespace

fs::path shipped_folder(const fs::path& resource_dir, const std::string& name) {
  const fs::path direct = resource_dir / name;
  std::error_code ec;
  if (fs::exists(direct, ec)) return direct;
  const fs::path updated = resource_dir / "_up_" / "resources" / name;
  if (fs::exists(updated, ec)) return updated;
  // Callers test is_directory on the result, so a folder that exists nowhere means no templates
  // and no seeding, not an error.
  return direct;
}

nlohmann::json list_templates(const fs::path& resource_dir) {
  nlohmann::json out = nlohmann::json::array();
  const fs::path folder = shipped_folder(resource_dir, "templates");
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return out;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    // The comparison is case-sensitive: "a.SGX" is passed over, unlike symbol files, whose
    // extension is lowered first.
    if (!it->is_regular_file(type_ec) || it->path().extension() != ".sgx") continue;
    auto text = read_text_file(it->path());
    if (!text) continue;
    auto parsed = parse_json_file_text(*text);
    if (!parsed || !parsed->is_object()) {
      log()->debug("Skipping template {}: not a JSON object", it->path().string());
      continue;
    }
    (*parsed)["filename"] = it->path().filename().string();
    // templates/hvac/a.sgx gets "hvac", replacing a "folderCategory" the file itself holds; a
    // template directly in the folder keeps its own.
    const std::string category = relative_folder(it->path(), folder);
    if (!category.empty() && category != ".") (*parsed)["folderCategory"] = category;
    out.push_back(std::move(*parsed));
  }
  return out;
}

std::vector<records::SymbolEntry> list_symbols(const fs::path& resource_dir, const fs::path& user_dir) {
  std::error_code ec;
  fs::create_directories(user_dir, ec);
  // Seeding comes before the walk so that new shipped graphics appear in this same listing. It
  // also brings back a shipped symbol that the user deleted.
  seed_symbols(shipped_folder(resource_dir, "graphics"), user_dir);

  std::vector<records::SymbolEntry> out;
  for (fs::recursive_directory_iterator it(user_dir, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    const fs::path& file = it->path();
    std::string extension = file.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    extension = core::ascii_lower(extension);
    const bool svg = extension == "svg";
    if (!svg && extension != "png" && extension != "jpg" && extension != "jpeg" && extension != "webp") continue;
    records::SymbolEntry entry;
    // The id is the bare file name: pumps/a.svg and valves/a.svg both have the id "a" and differ
    // by category.
    entry.id = file.stem().string();
    entry.filename = file.filename().string();
    entry.category = category_of(file, user_dir);
    if (svg) {
      entry.type = "svg";
      // A file that cannot be read is still listed, with empty content.
      entry.content = strip_text_elements(read_file_bytes(file).value_or(""));
    } else {
      entry.type = "raster";
      entry.src = core::data_url(raster_media_type(extension), read_file_bytes(file).value_or(""));
    }
    out.push_back(std::move(entry));
  }
  return out;
}

Result<fs::path> save_symbol(const fs::path& user_dir, const std::string& filename, const std::string& svg) {
  const fs::path relative(filename);
  // An empty name has no parts, so the loop alone would accept it, and an absolute path would
  // replace user_dir in the join below. Nothing is created until every part has passed.
  bool confined = !filename.empty() && relative.is_relative();
  for (const auto& part : relative) confined = confined && is_normal_component(part.string());
  if (!confined) return make_error(kInvalidSymbolNameText);
  const fs::path target = user_dir / relative;
  // This error is not looked at: if the folders cannot be made, the write fails and its error is
  // returned.
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (Status written = write_text_file(target, svg); !written) return make_error(written.error());
  return target;
}

std::string strip_text_elements(std::string_view svg) {
  std::string out(svg);
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = out.find("<text", from);
    if (open == std::string::npos) break;
    const std::size_t close = out.find("</text>", open);
    if (close == std::string::npos) break;
    // 7 is the length of "</text>". In "a<text>x</text>b" open is 1 and close is 8, so 14
    // characters go and "ab" remains.
    out.erase(open, close + 7 - open);
    // The cut can join a "<text" across its edge, as a search from the start would find.
    from = open >= 4 ? open - 4 : 0;
  }
  return out;
}

}  // namespace tavrix::project
