/*
 * Drives GTK's native file dialogs from a test: a worker thread or a registry command asks for a
 * file or folder, and the test finds the resulting dialog by title, answers it and checks what the
 * asker got. The asking call blocks until the answer, so the test thread has to keep pumping the
 * main loop and polls futures instead of waiting on them. Each dialog is therefore handled in the
 * same order: start the call, find the chooser, respond, pump until the future is ready, then read
 * it.
 */
#include "testing/missing_tool.h"
#include "desktop/gtk_file_dialogs.h"

#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "desktop/desktop_fixture.h"
#include "ipc/registry.h"
#include "shell/windows/dialog_commands.h"
#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::desktop {
namespace {

using tavrix::testing::file_text;
using tavrix::testing::write_text;

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

// GTK on the tests' private display, in a HOME of its own (GLib keeps the first HOME it sees);
// no portal, so the native dialogs are GTK's own windows the test can answer.
std::string start_gtk() {
  // Runs once per process; every later test gets the stored result, including a failure, without
  // starting the display again.
  static const std::string error = [] {
    // Static so that it lasts beyond this lambda, for as long as GLib may use the HOME it read.
    static tavrix::testing::TempHome home;
    ::setenv("GTK_USE_PORTAL", "0", 1);
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    return tavrix::testing::start_desktop_display();
  }();
  return error;
}

// False after 10 seconds without the condition coming true, so a dialog that never appears fails
// the test instead of hanging it.
bool pump_until_seen(const std::function<bool()>& condition) {
  return tavrix::testing::pump_until(condition, 10s);
}

// Runs `call` on a thread of its own, as the dialog commands do. Detached: a dialog a failed test
// left open cannot block the test's end.
template <class Call>
auto off_main_thread(Call call) {
  // The packaged task carries the result, or an exception, into the future. Unlike a future from
  // std::async, this one does not block when destroyed, which is what lets the thread be detached.
  std::packaged_task<decltype(call())()> task(std::move(call));
  auto answer = task.get_future();
  std::thread(std::move(task)).detach();
  return answer;
}

template <class T>
bool ready(const std::future<T>& f) {
  // A zero wait only looks at the state; a real wait here would stop the main loop the dialog
  // depends on.
  return f.wait_for(0s) == std::future_status::ready;
}

// Null when no visible chooser has the title. Hidden ones are passed over, so a dialog already
// answered is not taken for a new one.
GtkFileChooser* open_chooser(const std::string& title) {
  GtkFileChooser* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w != nullptr; w = w->next) {
    GtkWidget* widget = GTK_WIDGET(w->data);
    if (GTK_IS_FILE_CHOOSER_DIALOG(widget) && gtk_widget_get_visible(widget) &&
        title == gtk_window_get_title(GTK_WINDOW(widget)))
      found = GTK_FILE_CHOOSER(widget);
  }
  // Frees only the list's cells; the windows still belong to GTK.
  g_list_free(windows);
  return found;
}

// Waits for the dialog titled `title` to be shown.
GtkFileChooser* wait_for_chooser(const std::string& title) {
  GtkFileChooser* chooser = nullptr;
  // The result can be dropped because a timeout leaves the chooser null, which callers assert on.
  pump_until_seen([&] { return (chooser = open_chooser(title)) != nullptr; });
  return chooser;
}

// GTK returns null while nothing is selected; it becomes an empty string, so polling comparisons
// simply stay false. The returned copy is the caller's to free.
std::string filename(GtkFileChooser* chooser) {
  char* name = gtk_file_chooser_get_filename(chooser);
  std::string text = name != nullptr ? name : "";
  g_free(name);
  return text;
}

std::string current_folder(GtkFileChooser* chooser) {
  char* name = gtk_file_chooser_get_current_folder(chooser);
  std::string text = name != nullptr ? name : "";
  g_free(name);
  return text;
}

// Uses forall rather than foreach because it also visits a container's internal children, where
// composite widgets keep their parts.
void collect_tree_views(GtkWidget* widget, gpointer found) {
  if (GTK_IS_TREE_VIEW(widget)) static_cast<std::vector<GtkTreeView*>*>(found)->push_back(GTK_TREE_VIEW(widget));
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), collect_tree_views, found);
}

