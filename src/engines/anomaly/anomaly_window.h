// The statistics of the anomaly detector: a tag's last values and the z-score of a new value
// against them.
#pragma once
#include <cstddef>
#include <deque>
#include <optional>

namespace tavrix::engines::anomaly {

inline constexpr std::size_t kWindowSize = 60;
inline constexpr std::size_t kMinWindow = 10;  // fewer values say nothing about spread
inline constexpr double kZLimit = 3.0;
// Below this spread the window counts as constant and any value gets z = 0.
inline constexpr double kMinStd = 0.0001;

struct WindowTest {
  double mean = 0;
  double z_score = 0;
  bool anomalous() const;  // |z| > 3, strictly
};

class ValueWindow {
 public:
  // The test of `v` against the window as it is, or nullopt while it holds fewer than 10 values.
  std::optional<WindowTest> test(double v) const;
  // Appends `v`, dropping the oldest value of a full window. Non-finite values are refused
  // (false): one of them would make the mean and spread NaN for the next 60 passes.
  bool push(double v);
  std::size_t size() const { return values_.size(); }

 private:
  std::deque<double> values_;  // oldest first
};

}  // namespace tavrix::engines::anomaly
