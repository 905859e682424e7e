#include "desktop/gtk_file_dialogs.h"

#include <gtk/gtk.h>

#include <future>

#include "core/logging.h"
#include "desktop/log_target.h"

namespace tavrix::desktop {
namespace {

namespace fs = std::filesystem;
using Answer = std::optional<std::vector<fs::path>>;


// One dialog as the seam asks for it, and where its answer goes. Owned by the main thread from
// the moment it is handed over until the answer is set.
struct DialogJob {
  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
  std::string title;
  bool multiple = false;
  std::optional<std::string> proposed_name;
  std::optional<std::string> start_folder;
  std::vector<shell::FileFilter> filters;
  std::promise<Answer> answer;
};

GtkFileChooserNative* build_dialog(const DialogJob& job) {
  GtkFileChooserNative* native =
      gtk_file_chooser_native_new(job.title.c_str(), nullptr, job.action, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
  gtk_file_chooser_set_local_only(chooser, TRUE);  // the commands read and write by path
  gtk_file_chooser_set_select_multiple(chooser, job.multiple ? TRUE : FALSE);
  if (job.action == GTK_FILE_CHOOSER_ACTION_SAVE) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  if (job.proposed_name) {
    // A proposed path opens in its folder; only an absolute folder means anything here.
    const fs::path proposed(*job.proposed_name);
    if (proposed.has_parent_path() && proposed.is_absolute())
      gtk_file_chooser_set_current_folder(chooser, proposed.parent_path().c_str());
    gtk_file_chooser_set_current_name(chooser, proposed.filename().c_str());
  }
  if (job.start_folder && !job.start_folder->empty())
    gtk_file_chooser_set_current_folder(chooser, job.start_folder->c_str());
  for (const auto& filter : job.filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const auto& extension : filter.extensions) gtk_file_filter_add_pattern(gtk_filter, ("*." + extension).c_str());
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
  }
  return native;
}

Answer chosen_paths(GtkFileChooserNative* native, int response) {
  if (response != GTK_RESPONSE_ACCEPT) return std::nullopt;
  std::vector<fs::path> paths;
  GSList* files = gtk_file_chooser_get_files(GTK_FILE_CHOOSER(native));
  for (GSList* item = files; item != nullptr; item = item->next) {
    GFile* file = G_FILE(item->data);
    if (char* path = g_file_get_path(file)) {
      paths.emplace_back(path);
      g_free(path);
    } else {
      // local-only keeps these out; should one come, it cannot be opened by path.
      char* uri = g_file_get_uri(file);
      core::logger(kDesktopLogTarget)->warn("file dialog: {} has no local path", uri != nullptr ? uri : "?");
      g_free(uri);
    }
  }
  g_slist_free_full(files, g_object_unref);
  if (paths.empty()) return std::nullopt;
  return paths;
}

void on_response(GtkNativeDialog* dialog, int response, gpointer data) {
  auto* job = static_cast<DialogJob*>(data);
  GtkFileChooserNative* native = GTK_FILE_CHOOSER_NATIVE(dialog);
  job->answer.set_value(chosen_paths(native, response));
  delete job;
  g_object_unref(native);
}

gboolean show_dialog(gpointer data) {
  auto* job = static_cast<DialogJob*>(data);
  GtkFileChooserNative* native = build_dialog(*job);
  g_signal_connect(native, "response", G_CALLBACK(on_response), job);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
  return G_SOURCE_REMOVE;
}

Answer run_dialog(DialogJob job) {
  if (g_main_context_is_owner(g_main_context_default())) {
    // Already on the main thread: waiting here for the loop would wait for ourselves.
    GtkFileChooserNative* native = build_dialog(job);
    const int response = gtk_native_dialog_run(GTK_NATIVE_DIALOG(native));
    Answer answer = chosen_paths(native, response);
    g_object_unref(native);
    return answer;
  }
  auto answer = job.answer.get_future();
  // An idle source of the default context, not g_main_context_invoke: invoke runs the function
  // on the calling thread whenever the main loop happens not to hold the context at that moment.
  g_idle_add_full(G_PRIORITY_DEFAULT, show_dialog, new DialogJob(std::move(job)), nullptr);
  return answer.get();
}

std::optional<fs::path> single(Answer answer) {
  if (!answer) return std::nullopt;
  return answer->front();
}

class GtkFileDialogs final : public shell::FileDialogs {
 public:
  std::optional<fs::path> save_file(const shell::SaveDialogRequest& request) override {
    DialogJob job;
    job.action = GTK_FILE_CHOOSER_ACTION_SAVE;
    job.title = request.title;
    job.proposed_name = request.proposed_name;
    job.filters = request.filters;
    return single(run_dialog(std::move(job)));
  }

  std::optional<fs::path> open_file(const std::string& title) override {
    DialogJob job;
    job.title = title;
    return single(run_dialog(std::move(job)));
  }

  std::optional<std::vector<fs::path>> open_files(const std::string& title) override {
    DialogJob job;
    job.title = title;
    job.multiple = true;
    return run_dialog(std::move(job));
  }

  std::optional<fs::path> select_folder(const std::string& title,
                                        const std::optional<std::string>& start_folder) override {
    DialogJob job;
    job.action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
    job.title = title;
    job.start_folder = start_folder;
    return single(run_dialog(std::move(job)));
  }
};

}  // namespace

std::shared_ptr<shell::FileDialogs> make_gtk_file_dialogs() { return std::make_shared<GtkFileDialogs>(); }

}  // namespace tavrix::desktop
