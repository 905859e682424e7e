/*
 * Checks writing a file through a temporary file and a rename, both in one call and in pieces
 * through a writer object, and also appending to a file in place. The writer is opened, written to
 * and then committed; until the commit the target keeps its old content, and dropping the writer
 * discards the new bytes. The tests compare contents, permission bits and the entries of the
 * folder, where a forgotten temporary file would show.
 */
#include "core/file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::core {
namespace {

namespace fs = std::filesystem;

using tavrix::testing::file_text;

TEST(WriteFileAtomically, ReplacesTheFileWithItsModeAndLeavesNoTemporaryFile) {
  tavrix::testing::TempDir dir;
  // Nothing here creates the "data" folder, so the write itself has to.
  const fs::path target = dir.path() / "data" / "copy.txt";
  ASSERT_TRUE(write_file_atomically(target, "first", kSharedFileMode).ok());
  EXPECT_EQ(file_text(target), "first");
  EXPECT_EQ(tavrix::testing::file_mode(target), 0644u);
  // The length 12 counts the embedded zero byte (6 + 1 + 5), at which a plain literal would be
  // cut. The mode comes from this call and not from the file being replaced: 0644 becomes 0600.
  ASSERT_TRUE(write_file_atomically(target, std::string("second\0bytes", 12), kPrivateFileMode).ok());
  EXPECT_EQ(file_text(target), std::string("second\0bytes", 12));
  EXPECT_EQ(tavrix::testing::file_mode(target), 0600u);
  ASSERT_TRUE(write_file_atomically(target, "", kPrivateFileMode).ok());
  EXPECT_EQ(file_text(target), "");
  // A temporary file left beside the target would be an entry with another path and fail here.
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
  // The comparison adds 1 for an entry that is neither the old file nor the blocking folder, so
  // the sum counts leftovers.
  for (const auto& entry : fs::directory_iterator(dir.path())) entries += entry.path() != target && entry.path() != blocked;
  EXPECT_EQ(entries, 0u);
}

TEST(AppendFileSynced, AppendsAndNarrowsTheMode) {
  tavrix::testing::TempDir dir;
  const fs::path target = dir.path() / "notes.txt";
  { std::ofstream(target) << "a\n"; }
  ::chmod(target.c_str(), 0666);
  // The file already exists with mode 0666, and a mode passed to open() counts only when a file is
  // created, so 0600 afterwards shows that the mode is set on existing files too.
  ASSERT_TRUE(append_file_synced(target, "b\n", kPrivateFileMode).ok());
  EXPECT_EQ(file_text(target), "a\nb\n");
  EXPECT_EQ(tavrix::testing::file_mode(target), 0600u);
}

std::vector<fs::path> entries_of(const fs::path& folder) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path().filename());
  // Directory iteration has no fixed order, so the names are sorted to make the lists comparable.
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST(AtomicFileWriter, PiecesReplaceTheTargetOnlyAtCommit) {
  tavrix::testing::TempDir dir;
  const fs::path target = dir.path() / "entry.json";
  { std::ofstream(target) << "old"; }
  auto writer = AtomicFileWriter::open(target, kPrivateFileMode);
  ASSERT_TRUE(writer.ok()) << writer.error();
  ASSERT_TRUE(writer->write("new ").ok());
  // The trailing zero byte is part of this piece, so the result below has 4 + 6 = 10 bytes.
  ASSERT_TRUE(writer->write(std::string("bytes\0", 6)).ok());
  EXPECT_EQ(file_text(target), "old");  // readers see the old file until the rename
  ASSERT_TRUE(writer->commit().ok());
  EXPECT_EQ(file_text(target), std::string("new bytes\0", 10));
  EXPECT_EQ(tavrix::testing::file_mode(target), 0600u);
  EXPECT_EQ(entries_of(dir.path()), std::vector<fs::path>{"entry.json"});
}

TEST(AtomicFileWriter, DroppedBeforeItsCommitLeavesTheTargetAndNoTemporaryFile) {
  tavrix::testing::TempDir dir;
  const fs::path target = dir.path() / "entry.json";
  { std::ofstream(target) << "old"; }
  {
    auto writer = AtomicFileWriter::open(target);
    ASSERT_TRUE(writer.ok()) << writer.error();
    ASSERT_TRUE(writer->write("half").ok());
    // Closing is not committing: the bytes are complete in the temporary file, but the end of the
    // scope must still discard them.
    ASSERT_TRUE(writer->close(false).ok());
  }
  EXPECT_EQ(file_text(target), "old");
  EXPECT_EQ(entries_of(dir.path()), std::vector<fs::path>{"entry.json"});
}

TEST(AtomicFileWriter, ALinkAtTheTargetIsReplacedNotFollowed) {
  tavrix::testing::TempDir dir;
  const fs::path outside = dir.path() / "outside.txt";
  { std::ofstream(outside) << "outside"; }
  const fs::path target = dir.path() / "entry.json";
  // The rename replaces the folder's entry, which is the link itself. Opening the target for
  // writing would follow the link and change outside.txt.
  fs::create_symlink(outside, target);
  auto writer = AtomicFileWriter::open(target);
  ASSERT_TRUE(writer.ok()) << writer.error();
  ASSERT_TRUE(writer->write("inside").ok());
  ASSERT_TRUE(writer->commit(false).ok());
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(file_text(target), "inside");
  EXPECT_EQ(file_text(outside), "outside");
}

TEST(AtomicFileWriter, AMissingFolderFailsWithTheSystemReason) {
  tavrix::testing::TempDir dir;
  auto writer = AtomicFileWriter::open(dir.path() / "missing" / "entry.json");
  ASSERT_FALSE(writer.ok());
  // Unlike write_file_atomically, which names the path, open() reports the bare system message. It
  // also does not create the missing folder.
  EXPECT_EQ(writer.error(), std::system_category().message(ENOENT));
}

}  // namespace
}  // namespace tavrix::core