// The chooser's list of files once it shows `rows` entries.
GtkTreeView* file_list(GtkWidget* dialog, int rows) {
  std::vector<GtkTreeView*> views;
  collect_tree_views(dialog, &views);
  // A dialog may hold several tree views, so the row count picks the right one: with a.txt and
  // b.txt in the folder, the view with 2 top-level rows.
  for (GtkTreeView* view : views) {
    GtkTreeModel* model = gtk_tree_view_get_model(view);
    if (model != nullptr && gtk_tree_model_iter_n_children(model, nullptr) == rows) return view;
  }
  return nullptr;
}

void respond(GtkFileChooser* chooser, int response) { gtk_dialog_response(GTK_DIALOG(chooser), response); }

// Selects `path` as the user would and accepts, once the chooser has loaded its folder.
void accept_path(GtkFileChooser* chooser, const fs::path& path) {
  gtk_file_chooser_set_filename(chooser, path.c_str());
  // The selection takes effect only as the loop runs, so accepting at once could answer without
  // it. This is an EXPECT so that the dialog is still answered after a mismatch and the asking
  // thread is not left waiting.
  EXPECT_TRUE(pump_until_seen([&] { return filename(chooser) == path.string(); })) << filename(chooser);
  respond(chooser, GTK_RESPONSE_ACCEPT);
}

class GtkFileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string error = start_gtk(); !error.empty()) TAVRIX_SKIP_FOR_MISSING_TOOL(error);
  }
  tavrix::testing::TempDir dir;
  // Shared because the detached threads hold their own copy, which may outlive the fixture.
  std::shared_ptr<shell::FileDialogs> dialogs = make_gtk_file_dialogs();
};

TEST_F(GtkFileDialogsTest, ACancelledOrClosedDialogAnswersNothing) {
  // DELETE_EVENT is the response GTK gives when the window itself is closed rather than a button
  // pressed.
  for (int response : {GTK_RESPONSE_CANCEL, GTK_RESPONSE_DELETE_EVENT}) {
    auto answer = off_main_thread([d = dialogs] { return d->open_file("Pick one"); });
    GtkFileChooser* chooser = wait_for_chooser("Pick one");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_OPEN);
    respond(chooser, response);
    ASSERT_TRUE(pump_until_seen([&] { return ready(answer); }));
    EXPECT_EQ(answer.get(), std::nullopt) << response;
  }
}

TEST_F(GtkFileDialogsTest, EachDialogKindAnswersWhatTheUserChose) {
  const fs::path a = dir.path() / "a.txt";
  const fs::path b = dir.path() / "b.txt";
  write_text(a, "a");
  write_text(b, "b");

  // Several files.
  auto many = off_main_thread([d = dialogs] { return d->open_files("Open several"); });
  GtkFileChooser* chooser = wait_for_chooser("Open several");
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(gtk_file_chooser_get_select_multiple(chooser));
  // As a user would: open the folder and select all of its files in the list.
  gtk_file_chooser_set_current_folder(chooser, dir.path().c_str());
  GtkTreeView* list = nullptr;
  EXPECT_TRUE(pump_until_seen([&] { return (list = file_list(GTK_WIDGET(chooser), 2)) != nullptr; }));
  ASSERT_NE(list, nullptr);
  gtk_widget_grab_focus(GTK_WIDGET(list));
  gtk_tree_selection_select_all(gtk_tree_view_get_selection(list));
  respond(chooser, GTK_RESPONSE_ACCEPT);
  ASSERT_TRUE(pump_until_seen([&] { return ready(many); }));
  auto files = many.get();
  ASSERT_TRUE(files.has_value());
  // The order in which the chooser lists the files is not part of what is checked.
  std::sort(files->begin(), files->end());
  EXPECT_EQ(*files, (std::vector<fs::path>{a, b}));

  // A folder, starting where asked.
  const fs::path plant = dir.path() / "plant 3";
  // Created only now: a folder made earlier would have been a third row in the list above, which
  // is looked up by exactly 2.
  fs::create_directories(plant / "inside");
  auto folder = off_main_thread([d = dialogs, start = plant.string()] { return d->select_folder("폴더 선택", start); });
  chooser = wait_for_chooser("폴더 선택");
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
  // Has to come before the selection below, since choosing "inside" would itself bring the chooser
  // to its parent, the same folder.
  EXPECT_TRUE(pump_until_seen([&] { return current_folder(chooser) == plant.string(); })) << current_folder(chooser);
  accept_path(chooser, plant / "inside");
  ASSERT_TRUE(pump_until_seen([&] { return ready(folder); }));
  EXPECT_EQ(folder.get(), plant / "inside");
}

