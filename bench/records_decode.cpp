// Decodes a 2 MB polling plan (10,000 tag mappings) with the strict record decoder and, in the
// same run, parses the same bytes with nlohmann::json; prints both throughputs and the ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_support.h"
#include "database/records/communication_records.h"

namespace {

// Builds the JSON as text, with a comma before each element except the first. The division is
// whole, so tags beyond a multiple of tags_per_block are dropped; 10,000 by 10 gives 1,000 full
// blocks.
std::string polling_plan(int tags, int tags_per_block) {
  std::string out = R"({"status":"success","blocks":[)";
  const int blocks = tags / tags_per_block;
  char buf[512];
  for (int b = 0; b < blocks; ++b) {
    if (b) out += ',';
    // The remainders keep the fields in range however many blocks are asked for: block 999 gets
    // host 250, slaveId 12 and offset 39960. The count is two per tag, matching the mapping
    // positions 0, 2, ... 18 written below.
    std::snprintf(buf, sizeof buf,
                  R"({"port":"192.168.10.%d:502","slaveId":%d,"fc":3,"offset":%d,"count":%d,"type":"AI","mapping":{)",
                  b % 250 + 1, b % 247 + 1, (b * 40) % 60000, tags_per_block * 2);
    out += buf;
    for (int t = 0; t < tags_per_block; ++t) {
      const int id = b * tags_per_block + t;
      if (t) out += ',';
      // The id runs on across blocks, so each key is unique even though floor and AHU repeat: id
      // 9999 becomes Floor_39, AHU_029.
      std::snprintf(buf, sizeof buf,
                    R"("%d":[{"key":"Building_Main_A/Floor_%02d/AHU_%03d/SupplyAirTemperatureSensor_%05d","type":"AI",)"
                    R"("dataType":"Float32","byteOrder":"ABCD","readExpr":"(x - 32.0) * 5.0 / 9.0 + %d * 0.001",)"
                    R"("writeExpr":null}])",
                    t * 2, id % 40, id % 997, id, id % 100);
      out += buf;
    }
    out += "}}";
  }
  out += "]}";
  return out;
}

template <class F>
double best_seconds(int rounds, F&& f) {
  // The start value is larger than a real round, so the first one replaces it. The minimum is kept
  // because other load on the machine can only lengthen a round.
  double best = 1e30;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

int main() {
  namespace records = tavrix::database::records;
  const std::string text = polling_plan(10000, 10);
  const double mb = static_cast<double>(text.size()) / (1024.0 * 1024.0);
  const int rounds = 15;

  std::size_t tags = 0;
  const double strict = best_seconds(rounds, [&] {
    auto out = tavrix::core::json::decode_document<records::RtuBlocksResponse>(text);
    if (!out) {
      std::fprintf(stderr, "decode failed: %s\n", out.error.text().c_str());
      std::exit(1);
    }
    // The lambda runs 15 times; without this reset the count would add up over the rounds to
    // 150,000.
    tags = 0;
    for (const auto& block : *out.value->blocks)
      for (const auto& [pos, list] : block.mapping) tags += list.size();
  });
  std::size_t blocks = 0;
  const double baseline = best_seconds(rounds, [&] {
    // The document is built and destroyed inside the timed call, as the decoded record is above.
    const auto doc = nlohmann::json::parse(text);
    blocks = doc["blocks"].size();
  });

  std::printf("polling plan: %.2f MB, %zu tag mappings, %zu blocks\n", mb, tags, blocks);
  std::printf("strict record decoder: %8.1f MB/s  (%.2f ms)\n", mb / strict, strict * 1e3);
  std::printf("nlohmann::json::parse: %8.1f MB/s  (%.2f ms)\n", mb / baseline, baseline * 1e3);
  // At least half the baseline's speed: its time at most twice the baseline's.
  std::printf("ratio strict/nlohmann: %.2fx (target >= 0.5x)%s\n", baseline / strict,
              tavrix::bench::judge(strict / baseline, 2.0));
  return tavrix::bench::exit_status();
}
