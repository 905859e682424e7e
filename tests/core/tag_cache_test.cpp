#include "core/tag_cache.h"

#include <thread>

#include <gtest/gtest.h>

namespace tavrix::core {
namespace {

TEST(TagCache, InsertReplacesAndReplaceAllSwapsTheMap) {
  TagCache cache;
  cache.insert("AI_1", 1.5);
  cache.insert("AI_1", 2.5);
  cache.insert_many({{"AI_2", 3}, {"AI_3", 4}, {"AI_2", 5}});
  EXPECT_EQ(cache.get("AI_1"), 2.5);
  EXPECT_EQ(cache.get("AI_2"), 5);  // the later pair of a batch wins
  EXPECT_EQ(cache.get("ai_1"), std::nullopt);  // ids are exact
  EXPECT_EQ(cache.size(), 3u);

  TagCache::Map before = cache.snapshot();
  cache.remove("AI_3");
  EXPECT_EQ(before.count("AI_3"), 1u) << "a snapshot is a copy";
  cache.replace_all({{"B", 1}});
  EXPECT_EQ(cache.snapshot(), (TagCache::Map{{"B", 1}}));
  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
}

TEST(TagCache, ConcurrentInsertsAreAllKept) {
  TagCache cache;
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&cache, t] {
      for (int i = 0; i < 500; ++i) {
        cache.insert("T" + std::to_string(t) + "_" + std::to_string(i), i);
        if (i % 50 == 0) {
          EXPECT_LE(cache.snapshot().size(), 2000u);
        }
      }
    });
  }
  for (auto& w : writers) w.join();
  EXPECT_EQ(cache.size(), 2000u);
  EXPECT_EQ(cache.get("T3_499"), 499);
}

}  // namespace
}  // namespace tavrix::core
