/*
 * Turns front-end calls on projects, files, templates and symbols into calls of the functions that
 * do the work, and shapes what they return as JSON. A handler unpacks its named arguments, makes
 * one such call and builds the reply. Failures of the folder, save-as and symbol operations travel
 * inside an ordinary reply, not as a Result error, so the caller has to look at its fields. State
 * is fixed once at registration: the resource folder, opener and dialog are copied into the
 * handlers that use them, while the project folders are looked up at each call.
 */
#include "project/project_commands.h"

#include <system_error>

#include "core/places.h"
#include "ipc/registry.h"
#include "project/file_tree.h"
#include "project/folder_commands.h"
#include "project/folder_opener.h"
#include "project/project_switch.h"
#include "project/save_as.h"
#include "project/symbol_library.h"

namespace tavrix::project {
namespace {

using json = nlohmann::json;
using ipc::ArgType;

json success() { return json{{"success", true}}; }
// The key varies because the replies do: a failed rename carries its text under "message", the
// other failures under "error".
json failure(const char* key, const std::string& text) { return json{{"success", false}, {key, text}}; }

// The user symbol folder: "graphics" in the app data folder.
fs::path user_symbol_dir() { return core::app_data_dir() / "graphics"; }

// The error is tested first, since the outcome can be read only when there is one. A cancelled
// dialog gives "canceled" alone, a failure adds "error", and the new folder and name appear only
// after a completed save.
json save_as_reply(const Result<SaveAsOutcome>& saved) {
  if (!saved) return json{{"canceled", true}, {"error", saved.error()}};
  if (saved->canceled) return json{{"canceled", true}};
  return json{{"canceled", false}, {"newDirPath", saved->new_dir.string()}, {"newProjName", saved->new_name}};
}

}  // namespace

// Linux keeps a link to the running program at /proc/self/exe, so the result does not depend on
// the working folder: /opt/app/bin/server gives /opt/app/bin/resources. If the link cannot be
// read, the relative "resources" is returned, which does depend on it.
fs::path default_resource_dir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "resources";
  return exe.parent_path() / "resources";
}

