/*
 * Registers the file and folder dialog commands that pages call over IPC. Each handler reads its
 * arguments, lets FileDialogs ask the user, and turns the chosen path into JSON; the save and open
 * commands also write or read the file. File dialogs report a dismissal as "canceled" true, folder
 * dialogs as null. Failed file access is told in the answer or by leaving the content out, while a
 * bad byte list is returned as an error.
 */
#include "shell/windows/dialog_commands.h"


#include "core/file_read.h"
#include "core/file_write.h"
#include "core/logging.h"
#include "core/text.h"
#include "ipc/registry.h"
#include "shell/log_target.h"

namespace tavrix::shell {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;


std::string text_option(const json& options, const char* key, const char* fallback) {
  // The order of the tests matters: operator[] on a const json object requires the key to exist,
  // and get would throw on a value that is not text.
  if (options.is_object() && options.contains(key) && options[key].is_string()) return options[key].get<std::string>();
  return fallback;
}

// Unlike text_option, this keeps "not given" apart from an empty text, so the dialog can tell
// whether a default path was sent.
std::optional<std::string> optional_text(const json& options, const char* key) {
  if (options.is_object() && options.contains(key) && options[key].is_string()) return options[key].get<std::string>();
  return std::nullopt;
}

// Paths go back as text; bytes that are not UTF-8 become the replacement character.
std::string path_text(const fs::path& path) {
  const std::string raw = path.string();
  std::string text;
  for (std::size_t i = 0; i < raw.size();) {
    const auto byte = static_cast<unsigned char>(raw[i]);
    // A length of 0 marks a byte that starts no valid sequence. Only that byte is replaced and the
    // scan resumes at the next one, so "a", 0xFF, "b" becomes "a", U+FFFD, "b". Without this,
    // nlohmann's dump would by default throw on the invalid text. A path changed this way no
    // longer names the file on disk.
    const std::size_t length = byte < 0x80 ? 1 : core::utf8_sequence_length(raw, i);
    if (length == 0) {
      text += "\xEF\xBF\xBD";
      ++i;
    } else {
      text.append(raw, i, length);
      i += length;
    }
  }
  return text;
}

// A failed read and content that is not UTF-8 both give nullopt; callers cannot tell which it was.
std::optional<std::string> read_utf8(const fs::path& path) {
  auto text = core::read_file_text(path);
  if (!text || !core::is_valid_utf8(*text)) return std::nullopt;
  return text;
}

// The save commands report a write that failed: the file was not saved, so the answer says
// cancelled with the reason, and the user is not told it was saved.
json save_to(const std::optional<fs::path>& chosen, std::string_view bytes) {
  // A dismissed dialog answers with "canceled" alone; a failed write adds "filePath" and "error",
  // and these keys tell the two apart.
  if (!chosen) return json{{"canceled", true}};
  if (auto written = core::write_file_atomically(*chosen, bytes); !written) {
    core::logger(kShellLogTarget)->warn("{}", written.error());
    return json{{"canceled", true}, {"filePath", path_text(*chosen)}, {"error", written.error()}};
  }
  return json{{"canceled", false}, {"filePath", path_text(*chosen)}};
}

json folder_answer(const std::optional<fs::path>& chosen) {
  if (!chosen) return json(nullptr);
  return path_text(*chosen);
}

}  // namespace

std::vector<FileFilter> read_filters(const json& options) {
  std::vector<FileFilter> filters;
  if (!options.is_object() || !options.contains("filters") || !options["filters"].is_array()) return filters;
  for (const auto& element : options["filters"]) {
    // An entry without a text name or an extension list is skipped, and the rest still count.
    if (!element.is_object() || !element.contains("name") || !element["name"].is_string() ||
        !element.contains("extensions") || !element["extensions"].is_array())
      continue;
    // Extensions that are not text are dropped one by one: name "Images" with ["png", 5] gives a
    // filter with "png" only. A filter left with no extensions is still added.
    FileFilter filter{element["name"].get<std::string>(), {}};
    for (const auto& extension : element["extensions"])
      if (extension.is_string()) filter.extensions.push_back(extension.get<std::string>());
    filters.push_back(std::move(filter));
  }
  return filters;
}

