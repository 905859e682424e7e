/*
 * Checks the process-wide database path: setting it also sets an environment variable, clearing it
 * removes both, and a reader racing a writer gets one of the written paths whole.
 */
#include "core/db_path.h"

#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "testing/temp_home.h"

namespace tavrix::core {
namespace {

TEST(DbPath, HolderMirrorsItsValueToTheEnvironment) {
  testing::TempHome home;
  EXPECT_EQ(db_path_get(), std::nullopt);
  const std::string path = (home.root() / "데이터/scada.db").string();
  db_path_set(path);
  EXPECT_EQ(db_path_get(), path);
  // This has to stop the test on null, since the next line builds a std::string from the pointer.
  ASSERT_NE(std::getenv(kDbPathVariable), nullptr);
  EXPECT_EQ(std::string(std::getenv(kDbPathVariable)), path);
  db_path_clear();
  EXPECT_EQ(db_path_get(), std::nullopt);
  EXPECT_EQ(std::getenv(kDbPathVariable), nullptr);
}

TEST(DbPath, ConcurrentSetAndGetSeeWholeValues) {
  testing::TempHome home;
  const std::string a = "/tmp/a/scada.db";
  // The paths differ in length and content, so a half-written value would equal neither.
  const std::string b = "/tmp/bbbbbbbbbbbbbbbbbbbbbbbb/scada.db";
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) db_path_set(i % 2 ? a : b);
  });
  for (int i = 0; i < 2000; ++i) {
    auto v = db_path_get();
    if (v) {
      EXPECT_TRUE(*v == a || *v == b) << *v;
    }
  }
  writer.join();
}

}  // namespace
}  // namespace tavrix::core
