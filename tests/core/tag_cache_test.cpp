#include "core/tag_cache.h"

#include <cmath>
#include <functional>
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

// Remembered places must never outlive their entries: after a remove, clear or replace_all
// (and for another cache, or a place number given to another key) the value lands by its id.
TEST(TagCache, PlacedInsertsLandByIdAfterEveryRemoval) {
  using V = TagCache::PlacedValue;
  TagCache cache;
  TagCache::Places places;
  cache.insert_many(std::vector<V>{{"A", 1, 0}, {"B", 2, 1}, {"A", 3, 0}}, places);
  EXPECT_EQ(cache.snapshot(), (TagCache::Map{{"A", 3}, {"B", 2}}));  // the later value wins

  cache.remove("A");
  cache.insert("A", 9);
  cache.insert_many(std::vector<V>{{"A", 4, 0}, {"B", 5, 1}}, places);
  EXPECT_EQ(cache.snapshot(), (TagCache::Map{{"A", 4}, {"B", 5}}));

  cache.insert_many(std::vector<V>{{"C", 6, 0}}, places);  // place 0 now names another key
  EXPECT_EQ(cache.snapshot(), (TagCache::Map{{"A", 4}, {"B", 5}, {"C", 6}}));

  cache.clear();
  cache.insert_many(std::vector<V>{{"B", 7, 1}}, places);
  EXPECT_EQ(cache.snapshot(), (TagCache::Map{{"B", 7}}));

  cache.replace_all({{"B", 1}, {"D", 2}});
  cache.insert_many(std::vector<V>{{"B", 8, 1}}, places);
  EXPECT_EQ(cache.snapshot(), (TagCache::Map{{"B", 8}, {"D", 2}}));

  TagCache other;
  other.insert_many(std::vector<V>{{"B", 10, 1}}, places);
  EXPECT_EQ(other.snapshot(), (TagCache::Map{{"B", 10}}));
  EXPECT_EQ(cache.get("B"), 8) << "a place remembered in one cache is not used in another";

  // Many keys: the map rehashes while places are remembered.
  std::vector<V> many;
  for (std::uint32_t i = 0; i < 2000; ++i) many.push_back({"T" + std::to_string(i), double(i), i});
  cache.insert_many(many, places);
  for (auto& v : many) v.value += 1;
  cache.insert_many(many, places);
  EXPECT_EQ(cache.size(), 2002u);
  EXPECT_EQ(cache.get("T0"), 1);
  EXPECT_EQ(cache.get("T1999"), 2000);
}

// The version is how a reader knows it may keep what it built from the map: every write path
// that changes a value moves it on, and storing what an entry already holds does not.
TEST(TagCache, VersionMovesOnExactlyWhenTheMapChanges) {
  using V = TagCache::PlacedValue;
  TagCache cache;
  TagCache::Places places;
  const double nan = std::nan("");
  struct Step {
    const char* name;
    std::function<void()> write;
    bool changes;
  };
  const Step steps[] = {
      {"new key", [&] { cache.insert("A", 1); }, true},
      {"same value", [&] { cache.insert("A", 1); }, false},
      {"new value", [&] { cache.insert("A", 2); }, true},
      {"zero", [&] { cache.insert("Z", 0.0); }, true},
      {"negative zero", [&] { cache.insert("Z", -0.0); }, true},
      {"-0.0 again", [&] { cache.insert("Z", -0.0); }, false},
      {"NaN", [&] { cache.insert("N", nan); }, true},
      {"NaN again", [&] { cache.insert("N", nan); }, false},
      {"batch, same values", [&] { cache.insert_many({{"A", 2}, {"Z", -0.0}}); }, false},
      {"batch, one new value", [&] { cache.insert_many({{"A", 2}, {"Z", 5}}); }, true},
      {"placed, new keys", [&] { cache.insert_many(std::vector<V>{{"P", 1, 0}, {"Q", 2, 1}}, places); }, true},
      {"placed, same values", [&] { cache.insert_many(std::vector<V>{{"P", 1, 0}, {"Q", 2, 1}}, places); }, false},
      {"placed, new value", [&] { cache.insert_many(std::vector<V>{{"P", 1, 0}, {"Q", 3, 1}}, places); }, true},
      {"placed, key moved", [&] { cache.insert_many(std::vector<V>{{"A", 2, 0}}, places); }, false},
      {"remove", [&] { cache.remove("P"); }, true},
      {"remove absent", [&] { cache.remove("P"); }, false},
      {"replace_all", [&] { cache.replace_all({{"A", 2}}); }, true},
      {"clear", [&] { cache.clear(); }, true},
      {"clear empty", [&] { cache.clear(); }, false},
  };
  for (const auto& step : steps) {
    const auto before = cache.version();
    step.write();
    EXPECT_EQ(cache.version() != before, step.changes) << step.name;
    std::size_t seen = 0;
    EXPECT_EQ(cache.read([&](const TagCache::Map& map) { seen = map.size(); }), cache.version()) << step.name;
    EXPECT_EQ(seen, cache.size()) << step.name;
  }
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
