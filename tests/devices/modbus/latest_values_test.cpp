#include "devices/modbus/latest_values.h"

#include <gtest/gtest.h>

namespace tavrix::devices::modbus {
namespace {

TEST(LatestValues, KeepsTheNewestValuePerTypeAndKeyUntilTaken) {
  LatestValues latest;
  EXPECT_TRUE(latest.empty());
  latest.put({"T", "AI", "1"});
  latest.put({"U", "AI", "5"});
  latest.put({"T", "AO", "9"});  // another type: another tag
  latest.put({"T", "AI", "2"});  // replaces the first, in its place
  EXPECT_EQ(latest.size(), 3u);
  EXPECT_EQ(latest.take_json(),
            R"({"tags":[{"key":"T","type":"AI","value":"2"},{"key":"U","type":"AI","value":"5"},)"
            R"({"key":"T","type":"AO","value":"9"}]})");
  EXPECT_TRUE(latest.empty());
  EXPECT_EQ(latest.take_json(), R"({"tags":[]})");

  // The next period carries only what came in it, in the order its tags came.
  latest.put({"U", "AI", "6"});
  latest.put({"T", "AI", "3"});
  EXPECT_EQ(latest.take_json(),
            R"({"tags":[{"key":"U","type":"AI","value":"6"},{"key":"T","type":"AI","value":"3"}]})");

  // Tags are told apart by the text "{type}_{key}", as the intake has always seen them.
  latest.put({"B_C", "A", "1"});
  latest.put({"C", "A_B", "2"});
  EXPECT_EQ(latest.take_json(), R"({"tags":[{"key":"C","type":"A_B","value":"2"}]})");
}

// A flush the store refused gives its values back under those polled since: the next flush
// carries the newest value of every tag, whichever set it came from.
TEST(LatestValues, ValuesOfARefusedFlushGoWithTheNextUnlessNewerCame) {
  LatestValues flushed, filling;
  flushed.put({"T", "AI", "1"});
  flushed.put({"U", "AI", "5"});
  flushed.put({"V", "AI", "7"});
  (void)flushed.take_json();
  filling.put({"U", "AI", "6"});  // polled while the flush waited
  flushed.give_back_taken(filling);
  EXPECT_EQ(filling.take_json(), R"({"tags":[{"key":"U","type":"AI","value":"6"},{"key":"T","type":"AI","value":"1"},)"
                                 R"({"key":"V","type":"AI","value":"7"}]})");
  // Given back once: a second call has nothing left to give.
  flushed.give_back_taken(filling);
  EXPECT_TRUE(filling.empty());
}

}  // namespace
}  // namespace tavrix::devices::modbus