// Through the registry as the front end calls them: the dialog shows the options, and what the
// user picks is read or written.
TEST_F(GtkFileDialogsTest, TheCommandsReadAndWriteWhatTheUserPicked) {
  ipc::Registry registry;
  shell::register_dialog_commands(registry, dialogs);

  const fs::path source = dir.path() / "설정.json";
  write_text(source, "{\"값\": 1}");
  // The filters are a plain string here instead of a list, and the call must still open the dialog
  // and return the content.
  auto opened = registry.call("open_file", {{"options", {{"title", "설정 열기"}, {"filters", "ignored"}}}});
  GtkFileChooser* chooser = wait_for_chooser("설정 열기");
  ASSERT_NE(chooser, nullptr);
  accept_path(chooser, source);
  ASSERT_TRUE(pump_until_seen([&] { return ready(opened); }));
  EXPECT_EQ(*opened.get(), (json{{"canceled", false}, {"filePath", source.string()}, {"content", "{\"값\": 1}"}}));

  const fs::path target = dir.path() / "exports" / "report.csv";
  fs::create_directories(target.parent_path());
  // The default path is expected to show up in two parts: "exports" as the folder and
  // "proposed.csv" as the suggested name.
  const json options = {{"title", "보고서 저장"},
                        {"defaultPath", (target.parent_path() / "proposed.csv").string()},
                        {"content", "시간,값\n"},
                        {"filters", {{{"name", "CSV"}, {"extensions", {"csv"}}}, {{"name", "Excel"}, {"extensions", {"xlsx"}}}}}};
  auto saved = registry.call("save_file", {{"options", options}});
  chooser = wait_for_chooser("보고서 저장");
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_SAVE);
  char* proposed = gtk_file_chooser_get_current_name(chooser);
  EXPECT_STREQ(proposed, "proposed.csv");
  g_free(proposed);
  EXPECT_TRUE(pump_until_seen([&] { return current_folder(chooser) == target.parent_path().string(); }));
  std::vector<std::string> filter_names;
  GSList* filters = gtk_file_chooser_list_filters(chooser);
  for (GSList* f = filters; f != nullptr; f = f->next) filter_names.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(f->data)));
  // The list is the caller's to free, while the filters stay with the chooser.
  g_slist_free(filters);
  EXPECT_EQ(filter_names, (std::vector<std::string>{"CSV", "Excel"}));
  // A name other than the proposed one, so the file written proves that the user's choice counts
  // and not the default.
  gtk_file_chooser_set_current_name(chooser, target.filename().c_str());
  respond(chooser, GTK_RESPONSE_ACCEPT);
  ASSERT_TRUE(pump_until_seen([&] { return ready(saved); }));
  EXPECT_EQ(*saved.get(), (json{{"canceled", false}, {"filePath", target.string()}}));
  EXPECT_EQ(file_text(target), "시간,값\n");

  auto cancelled = registry.call("select_project_folder");
  chooser = wait_for_chooser(shell::kSelectProjectFolderTitle);
  ASSERT_NE(chooser, nullptr);
  respond(chooser, GTK_RESPONSE_CANCEL);
  ASSERT_TRUE(pump_until_seen([&] { return ready(cancelled); }));
  // Cancelling this command gives a bare JSON null, not an object with a "canceled" field.
  EXPECT_EQ(*cancelled.get(), json(nullptr));
}

// A call made on the main thread itself cannot wait for the loop it runs on.
TEST_F(GtkFileDialogsTest, ACallOnTheMainThreadRunsItsOwnLoop) {
  // Has to be scheduled before the call below, which does not return until answered. It looks
  // every 10 ms from inside that call's loop, cancels the dialog once visible and then removes
  // itself.
  g_timeout_add(
      10,
      [](gpointer) -> gboolean {
        GtkFileChooser* chooser = open_chooser("On the main thread");
        if (chooser == nullptr) return G_SOURCE_CONTINUE;
        respond(chooser, GTK_RESPONSE_CANCEL);
        return G_SOURCE_REMOVE;
      },
      nullptr);
  // Makes this thread the owner of the default main context, as it would be inside a running main
  // loop; the release afterwards balances it.
  g_main_context_acquire(nullptr);
  EXPECT_EQ(dialogs->open_file("On the main thread"), std::nullopt);
  g_main_context_release(nullptr);
}

}  // namespace
}  // namespace tavrix::desktop
