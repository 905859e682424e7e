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

}  // namespace
}  // namespace tavrix::devices::modbus
