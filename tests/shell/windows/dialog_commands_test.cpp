/*
 * Runs the file and folder dialog commands through a real registry, with a fake in place of the
 * desktop dialogs. A test sets the fake's answer, calls a command by name with JSON arguments,
 * then checks the JSON reply, the request the fake recorded and the file on disk. An answer
 * without a value stands for a cancelled dialog. Answers stay set from one call to the next, so
 * later steps of a test build on earlier ones.
 */
#include "shell/windows/dialog_commands.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ipc/registry.h"
#include "shell/signing_fixture.h"
#include "testing/temp_home.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::file_text;
using testing::write_text;

// Answers each dialog with what the test chose and records what it was asked.
class FakeDialogs final : public FileDialogs {
 public:
  // Left empty, an answer means the user cancelled; open_many_answer can also hold an empty list,
  // which leads to a different reply.
  std::optional<fs::path> save_answer;
  std::optional<fs::path> open_answer;
  std::optional<std::vector<fs::path>> open_many_answer;
  std::optional<fs::path> folder_answer;

  std::vector<SaveDialogRequest> saves;
  std::vector<std::string> titles;
  std::vector<std::optional<std::string>> start_folders;

  std::optional<fs::path> save_file(const SaveDialogRequest& request) override {
    saves.push_back(request);
    return save_answer;
  }
  std::optional<fs::path> open_file(const std::string& title) override {
    titles.push_back(title);
    return open_answer;
  }
  std::optional<std::vector<fs::path>> open_files(const std::string& title) override {
    titles.push_back(title);
    return open_many_answer;
  }
  std::optional<fs::path> select_folder(const std::string& title, const std::optional<std::string>& start) override {
    titles.push_back(title);
    start_folders.push_back(start);
    return folder_answer;
  }
};

// Shares the fake with the registry, so a test can change its answers after the commands are
// registered.
struct DialogFixture {
  tavrix::testing::TempDir dir;
  std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
  ipc::Registry registry;
  DialogFixture() { register_dialog_commands(registry, dialogs); }
  Result<json> call(const std::string& name, json args = json::object()) {
    return registry.call(name, std::move(args)).get();
  }
};

TEST(DialogCommands, SaveDialogsTakeTheirOptionsAndWriteTheChosenFile) {
  DialogFixture f;
  // The folder out does not exist yet; the command has to make it before it can write.
  const fs::path target = f.dir.path() / "out/report.csv";

  // Cancelled: nothing is written.
  EXPECT_EQ(*f.call("save_file", {{"options", json::object()}}), (json{{"canceled", true}}));
  // ASSERT stops the test here if no request came, since the next lines index into the list.
  ASSERT_EQ(f.dialogs->saves.size(), 1u);
  EXPECT_EQ(f.dialogs->saves[0].title, kSaveFileTitle);
  EXPECT_EQ(f.dialogs->saves[0].proposed_name, std::nullopt);
  EXPECT_TRUE(f.dialogs->saves[0].filters.empty());

  f.dialogs->save_answer = target;
  // The first filter loses its extension 5, which is not text, and the second is dropped whole
  // because it has no name, leaving Excel with xlsx.
  const json options = {{"title", "보고서 저장"},
                        {"defaultPath", "report.csv"},
                        {"content", "시간,값\n"},
                        {"filters", {{{"name", "Excel"}, {"extensions", {"xlsx", 5}}}, {{"extensions", {"csv"}}}}}};
  EXPECT_EQ(*f.call("save_file", {{"options", options}}), (json{{"canceled", false}, {"filePath", target.string()}}));
  EXPECT_EQ(f.dialogs->saves[1].title, "보고서 저장");
  EXPECT_EQ(f.dialogs->saves[1].proposed_name, "report.csv");
  EXPECT_EQ(f.dialogs->saves[1].filters, (std::vector<FileFilter>{{"Excel", {"xlsx"}}}));
  EXPECT_EQ(file_text(target), "시간,값\n");

  // Empty options write an empty file; a title of the wrong type falls back.
  EXPECT_EQ((*f.call("save_file", {{"options", {{"title", 3}}}}))["canceled"], false);
  EXPECT_EQ(f.dialogs->saves[2].title, kSaveFileTitle);
  EXPECT_EQ(file_text(target), "");

  // Bytes as they are, no filters even when asked.
  EXPECT_EQ(*f.call("save_binary_file", {{"options", {{"filters", options["filters"]}}}, {"bytes", {0, 255, 10, 65}}}),
            (json{{"canceled", false}, {"filePath", target.string()}}));
  // The length is given because the text begins with a zero byte, where a plain C string would
  // end.
  EXPECT_EQ(file_text(target), std::string("\x00\xff\x0a\x41", 4));
  EXPECT_TRUE(f.dialogs->saves[3].filters.empty());
  // 256 does not fit in a byte, so the whole call fails.
  EXPECT_FALSE(f.call("save_binary_file", {{"options", json::object()}, {"bytes", {1, 256}}}));
  EXPECT_FALSE(f.call("save_file", json::object()));  // options is required
}

