/*
 * Checks the "save as" commands by scripting the dialog's answer, calling the command and then
 * inspecting the folders on disk. The chosen file name determines a new folder beside it: choosing
 * sites/Tower.proj creates sites/Tower with Tower.proj inside. The source project is copied there
 * and the descriptor is written from the content the caller passes. The answer must be set before
 * each call, because the dialog hands it back at once.
 */
#include "project/save_as.h"

#include "project_fixture.h"

namespace tavrix::project::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

class SaveAsTest : public ProjectTest {
 protected:
  // Runs after the base constructor, so home_ is ready. The nested file is there to show that
  // subfolders are copied as well.
  SaveAsTest() {
    write_text(source() / "Plant.proj", R"({"name": "Plant"})");
    write_text(source() / "pages.spg", "[\"p\"]");
    write_text(source() / "sub/notes.txt", "n");
  }
  fs::path source() const { return home_.root() / "work/Plant"; }
  // Not created in advance, so its absence after a cancelled save proves that nothing was written.
  fs::path sites() const { return home_.root() / "sites"; }
  json save(json args) { return call("save_project_as_folder", std::move(args)); }
};

TEST_F(SaveAsTest, CancellingWritesNothing) {
  dialog_->answer = std::nullopt;
  EXPECT_EQ(save({{"srcPath", source().string()}, {"projContent", "{}"}, {"currentName", "Plant"}}),
            (json{{"canceled", true}}));
  // The given target path does not bypass the dialog: the command still asks, and gets the
  // cancelling answer.
  EXPECT_EQ(call("save_project_as", {{"targetFilePath", "/ignored.proj"}, {"projContent", "{}"}}),
            (json{{"canceled", true}}));
  EXPECT_FALSE(fs::exists(sites()));
  // Must stop the test on a mismatch, since both entries are indexed below.
  ASSERT_EQ(dialog_->asked.size(), 2u);
  const SaveDialogRequest& first = dialog_->asked[0];
  EXPECT_EQ(first.title, "프로젝트 다른 이름으로 저장");
  EXPECT_EQ(first.proposed_name, "Plant.proj");
  EXPECT_EQ(first.filter_name, "Tavrix Project");
  EXPECT_EQ(first.extensions, std::vector<std::string>{"proj"});
  // The second call passes no current name, so the proposal falls back to a default.
  EXPECT_EQ(dialog_->asked[1].proposed_name, "NewProject.proj");
}

TEST_F(SaveAsTest, CopiesTheProjectBesideTheChosenFileWithOnlyTheNewDescriptor) {
  dialog_->answer = sites() / "Tower.proj";
  const std::string content = R"({"name": "whatever the front end says"})";
  EXPECT_EQ(save({{"srcPath", source().string()}, {"projContent", content}}),
            (json{{"canceled", false}, {"newDirPath", (sites() / "Tower").string()}, {"newProjName", "Tower"}}));
  // The content is written as passed; the name inside it is not adjusted to "Tower".
  EXPECT_EQ(file_text(sites() / "Tower/Tower.proj"), content);
  EXPECT_EQ(file_text(sites() / "Tower/pages.spg"), "[\"p\"]");
  EXPECT_EQ(file_text(sites() / "Tower/sub/notes.txt"), "n");
  // The source's own descriptor is left out, otherwise the new folder would hold two.
  EXPECT_FALSE(fs::exists(sites() / "Tower/Plant.proj"));
  EXPECT_TRUE(fs::exists(source() / "Plant.proj")) << "the source is untouched";
}

TEST_F(SaveAsTest, WithoutASourceOnlyTheFolderAndDescriptorAreMade) {
  dialog_->answer = sites() / "Fresh.proj";
  EXPECT_EQ(save({{"projContent", "{}"}})["canceled"], false);
  std::vector<fs::path> entries;
  for (const auto& e : fs::recursive_directory_iterator(sites())) entries.push_back(e.path());
  // The order is predictable because each level has a single entry and a folder is visited before
  // its contents.
  EXPECT_EQ(entries, (std::vector<fs::path>{sites() / "Fresh", sites() / "Fresh/Fresh.proj"}));
}

TEST_F(SaveAsTest, SavingOverTheSourceOnlyRewritesTheDescriptor) {
  dialog_->answer = source().parent_path() / "Plant.proj";
  // The trailing slash makes the source path differ as text from the target folder. It must still
  // be recognised as the same folder, or the non-empty target would be refused.
  EXPECT_EQ(save({{"srcPath", source().string() + "/"}, {"projContent", "new"}})["newDirPath"], source().string());
  EXPECT_EQ(file_text(source() / "Plant.proj"), "new");
  EXPECT_EQ(file_text(source() / "pages.spg"), "[\"p\"]");
}

TEST_F(SaveAsTest, AFolderInsideTheSourceDoesNotCopyIntoItself) {
  dialog_->answer = source() / "Copy.proj";  // the new folder is source/Copy
  // The target lies within the tree being copied, so a plain recursive copy could meet its own
  // output and descend into Copy/Copy.
  EXPECT_EQ(save({{"srcPath", source().string()}, {"projContent", "c"}})["newDirPath"], (source() / "Copy").string());
  EXPECT_EQ(file_text(source() / "Copy/pages.spg"), "[\"p\"]");
  EXPECT_EQ(file_text(source() / "Copy/sub/notes.txt"), "n");
  EXPECT_EQ(file_text(source() / "Copy/Copy.proj"), "c");
  EXPECT_FALSE(fs::exists(source() / "Copy/Copy")) << "the copy did not recurse into itself";
  EXPECT_EQ(file_text(source() / "Plant.proj"), R"({"name": "Plant"})");
}

TEST_F(SaveAsTest, AnExistingProjectIsNotOverwritten) {
  write_text(sites() / "Tower/Tower.proj", "theirs");
  write_text(sites() / "Tower/pages.spg", "their pages");
  dialog_->answer = sites() / "Tower.proj";
  // The refusal arrives as a normal reply with an error member; a rejected command would have made
  // call() throw.
  EXPECT_EQ(save({{"srcPath", source().string()}, {"projContent", "mine"}}),
            (json{{"canceled", true}, {"error", kSaveAsTargetExistsText}}));
  EXPECT_EQ(file_text(sites() / "Tower/Tower.proj"), "theirs");
  // Checked besides the descriptor, because the copy would replace this file too if it ran before
  // the refusal.
  EXPECT_EQ(file_text(sites() / "Tower/pages.spg"), "their pages");

  fs::create_directories(sites() / "Empty");  // an empty folder holds nobody's project
  dialog_->answer = sites() / "Empty.proj";
  EXPECT_EQ(save({{"projContent", "mine"}})["canceled"], false);
  EXPECT_EQ(file_text(sites() / "Empty/Empty.proj"), "mine");
}

}  // namespace
}  // namespace tavrix::project::testing
