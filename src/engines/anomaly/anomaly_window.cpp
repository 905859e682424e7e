/*
 * Computes the mean and z-score of a value against a tag's recent values. `test` leaves the window
 * unchanged, so a value tested before it is pushed has no part in its own mean.
 */
#include "engines/anomaly/anomaly_window.h"

#include <cmath>

namespace tavrix::engines::anomaly {

bool WindowTest::anomalous() const { return std::fabs(z_score) > kZLimit; }

std::optional<WindowTest> ValueWindow::test(double v) const {
  const std::size_t n = values_.size();
  if (n < kMinWindow) return std::nullopt;
  double sum = 0;
  for (double x : values_) sum += x;
  const double mean = sum / static_cast<double>(n);
  double squares = 0;
  for (double x : values_) squares += (mean - x) * (mean - x);
  const double std_dev = std::sqrt(squares / static_cast<double>(n));  // population spread
  // With mean 10 and spread 2, 17 gives z = 3.5 and is anomalous, while 16 gives exactly 3 and is
  // not.
  return WindowTest{mean, std_dev > kMinStd ? (v - mean) / std_dev : 0.0};
}

bool ValueWindow::push(double v) {
  if (!std::isfinite(v)) return false;
  if (values_.size() >= kWindowSize) values_.pop_front();
  values_.push_back(v);
  return true;
}

}  // namespace tavrix::engines::anomaly