// The rename handler keeps `pool` and `tag_cache` by reference, so both must outlive the handlers
// in the registry. The opener and dialog are shared pointers copied into their handlers, which
// keeps them alive without the caller.
void register_project_commands(ipc::Registry& registry, database::SwappableDbPool& pool, core::TagCache& tag_cache,
                               ProjectCommandOptions options) {
  const fs::path resources = options.resource_dir.value_or(default_resource_dir());
  std::shared_ptr<FolderOpener> opener =
      options.opener ? options.opener : std::make_shared<SystemFolderOpener>();
  std::shared_ptr<SaveDialog> dialog =
      options.save_dialog ? options.save_dialog : std::make_shared<HeadlessSaveDialog>();

  registry.add_sync("get_projects_list", {}, [](const ipc::Args&, const ipc::CallContext&) -> Result<json> {
    // to_json yields text, so it is parsed back into a value; returned as it is, the reply would
    // be one JSON string instead of the list.
    return json::parse(database::records::to_json(list_projects(ProjectFolders::current().root)));
  });

  registry.add_sync("create_project_folder", {ipc::required("projectName", ArgType::kText)},
                    [](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                      auto created = create_project_folder(ProjectFolders::current(), args.text("projectName"));
                      if (!created) return failure("error", created.error());
                      return json{{"success", true}, {"path", created->string()}};
                    });

  registry.add_sync("delete_project_folder", {ipc::required("projectPath", ArgType::kText)},
                    [](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                      auto deleted = delete_project_folder(ProjectFolders::current(), args.text("projectPath"));
                      if (!deleted) return failure("error", deleted.error());
                      return success();
                    });

  registry.add_sync("rename_project_folder",
                    {ipc::required("oldName", ArgType::kText), ipc::required("newName", ArgType::kText),
                     ipc::optional("oldPath", ArgType::kText)},
                    [&pool, &tag_cache](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                      // A switch object per call is enough: it holds just the two references, and
                      // the lock behind ProjectSwitch::hold() is static, so it is shared with the
                      // switches the HTTP route makes.
                      ProjectSwitch project_switch(pool, tag_cache);
                      auto renamed = rename_project_folder(
                          ProjectFolders::current(),
                          RenameRequest{args.text("oldName"), args.text("newName"), args.opt_text("oldPath")},
                          project_switch);
                      if (!renamed) return failure("message", renamed.error());
                      // A rename can succeed without having renamed anything; the reply then has
                      // no "newPath" or "newId", and the caller keeps the ones it has.
                      if (!renamed->renamed) return success();
                      return json{{"success", true}, {"newPath", renamed->new_path.string()},
                                  {"newId", renamed->new_id}};
                    });

  registry.add_sync("read_project_file",
                    {ipc::required("projectPath", ArgType::kText), ipc::required("filename", ArgType::kText)},
                    [](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                      auto text = read_project_file(args.text("projectPath"), args.text("filename"));
                      // A file that cannot be read answers null, which stays distinct from an
                      // empty file's "".
                      if (!text) return json(nullptr);
                      // Parentheses matter here: json{text} would build a one-element array
                      // instead of a string.
                      return json(std::move(*text));
                    });

  registry.add_sync("write_project_file",
                    {ipc::required("projectPath", ArgType::kText), ipc::required("filename", ArgType::kText),
                     ipc::required("dataString", ArgType::kText)},
                    [](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                      // The result is the whole reply, with no "success" object around it.
                      return json(write_project_file(args.text("projectPath"), args.text("filename"),
                                                     args.text("dataString")));
                    });

  registry.add_sync("open_external_folder", {ipc::required("folderPath", ArgType::kText)},
                    [opener](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                      const fs::path folder = args.text("folderPath");
                      std::error_code ec;
                      // The error_code overload keeps a failed lookup from throwing; it counts as
                      // a missing folder.
                      if (folder.empty() || !fs::exists(folder, ec)) return failure("error", kDirectoryMissingText);
                      opener->open(folder);
                      return success();
                    });

  // Asynchronous: the dialog blocks its caller until the user answers.
  registry.add_async("save_project_as_folder",
                     {ipc::optional("srcPath", ArgType::kText), ipc::required("projContent", ArgType::kText),
                      ipc::optional("currentName", ArgType::kText)},
                     [dialog](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       // `currentName` only fills the name the dialog proposes; without it the
                       // proposal is "NewProject" plus the descriptor extension.
                       return save_as_reply(save_project_as(
                           *dialog, SaveAsRequest{args.opt_text("srcPath"), args.text("projContent"),
                                                  args.opt_text("currentName")}));
                     });
  // targetFilePath is accepted and not used: the dialog is always asked.
  registry.add_async("save_project_as",
                     {ipc::optional("srcPath", ArgType::kText), ipc::required("targetFilePath", ArgType::kText),
                      ipc::required("projContent", ArgType::kText)},
                     [dialog](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       // No current name is passed, so the proposal here is the default one
                       // whatever project is open.
                       return save_as_reply(save_project_as(
                           *dialog, SaveAsRequest{args.opt_text("srcPath"), args.text("projContent"), std::nullopt}));
                     });

  registry.add_sync("get_templates", {}, [resources](const ipc::Args&, const ipc::CallContext&) -> Result<json> {
    return list_templates(resources);
  });

  registry.add_sync("get_svg_symbols", {}, [resources](const ipc::Args&, const ipc::CallContext&) -> Result<json> {
    return json::parse(database::records::to_json(list_symbols(resources, user_symbol_dir())));
  });

  registry.add_sync("save_svg_symbol",
                    {ipc::required("filename", ArgType::kText), ipc::required("svgString", ArgType::kText)},
                    [](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                      // Writes go to the user folder alone, the same one get_svg_symbols lists
                      // beside the shipped resources.
                      auto saved = save_symbol(user_symbol_dir(), args.text("filename"), args.text("svgString"));
                      if (!saved) return failure("error", saved.error());
                      return json{{"success", true}, {"filePath", saved->string()}};
                    });
}

}  // namespace tavrix::project
