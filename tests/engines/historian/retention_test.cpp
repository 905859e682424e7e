// The retention sweep over real folders of sparse day files with set modification times.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include "engines/historian/history_rules.h"
#include "engines/historian/retention.h"
#include "testing/temp_home.h"

namespace tavrix::engines::historian {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using database::records::HistoryModel;

constexpr std::uintmax_t kMb = 1024 * 1024;

// File ages and sweeps use the same now_, taken once per test, so an age right at a limit does not
// shift while the test runs.
class RetentionTest : public ::testing::Test {
 protected:
  // A sparse file of `mb` MB last changed `age` before now_.
  fs::path file(const std::string& name, std::uintmax_t mb, std::chrono::seconds age, const fs::path& in = {}) {
    const fs::path folder = in.empty() ? dir_.path() : in;
    fs::create_directories(folder);
    const fs::path p = folder / name;
    std::ofstream(p).close();
    fs::resize_file(p, mb * kMb);
    // Exactly now_ - age, so whole-second ages are what the test says.
    const auto when = std::chrono::duration_cast<std::chrono::nanoseconds>((now_ - age).time_since_epoch()).count();
    // The times are set after the file has its size, since resizing would change them again. The
    // nanoseconds are split into whole seconds and the rest, and access and modification time get
    // the same value.
    const timespec times[2] = {{when / 1000000000, when % 1000000000}, {when / 1000000000, when % 1000000000}};
    EXPECT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    return p;
  }

  // Without arguments the model has no method and no limits, so the sweep's defaults apply.
  HistoryModel model(std::optional<std::string> method = std::nullopt, std::optional<std::uint32_t> days = std::nullopt,
                     std::optional<std::uint32_t> mb = std::nullopt, std::string name = "M") {
    HistoryModel m;
    m.name = std::move(name);
    m.tags = {"T1"};
    m.save_path = dir_.path().string();
    m.save_method = std::move(method);
    m.retention_days = days;
    m.retention_mb = mb;
    return m;
  }

  // Each model here brings its own save path, so the fallback folder is never looked at.
  void sweep(const std::vector<HistoryModel>& models) { run_retention_sweep(models, dir_.path() / "unused", now_); }

  tavrix::testing::TempDir dir_;
  std::chrono::system_clock::time_point now_ = std::chrono::system_clock::now();
};

TEST_F(RetentionTest, SizeLimitRemovesTheOldestUntilTheFolderFits) {
  // 12 files of 100 MB, one day apart: 1200 MB against the default 1000.
  std::vector<fs::path> files;
  for (int day = 1; day <= 12; ++day) {
    char name[32];
    std::snprintf(name, sizeof name, "M_2024-05-%02d.csv", day);
    // Day 1 is 144 hours old and day 12 is 12 hours old, so the dates in the names and the file
    // times give the same order.
    files.push_back(file(name, 100, std::chrono::hours(24) * (13 - day) / 2));
  }
  // These two are older than all the day files and add another 1000 MB. Counted in, they would
  // push more of the model's files out; neither belongs to model M.
  const fs::path notes = file("notes.txt", 500, 1000h);
  const fs::path neighbour = file("Mx_2024-05-01.csv", 500, 1000h);
  // The total goes from 1200 to 1100 to 1000 MB and the removal stops there, because a folder
  // exactly at the limit fits.
  sweep({model()});
  // Removing the two oldest leaves exactly 1000 MB.
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(fs::exists(files[i]), i >= 2) << files[i];
  EXPECT_TRUE(fs::exists(notes));
  EXPECT_TRUE(fs::exists(neighbour));
}

TEST_F(RetentionTest, AgeLimitRemovesEveryOlderFileWhateverTheSize) {
  // Seven days are 604800 seconds. A file has to be older than that to go, so one second more
  // decides between this file and the next.
  const fs::path old_file = file("M_2024-05-01.csv", 0, 604801s);
  const fs::path edge = file("M_2024-05-02.csv", 0, 604800s);
  // A negative age puts the file an hour into the future, which must not count as old.
  const fs::path future = file("M_2024-05-03.csv", 0, -3600s);
  const fs::path in_sub = file("M_2024-04-01.csv", 0, 1000h, dir_.path() / "sub");
  sweep({model(std::nullopt, 7)});
  EXPECT_FALSE(fs::exists(old_file));
  EXPECT_TRUE(fs::exists(edge));
  EXPECT_TRUE(fs::exists(future));
  EXPECT_TRUE(fs::exists(in_sub));  // only files directly in the folder

  // Zero days: anything at least a whole second old goes; a file of this very moment stays.
  const fs::path second_old = file("M_2024-05-04.csv", 0, 1s);
  const fs::path fresh = file("M_2024-05-05.csv", 0, 0s);
  sweep({model(std::nullopt, 0)});
  EXPECT_FALSE(fs::exists(second_old));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(future));
}

