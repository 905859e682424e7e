/*
 * Registers two asynchronous commands that turn JSON arguments into a request, run the backup or
 * import, and turn the outcome back into JSON. Ordinary failures and cancellations are resolved
 * replies carrying `success: false`, so the caller has to inspect the object and not just wait for
 * a rejection. The handlers outlive the registration call and therefore share ownership of the
 * dialogs and the event sink.
 */
#include "project/backup_commands.h"

#include "core/event_sink.h"
#include "ipc/registry.h"
#include "project/backup.h"
#include "project/import_dialog.h"
#include "project/save_dialog.h"

namespace tavrix::project {
namespace {

using json = nlohmann::json;
using ipc::ArgType;

json failure(const std::string& text) { return json{{"success", false}, {"error", text}}; }
json canceled() { return json{{"success", false}, {"canceled", true}}; }

}  // namespace

void register_backup_commands(ipc::Registry& registry, BackupCommandOptions options) {
  // Each collaborator is defaulted separately, so a caller may supply a real dialog and still
  // leave events null. The handlers dereference all three without a null check.
  std::shared_ptr<SaveDialog> save_dialog =
      options.save_dialog ? options.save_dialog : std::make_shared<HeadlessSaveDialog>();
  std::shared_ptr<OpenDialog> open_dialog =
      options.open_dialog ? options.open_dialog : std::make_shared<HeadlessOpenDialog>();
  std::shared_ptr<core::EventSink> events =
      options.events ? options.events : std::make_shared<core::NullEventSink>();
  // Copied by value into the import handler, since `options` is gone by the time a command runs.
  const ImportLimits limits = options.limits;

  // Asynchronous: the dialogs block their caller until the user answers, and a large project
  // takes a while to pack.
  registry.add_async("backup_project",
                     {ipc::required("projectPath", ArgType::kText), ipc::required("projectName", ArgType::kText),
                      ipc::required("includeDb", ArgType::kBool)},
                     [save_dialog, events](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       auto done = backup_project(
                           *save_dialog,
                           BackupRequest{args.text("projectPath"), args.text("projectName"), args.boolean("includeDb")},
                           *events);
                       if (!done) return failure(done.error());
                       // Canceling is no error: backup_project then returns a default
                       // BackupOutcome, with canceled true and an empty package.
                       if (done->canceled) return canceled();
                       return json{{"success", true}, {"filePath", done->package.string()}};
                     });

  registry.add_async("import_project",
                     {ipc::optional("filePath", ArgType::kText), ipc::required("overwrite", ArgType::kBool)},
                     [open_dialog, events, limits](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       // The folders are looked up on each call, not captured at registration.
                       auto done = import_project(*open_dialog,
                                                  ImportRequest{args.opt_text("filePath"), args.boolean("overwrite")},
                                                  ProjectFolders::current(), *events, limits);
                       if (!done) return failure(done.error());
                       switch (done->state) {
                         case ImportOutcome::State::kCanceled:
                           return canceled();
                         // filePath uses the same key the command accepts as an argument, so the
                         // caller can send it back together with `overwrite`.
                         case ImportOutcome::State::kExists:
                           return json{{"success", false}, {"exists", true}, {"projectName", done->project_name},
                                       {"filePath", done->package.string()}};
                         case ImportOutcome::State::kImported:
                           break;
                       }
                       return json{{"success", true}, {"projectName", done->project_name},
                                   {"projectPath", done->project_path.string()}};
                     });
}

}  // namespace tavrix::project
