/*
 * Exercises the log of system messages, a JSON array in one file with the newest entry in front
 * and at most 100 entries. Adding an entry reads the array, changes it and replaces the file, so
 * the tests look at the parsed entries as well as the raw text. Content that is not a readable
 * array counts as empty: adding replaces it, while resolving leaves it alone. Since several
 * processes may write to the same file, the last test lets them compete.
 */
#include "core/system_log.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::core {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using tavrix::testing::file_text;

using tavrix::testing::write_text;

SystemLogEntry numbered(int n) { return SystemLogEntry{"error " + std::to_string(n), "s", "c", false, "2024-01-02 03:04:05"}; }

TEST(SystemLog, KeepsTheNewestHundredFirstWithKeysInAlphabeticalOrder) {
  testing::TempHome home;
  const fs::path file = home.documents() / "Tavrix/logs/system_log.json";
  // `append_system_log` takes no path, so this must hold for it to write to the same file as the
  // calls that name `file`.
  ASSERT_EQ(system_log_path(), file);
  // Fills the log exactly to its limit, so the one append that follows has to push out one entry.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(add_system_log_entry(file, numbered(i)));
  ASSERT_EQ(read_system_log(file).size(), 100u);

  ASSERT_TRUE(append_system_log("[ERROR] newest", "the stack", "the component"));
  const json entries = read_system_log(file);
  ASSERT_EQ(entries.size(), 100u);
  EXPECT_EQ(entries[0]["error"], "[ERROR] newest");
  EXPECT_EQ(entries[0]["stack"], "the stack");
  EXPECT_EQ(entries[0]["componentStack"], "the component");
  EXPECT_EQ(entries[0]["resolved"], false);
  // The time is that of the write, so only its length, 19 characters, can be compared.
  EXPECT_EQ(entries[0]["time"].get<std::string>().size(), std::string("2024-01-02 03:04:05").size());
  EXPECT_EQ(entries[1]["error"], "error 99");
  EXPECT_EQ(entries[99]["error"], "error 1");  // "error 0", the oldest, is gone

  // Indented by two blanks, keys of each entry in alphabetical order.
  const std::string text = file_text(file);
  // `rfind` with start position 0 can match only at the very beginning, so a result of 0 means
  // that the file starts with this text. The pattern stops before the time, which differs from run
  // to run.
  EXPECT_EQ(text.rfind("[\n  {\n    \"componentStack\": \"the component\",\n    \"error\": \"[ERROR] newest\",\n"
                       "    \"resolved\": false,\n    \"stack\": \"the stack\",\n    \"time\": \"",
                       0),
            0u)
      << text.substr(0, 200);
  // A remaining temporary file would mean that the new text was not renamed over the log.
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST(SystemLog, ResolveMarksOnlyAnExistingObjectEntry) {
  testing::TempHome home;
  const fs::path file = home.documents() / "Tavrix/logs/system_log.json";
  write_text(file, R"([{"error":"no resolved key"}, 7, {"error":"b","resolved":false}])");

  // The entry has no `resolved` key yet; resolving adds it.
  ASSERT_TRUE(resolve_system_log(file, 0));
  ASSERT_TRUE(resolve_system_log(file, 1));   // not an object: left as it is
  ASSERT_TRUE(resolve_system_log(file, 99));  // past the end: nothing written
  EXPECT_EQ(read_system_log(file), json::parse(R"([{"error":"no resolved key","resolved":true}, 7,
                                                   {"error":"b","resolved":false}])"));

  ASSERT_TRUE(resolve_system_log(file, 2));
  EXPECT_EQ(read_system_log(file)[2]["resolved"], true);

  // A file that is not an array is never rewritten by resolve.
  write_text(file, "{}");
  // Success is reported even though nothing changes, and the foreign content survives.
  ASSERT_TRUE(resolve_system_log(file, 0));
  EXPECT_EQ(file_text(file), "{}");
}

TEST(SystemLog, UnreadableShapesCountAsEmptyAndAreReplacedAtTheNextWrite) {
  testing::TempHome home;
  const fs::path file = home.documents() / "Tavrix/logs/system_log.json";
  // Balanced brackets, but nested 100,000 deep, which could exhaust the stack of a recursive
  // reader. It must read as empty, like broken text.
  const std::string too_deep = std::string(100000, '[') + std::string(100000, ']');
  for (const std::string& content : {std::string("{}"), std::string("not json"), std::string("[1,"), too_deep}) {
    // Cut to 20 characters because the deep case is 200,000 long.
    SCOPED_TRACE(content.substr(0, 20));
    write_text(file, content);
    EXPECT_EQ(read_system_log(file), json::array());
    ASSERT_TRUE(append_system_log("x"));
    const json entries = read_system_log(file);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["error"], "x");
  }
  EXPECT_EQ(read_system_log(home.root() / "missing.json"), json::array());
}

