// The shipped page templates and the per-user symbol library.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "database/records/reply_records.h"

namespace tavrix::project {

inline constexpr const char* kUncategorized = "Uncategorized";
// A symbol file name that would leave the symbol folder ("../x.svg", "/etc/x").
inline constexpr const char* kInvalidSymbolNameText = "Invalid symbol file name";

// The shipped folder of that name: resource/<name>, else resource/_up_/resources/<name>; the
// first that exists, the first when neither does.
std::filesystem::path shipped_folder(const std::filesystem::path& resource_dir, const std::string& name);

// Every ".sgx" object of the shipped templates, with "filename" and, inside a sub-folder,
// "folderCategory" added; unreadable and broken files are skipped.
nlohmann::json list_templates(const std::filesystem::path& resource_dir);

// Adds the shipped graphics the user folder lacks (never overwriting), then lists the user
// folder's SVG and raster symbols.
std::vector<database::records::SymbolEntry> list_symbols(const std::filesystem::path& resource_dir,
                                                         const std::filesystem::path& user_dir);

// Writes a user symbol; the name may hold sub-folders (its category) but cannot leave the folder.
Result<std::filesystem::path> save_symbol(const std::filesystem::path& user_dir, const std::string& filename,
                                          const std::string& svg);

// The SVG text without its text elements: each "<text" through the next "</text>" is cut out;
// a "<text" that is never closed stays with everything after it.
std::string strip_text_elements(std::string_view svg);

}  // namespace tavrix::project
