#include "core/file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::core {
namespace {

namespace fs = std::filesystem;

using tavrix::testing::file_text;

TEST(WriteFileAtomically, ReplacesTheFileWithItsModeAndLeavesNoTemporaryFile) {
  tavrix::testing::TempDir dir;
  const fs::path target = dir.path() / "data" / "copy.txt";
  ASSERT_TRUE(write_file_atomically(target, "first", kSharedFileMode).ok());
  EXPECT_EQ(file_text(target), "first");
  EXPECT_EQ(tavrix::testing::file_mode(target), 0644u);
  ASSERT_TRUE(write_file_atomically(target, std::string("second\0bytes", 12), kPrivateFileMode).ok());
  EXPECT_EQ(file_text(target), std::string("second\0bytes", 12));
  EXPECT_EQ(tavrix::testing::file_mode(target), 0600u);
  ASSERT_TRUE(write_file_atomically(target, "", kPrivateFileMode).ok());
  EXPECT_EQ(file_text(target), "");
  for (const auto& entry : fs::directory_iterator(target.parent_path())) EXPECT_EQ(entry.path(), target);
}

TEST(WriteFileAtomically, AFailureNamesThePathAndKeepsTheOldFile) {
  tavrix::testing::TempDir dir;
  const fs::path target = dir.path() / "copy.txt";
  ASSERT_TRUE(write_file_atomically(target, "kept").ok());
  // A folder in the way of the target: the rename fails, the temporary file goes.
  const fs::path blocked = dir.path() / "folder";
  fs::create_directories(blocked / "inside");
  auto st = write_file_atomically(blocked, "new");
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.error().find(blocked.string()), std::string::npos) << st.error();
  EXPECT_EQ(file_text(target), "kept");
  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(dir.path())) entries += entry.path() != target && entry.path() != blocked;
  EXPECT_EQ(entries, 0u);
}

TEST(AppendFileSynced, AppendsAndNarrowsTheMode) {
  tavrix::testing::TempDir dir;
  const fs::path target = dir.path() / "notes.txt";
  { std::ofstream(target) << "a\n"; }
  ::chmod(target.c_str(), 0666);
  ASSERT_TRUE(append_file_synced(target, "b\n", kPrivateFileMode).ok());
  EXPECT_EQ(file_text(target), "a\nb\n");
  EXPECT_EQ(tavrix::testing::file_mode(target), 0600u);
}

}  // namespace
}  // namespace tavrix::core