TEST_F(RetentionTest, BackupMovesTheFileAndStopKeepsEverything) {
  const fs::path old_file = file("M_2024-05-01.csv", 0, 1000h);
  const fs::path earlier_backup = file("M_2024-05-01.csv", 0, 2000h, dir_.path() / kBackupFolder);
  // The ten bytes mark the earlier backup: a size of 0 below shows that the moved file took its
  // place.
  std::ofstream(earlier_backup) << "older copy";
  sweep({model(kBackupThenDelete, 1)});
  EXPECT_FALSE(fs::exists(old_file));
  EXPECT_EQ(fs::file_size(dir_.path() / kBackupFolder / "M_2024-05-01.csv"), 0u);  // replaced by the moved file
  // The backup folder is never trimmed.
  sweep({model(kBackupThenDelete, 1), model(std::nullopt, 1)});
  // The second model would delete anything over a day old, but the backup lies in a subfolder and
  // stays.
  EXPECT_TRUE(fs::exists(dir_.path() / kBackupFolder / "M_2024-05-01.csv"));

  // This file breaks both limits, 2000 MB against 1 and 1000 hours against one day, so only the
  // method can be what keeps it.
  const fs::path kept_old = file("M_2024-05-02.csv", 2000, 1000h);
  sweep({model(kStopWhenFull, 1, 1)});
  EXPECT_TRUE(fs::exists(kept_old));
  // Any other method deletes.
  sweep({model("something else", 1)});
  EXPECT_FALSE(fs::exists(kept_old));
}

TEST_F(RetentionTest, OnlyTheModelsOwnFilesAndNoFolderIsMade) {
  const fs::path mine = file("M_2024-05-01.csv", 0, 1000h);
  const fs::path other = file("Other_2024-05-01.csv", 0, 1000h);
  const fs::path link = dir_.path() / "M_2024-05-02.csv";
  // The link is named like one of M's files and points to one that is old enough to go. The sweep
  // must neither remove the link nor reach the other model's file through it.
  fs::create_symlink(other, link);
  auto missing = model(std::nullopt, 0);
  missing.save_path = (dir_.path() / "absent").string();
  auto escaping = model(std::nullopt, 0, std::nullopt, "../M");
  // The normal model comes last, so its removed file also shows that a missing folder or an
  // unusable name does not end the sweep for the models after it.
  sweep({missing, escaping, model(std::nullopt, 1)});
  EXPECT_FALSE(fs::exists(mine));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_FALSE(fs::exists(dir_.path() / "absent"));
}

TEST(ModelFolder, SavePathUnlessEmpty) {
  HistoryModel m;
  EXPECT_EQ(model_folder(m, "/d"), fs::path("/d"));
  // An empty path counts the same as none; taken literally, it would mean the working directory.
  m.save_path = "";
  EXPECT_EQ(model_folder(m, "/d"), fs::path("/d"));
  m.save_path = "/x";
  EXPECT_EQ(model_folder(m, "/d"), fs::path("/x"));
}

}  // namespace
}  // namespace tavrix::engines::historian