TEST(DialogCommands, AFailedWriteIsReportedNotCalledSaved) {
  DialogFixture f;
  write_text(f.dir.path() / "plain-file", "x");
  f.dialogs->save_answer = f.dir.path() / "plain-file/inside.txt";  // a file where a folder must be
  // The dialog did return a path, so the reply carries it along with the error, and canceled is
  // true although the user cancelled nothing.
  const json reply = *f.call("save_file", {{"options", {{"content", "data"}}}});
  EXPECT_EQ(reply["canceled"], true);
  EXPECT_EQ(reply["filePath"], (f.dir.path() / "plain-file/inside.txt").string());
  EXPECT_TRUE(reply.contains("error"));
}

TEST(DialogCommands, OpenDialogsReadUtf8TextAndLeaveOutTheRest) {
  DialogFixture f;
  const fs::path text = f.dir.path() / "a.json";
  const fs::path second = f.dir.path() / "b.txt";
  const fs::path binary = f.dir.path() / "c.bin";
  write_text(text, "{\"이름\": 1}");
  write_text(second, "second");
  // Three bytes with an explicit length, as the last is zero; 0xFF cannot occur in UTF-8, so the
  // file does not count as text.
  write_text(binary, std::string("\xff\xfe\x00", 3));

  EXPECT_EQ(*f.call("open_file", {{"options", {{"filters", "ignored"}}}}), (json{{"canceled", true}}));
  EXPECT_EQ(f.dialogs->titles.back(), kOpenFileTitle);
  f.dialogs->open_answer = text;
  EXPECT_EQ(*f.call("open_file", {{"options", {{"title", "열기"}}}}),
            (json{{"canceled", false}, {"filePath", text.string()}, {"content", "{\"이름\": 1}"}}));
  EXPECT_EQ(f.dialogs->titles.back(), "열기");
  // A file that is not UTF-8 and one that is gone get the same kind of answer: the path without
  // content.
  f.dialogs->open_answer = binary;
  EXPECT_EQ(*f.call("open_file", {{"options", json::object()}}), (json{{"canceled", false}, {"filePath", binary.string()}}));
  f.dialogs->open_answer = f.dir.path() / "gone.txt";
  EXPECT_EQ(*f.call("open_file", {{"options", json::object()}}),
            (json{{"canceled", false}, {"filePath", (f.dir.path() / "gone.txt").string()}}));

  EXPECT_EQ(*f.call("open_files_multiple", {{"options", json::object()}}), (json{{"canceled", true}}));
  EXPECT_EQ(f.dialogs->titles.back(), kOpenFilesTitle);
  // The binary file sits in the middle to show that it is skipped without disturbing the order of
  // the others.
  f.dialogs->open_many_answer = std::vector<fs::path>{second, binary, text};
  EXPECT_EQ(*f.call("open_files_multiple", {{"options", {{"title", "not read"}}}}),
            (json{{"canceled", false},
                  {"files", {{{"filePath", second.string()}, {"content", "second"}},
                             {{"filePath", text.string()}, {"content", "{\"이름\": 1}"}}}}}));
  EXPECT_EQ(f.dialogs->titles.back(), kOpenFilesTitle);
  // An empty choice is not a cancel: the reply has canceled false and an empty list.
  f.dialogs->open_many_answer = std::vector<fs::path>{};
  EXPECT_EQ(*f.call("open_files_multiple", {{"options", json::object()}}), (json{{"canceled", false}, {"files", json::array()}}));
}

TEST(DialogCommands, FolderDialogsAnswerThePathOrNull) {
  DialogFixture f;
  EXPECT_EQ(*f.call("select_folder"), json(nullptr));
  EXPECT_EQ(f.dialogs->titles.back(), kSelectFolderTitle);
  EXPECT_EQ(f.dialogs->start_folders.back(), std::nullopt);
  f.dialogs->folder_answer = fs::path("/home/u/\xff-plant");  // not UTF-8
  // JSON text must be UTF-8, so the byte 0xFF comes back as U+FFFD, the three bytes EF BF BD; the
  // rest of the path is kept.
  EXPECT_EQ(*f.call("select_folder", {{"title", "폴더"}, {"defaultPath", "/home/u"}}), json("/home/u/\xEF\xBF\xBD-plant"));
  EXPECT_EQ(f.dialogs->titles.back(), "폴더");
  EXPECT_EQ(f.dialogs->start_folders.back(), "/home/u");
  EXPECT_EQ(*f.call("select_project_folder"), json("/home/u/\xEF\xBF\xBD-plant"));
  EXPECT_EQ(f.dialogs->titles.back(), kSelectProjectFolderTitle);
}

// The headless dialogs answer without a value, so the save and open commands reply canceled and
// the folder commands reply null.
TEST(DialogCommands, WithoutWindowsEveryDialogIsCancelled) {
  ipc::Registry registry;
  register_dialog_commands(registry, make_headless_file_dialogs());
  EXPECT_EQ(*registry.call("save_file", {{"options", json::object()}}).get(), (json{{"canceled", true}}));
  EXPECT_EQ(*registry.call("save_binary_file", {{"options", json::object()}, {"bytes", json::array()}}).get(),
            (json{{"canceled", true}}));
  EXPECT_EQ(*registry.call("open_file", {{"options", json::object()}}).get(), (json{{"canceled", true}}));
  EXPECT_EQ(*registry.call("open_files_multiple", {{"options", json::object()}}).get(), (json{{"canceled", true}}));
  EXPECT_EQ(*registry.call("select_folder").get(), json(nullptr));
  EXPECT_EQ(*registry.call("select_project_folder").get(), json(nullptr));
}

}  // namespace
}  // namespace tavrix::shell
