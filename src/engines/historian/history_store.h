// Where the historian's samples go. The engine sees only this interface; the SQLite store behind
// it writes the monthly tables and `tag_current`, and another store can take its place.
#pragma once
#include <string>
#include <vector>

#include "core/result.h"

namespace tavrix::engines::historian {

// The `quality` column in the codes of the OPC tradition: 192 a good value, 20 "bad, last known
// value" (the device's value no longer comes; the number is the one last read).
inline constexpr int kGoodQuality = 192;
inline constexpr int kLastKnownValueQuality = 20;

struct HistorySample {
  std::string time;    // local "%Y-%m-%d %H:%M:%S"
  std::string tag_id;  // the tag key
  double value = 0;
  int quality = kGoodQuality;
};

class HistoryStore {
 public:
  virtual ~HistoryStore() = default;
  // One batch, all or nothing; the error is the store's own text.
  virtual Status write(const std::vector<HistorySample>& samples) = 0;
};

}  // namespace tavrix::engines::historian