TEST(SystemLog, ClearRemovesTheFileUntilTheNextEntry) {
  testing::TempHome home;
  const fs::path file = home.documents() / "Tavrix/logs/system_log.json";
  ASSERT_TRUE(append_system_log("one"));
  ASSERT_TRUE(fs::exists(file));
  ASSERT_TRUE(clear_system_log(file));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(read_system_log(file), json::array());
  EXPECT_TRUE(clear_system_log(file));  // already gone: not an error
  ASSERT_TRUE(append_system_log("two"));
  EXPECT_EQ(read_system_log(file).size(), 1u);
}

TEST(SystemLog, WithoutDocumentsNothingIsWritten) {
  testing::TempHome home;
  ::unsetenv("HOME");
  EXPECT_EQ(system_log_path(), std::nullopt);
  // The relative path is a separate fallback; the append below does not use it and reports the
  // missing Documents folder.
  EXPECT_EQ(system_log_path_or_relative(), fs::path("Tavrix/logs/system_log.json"));
  auto st = append_system_log("lost");
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error(), kNoDocumentsText);
}

// Two processes, each with two threads, append at once: the lock around read-modify-rename
// keeps every entry.
TEST(SystemLog, ConcurrentWritersInTwoProcessesLoseNoEntry) {
  testing::TempHome home;
  const fs::path file = home.documents() / "Tavrix/logs/system_log.json";
  constexpr int kPerWriter = 20;
  auto write_batch = [&](const std::string& who) {
    bool ok = true;
    // The append stands before `&& ok`, so one failure does not skip the remaining entries.
    for (int i = 0; i < kPerWriter; ++i)
      ok = add_system_log_entry(file, SystemLogEntry{who + " " + std::to_string(i), "", "", false, ""}).ok() && ok;
    return ok;
  };
  auto write_from_two_threads = [&](const std::string& who) {
    bool second_ok = false;
    // `second_ok` is written by the thread and may be read only after `join`, which also has to
    // come before the thread object is destroyed.
    std::thread second([&] { second_ok = write_batch(who + "-b"); });
    const bool first_ok = write_batch(who + "-a");
    second.join();
    return first_ok && second_ok;
  };

  // The fork comes before the writer threads are started, because a child process receives only
  // the thread that called `fork`.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // `_exit` ends the child without running destructors or the parent's checks, so it does not
  // clean up the temporary home the parent still uses. The result travels in the exit status.
  if (child == 0) _exit(write_from_two_threads("child") ? 0 : 1);
  const bool parent_ok = write_from_two_threads("parent");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(parent_ok);

  const json entries = read_system_log(file);
  // Four writers with 20 entries each make 80, which stays below the limit of 100, so a missing
  // entry can only be a lost write. The set then shows that all 80 texts differ.
  ASSERT_EQ(entries.size(), 4u * kPerWriter);
  std::set<std::string> seen;
  for (const auto& e : entries) seen.insert(e["error"].get<std::string>());
  EXPECT_EQ(seen.size(), 4u * kPerWriter);
}

}  // namespace
}  // namespace tavrix::core
