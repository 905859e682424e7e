/*
 * Drives the freshness tracker with hand-made time points, so limits can be tested to the
 * millisecond without sleeping. A read or an expectation starts a tag's live period, and state()
 * judges the tag at the time it is given.
 */
#include "core/tag_freshness.h"

#include <gtest/gtest.h>

#include "core/tag_cache.h"

namespace tavrix::core {
namespace {

using namespace std::chrono_literals;
using State = TagFreshness::State;
const TagFreshness::Clock::time_point t0{};

TEST(TagFreshness, AReadValueIsLiveForThreePeriodsAndNeverLessThanSixSeconds) {
  // Three periods of 5 s give 15 s; three of 500 ms give 1.5 s, which is raised to the 6 s floor.
  EXPECT_EQ(TagFreshness::live_for(5s), 15s);
  EXPECT_EQ(TagFreshness::live_for(500ms), 6s);
  TagFreshness f;
  f.read({"A"}, 5s, t0);
  EXPECT_EQ(f.state("A", t0 + 15s), State::kLive);
  EXPECT_EQ(f.state("A", t0 + 15s + 1ms), State::kStale);
  f.read({"A"}, 5s, t0 + 20s);
  EXPECT_EQ(f.state("A", t0 + 21s), State::kLive) << "a new read makes it live again";
}

TEST(TagFreshness, ATagNoEnginePollsIsNotJudged) {
  TagFreshness f;
  f.read({"A"}, 1s, t0);
  EXPECT_EQ(f.state("B", t0), State::kNotPolled);
  f.clear();
  EXPECT_EQ(f.state("A", t0), State::kNotPolled) << "another project: nothing known";
}

TEST(TagFreshness, AnExpectedTagNeverReadTurnsStaleAfterItsPeriodAndAKnownOneKeepsItsRead) {
  TagFreshness f;
  f.read({"A"}, 1s, t0);
  f.expect({"A", "B"}, 1s, t0 + 5s);
  // B counts from the expect call: 5 s plus the 6 s floor keeps it live through t0 + 11 s. A still
  // counts from its read at t0 and ends at 6 s.
  EXPECT_EQ(f.state("B", t0 + 5s), State::kLive) << "given its period to answer";
  EXPECT_EQ(f.state("B", t0 + 11s + 1ms), State::kStale);
  EXPECT_EQ(f.state("A", t0 + 6s + 1ms), State::kStale) << "expecting it again did not refresh A";
}

TEST(TagFreshness, TheTagCacheStartsAfreshWhenAllItsValuesAreReplaced) {
  TagCache cache;
  cache.freshness().read({"A"}, 1s, t0);
  cache.replace_all({});
  EXPECT_EQ(cache.freshness().state("A", t0), State::kNotPolled);
}

}  // namespace
}  // namespace tavrix::core