// Each handler holds its own shared_ptr copy, which keeps the dialogs alive for as long as the
// handler exists.
void register_dialog_commands(ipc::Registry& registry, std::shared_ptr<FileDialogs> dialogs) {
  registry.add_async("save_file", {ipc::required("options", ipc::ArgType::kObject)},
                     [dialogs](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       const json& options = args.value("options");
                       SaveDialogRequest request{text_option(options, "title", kSaveFileTitle),
                                                 optional_text(options, "defaultPath"), read_filters(options)};
                       // Missing or non-text content becomes an empty text, so choosing a path
                       // then writes an empty file.
                       const std::string content = text_option(options, "content", "");
                       return save_to(dialogs->save_file(request), content);
                     });

  registry.add_async(
      "save_binary_file", {ipc::required("options", ipc::ArgType::kObject), ipc::required("bytes", ipc::ArgType::kList)},
      [dialogs](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
        std::string bytes;
        // The whole list is checked before the dialog opens, so a bad list is refused without
        // asking the user for a path.
        for (const auto& b : args.value("bytes")) {
          // The integer test comes first because get would throw on a text. Thus -1, 256 and 1.5
          // are refused, and 255 is stored as the byte 0xFF.
          if (!b.is_number_integer() || b.get<std::int64_t>() < 0 || b.get<std::int64_t>() > 255)
            return make_error(ipc::invalid_argument_text("save_binary_file", "bytes", "a list of numbers 0 to 255"));
          bytes.push_back(static_cast<char>(b.get<std::int64_t>()));
        }
        const json& options = args.value("options");
        // The filter list is left empty, so filters sent in the options have no effect in this
        // command.
        SaveDialogRequest request{text_option(options, "title", kSaveFileTitle), optional_text(options, "defaultPath"),
                                  {}};
        return save_to(dialogs->save_file(request), bytes);
      });

  registry.add_async("open_file", {ipc::required("options", ipc::ArgType::kObject)},
                     [dialogs](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       const auto chosen = dialogs->open_file(text_option(args.value("options"), "title", kOpenFileTitle));
                       if (!chosen) return json{{"canceled", true}};
                       json reply{{"canceled", false}, {"filePath", path_text(*chosen)}};
                       // When the file cannot be read as UTF-8, "content" is absent while
                       // "canceled" stays false and "filePath" is set, so a page must check for
                       // the key.
                       if (auto content = read_utf8(*chosen)) reply["content"] = std::move(*content);
                       return reply;
                     });

  registry.add_async("open_files_multiple", {ipc::required("options", ipc::ArgType::kObject)},
                     [dialogs](const ipc::Args&, const ipc::CallContext&) -> Result<json> {
                       const auto chosen = dialogs->open_files(kOpenFilesTitle);
                       if (!chosen) return json{{"canceled", true}};
                       // Starting from an explicit array makes the answer [] rather than null when
                       // no chosen file could be read.
                       json files = json::array();
                       for (const auto& path : *chosen) {
                         auto content = read_utf8(path);
                         // One unreadable file does not fail the call, so the list can be shorter
                         // than the user's selection.
                         if (!content) {
                           core::logger(kShellLogTarget)->debug("open_files_multiple: left out {}", path.string());
                           continue;
                         }
                         files.push_back(json{{"filePath", path_text(path)}, {"content", std::move(*content)}});
                       }
                       return json{{"canceled", false}, {"files", std::move(files)}};
                     });

  registry.add_async("select_folder",
                     {ipc::optional("title", ipc::ArgType::kText), ipc::optional("defaultPath", ipc::ArgType::kText)},
                     [dialogs](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       // Both arguments may be missing: the title then falls back to the constant,
                       // while an absent default path is passed on as absent.
                       return folder_answer(dialogs->select_folder(args.opt_text("title").value_or(kSelectFolderTitle),
                                                                   args.opt_text("defaultPath")));
                     });

  registry.add_async("select_project_folder", {}, [dialogs](const ipc::Args&, const ipc::CallContext&) -> Result<json> {
    return folder_answer(dialogs->select_folder(kSelectProjectFolderTitle, std::nullopt));
  });
}

}  // namespace tavrix::shell
