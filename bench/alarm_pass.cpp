// One alarm pass with 5,000 rules over 20,000 tags (the rule file unchanged, the metadata
// fresh: the steady state of a running engine), beside one copy of TagCache of the same tags.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "bench_support.h"
#include "core/event_sink.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/pool.h"
#include "database/schema.h"
#include "database/swappable_pool.h"
#include "engines/alarm/alarm_pass.h"

namespace {

namespace fs = std::filesystem;
using tavrix::bench::Clock;
using tavrix::bench::CountingSink;
using tavrix::bench::ms_per_call;
using namespace tavrix;

// Fills a database and a TagCache with the same tags, writes a JSON rule file into a project
// folder, then times run_alarm_pass on them. The first pass is timed alone because it fills the
// AlarmEngineState that the later passes reuse. The mean of those later passes is set against the
// mean of a cache snapshot, and the printed ratio puts the pass cost in units of one full copy.
constexpr int kTags = 20000;
constexpr int kRules = 5000;
constexpr int kRounds = 200;

}  // namespace

int main() {
  const fs::path root = tavrix::bench::make_run_folder();
  if (root.empty()) return 1;
  tavrix::bench::use_as_home(root);

  if (auto vec = database::register_vec0(); !vec) {
    std::fprintf(stderr, "%s\n", vec.error().c_str());
    return 1;
  }
  auto pool = database::Pool::create((root / "scada.db").string());
  if (!pool || !database::prepare_schema(*pool)) return 1;
  database::SwappableDbPool shared(*pool);

  core::TagCache cache;
  {
    auto conn = pool->acquire();
    // One transaction spans the 20,000 inserts, which spares a commit per row; it must be
    // committed before the passes read the tags.
    if (!conn || !(*conn)->exec("BEGIN")) return 1;
    for (int i = 0; i < kTags; ++i) {
      const std::string id = fmt::format("T{}", i);
      database::Value expr = nullptr;
      if (i % 100 == 0) expr = std::string("x * 0.5");
      (void)(*conn)->execute("INSERT INTO tags (id, name, type, scale, read_expr) VALUES (?, ?, 'AI', ?, ?)",
                             {id, fmt::format("Pump room temp {}", i), i % 3 == 0 ? 2.0 : 1.0, expr});
      // Cached values run from 0 to 99, far below the threshold of 1000 that the rules use.
      cache.insert(id, static_cast<double>(i % 100));
    }
    if (!(*conn)->exec("COMMIT")) return 1;
  }

  // A rule for every fourth tag, half by id and half by name, a tenth of them active.
  const fs::path project = root / "project";
  fs::create_directories(project);
  {
    std::ofstream out(project / engines::alarm::kRuleFileName);
    out << "[";
    for (int r = 0; r < kRules; ++r) {
      // The step is 20000 / 5000 = 4, so rule 3 watches tag 12.
      const int tag = r * (kTags / kRules);
      const std::string tag_name = r % 2 ? fmt::format("T{}", tag) : fmt::format("Pump room temp {} ", tag);
      // Doubled braces are fmt's escape for literal ones. With values under 100, "<= 1000" holds
      // and "> 1000" does not, so the rules meant to fire are those with r divisible by 10: 500 of
      // them, all with an even r and so naming their tag by name.
      out << fmt::format(R"({}{{"id":"rule{}","enabled":true,"tagName":"{}","condition":"{}","threshold":{},)"
                         R"("message":"Alarm {}","name":"Rule {}","severity":"경고"}})",
                         r ? "," : "", r, tag_name, r % 10 == 0 ? "<=" : ">", r % 10 == 0 ? 1000 : 1000, r, r);
    }
    out << "]";
  }

  CountingSink sink;
  engines::alarm::AlarmEngineState state;
  engines::alarm::AlarmPassDeps deps{&cache, &shared, &sink, {}};
  // Taken once and handed to every pass, so no monotonic time goes by between passes, while the
  // wall clock moves on.
  const auto mono = Clock::now();
  engines::alarm::AlarmPassOutcome first;
  const double first_ms = ms_per_call(1, [&] {
    first = engines::alarm::run_alarm_pass(state, deps, project, {std::chrono::system_clock::now(), mono});
  });
  std::size_t active = 0;
  const double pass_ms = ms_per_call(kRounds, [&] {
    active = engines::alarm::run_alarm_pass(state, deps, project, {std::chrono::system_clock::now(), mono}).active.size();
  });
  std::size_t copied = 0;
  // The sizes are summed and tested in the exit status, so the snapshots have a visible use.
  const double copy_ms = ms_per_call(kRounds, [&] { copied += cache.snapshot().size(); });

  std::printf("alarm pass, %d rules over %d tags (%zu active, %zu raised at the first pass): %.3f ms/pass; "
              "one TagCache copy: %.3f ms (ratio %.1f)\n",
              kRules, kTags, active, first.raised.size(), pass_ms, copy_ms, pass_ms / copy_ms);
  std::printf("  first pass (rule file decoded, metadata loaded, rows written): %.2f ms\n", first_ms);
  fs::remove_all(root);
  return copied > 0 && sink.bytes > 0 ? 0 : 1;
}
