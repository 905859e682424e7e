/*
 * Feeds the chunks of a download to UpdateProgress with made-up times and checks which percents
 * come back. The object adds up the lengths itself, so the chunks of one download must go to one
 * object in order. A percent comes out when it rises, or again once more than 200 ms have passed
 * since the last report or the start.
 */
#include "shell/update/update_progress.h"

#include <gtest/gtest.h>

namespace tavrix::shell {
namespace {

using std::chrono::milliseconds;

// Each chunk: its length and the time since the download began; the percents reported.
TEST(UpdateProgress, ReportsRisesAndRepeatsOnlyAfterAQuietSpell) {
  struct Chunk {
    std::uint64_t length;
    int at_ms;
  };
  struct Case {
    const char* name;
    std::optional<std::uint64_t> total;
    std::vector<Chunk> chunks;
    std::vector<int> want;
  };
  // In the 201 ms case 100 of 1000 gives 10; at 201 ms the value comes again and restarts the
  // wait, so 300 ms (99 later) is silent and 402 ms (201 later) reports.
  const Case cases[] = {
      {"four quarters", 1000, {{250, 10}, {250, 20}, {250, 30}, {250, 40}}, {25, 50, 75, 100}},
      {"no length", std::nullopt, {{250, 10}, {250, 500}, {500, 900}}, {}},
      {"below one percent", 10000, {{10, 1}, {10, 2}, {80, 3}}, {1}},
      {"jump of several percent sends the new value", 1000, {{10, 1}, {300, 2}}, {1, 31}},
      {"200 ms still: nothing", 1000, {{100, 0}, {1, 200}}, {10}},
      {"201 ms still: the same value again", 1000, {{100, 0}, {1, 201}, {1, 300}, {1, 402}}, {10, 10, 10}},
      {"whole number cut, not rounded", 1000, {{19, 1}, {990, 2}}, {1, 100}},
      {"a wrong length never passes 100", 100, {{150, 1}, {50, 2}}, {100}},
      {"first chunk under a percent after a quiet start", 10000, {{1, 250}}, {0}},
  };
  for (const auto& c : cases) {
    const auto start = UpdateProgress::Clock::time_point{};
    UpdateProgress progress(start);
    std::vector<int> sent;
    for (const auto& chunk : c.chunks)
      if (auto p = progress.on_chunk(chunk.length, c.total, start + milliseconds(chunk.at_ms))) sent.push_back(*p);
    EXPECT_EQ(sent, c.want) << c.name;
  }
}

TEST(UpdateProgress, TenThousandBytesInTensSendsEachPercentOnce) {
  const auto start = UpdateProgress::Clock::time_point{};
  UpdateProgress progress(start);
  std::vector<int> sent;
  // The clock stands still, so only a rise can report: ten chunks of 10 bytes make one percent of
  // 10000, and nine of those ten calls stay silent.
  for (int i = 0; i < 1000; ++i)
    if (auto p = progress.on_chunk(10, 10000, start)) sent.push_back(*p);
  std::vector<int> want;
  for (int p = 1; p <= 100; ++p) want.push_back(p);
  EXPECT_EQ(sent, want);
}

}  // namespace
}  // namespace tavrix::shell
