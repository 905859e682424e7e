/*
 * Checks how the command registry decodes arguments, looks up names, replies and schedules work.
 * Bodies added with add_sync() run one at a time, on the calling thread, and have replied by the
 * time invoke() returns; bodies added with add_async() run side by side, so a blocked one does not
 * hold up the rest. Tests use call(), which gives a future to pass to await(), or invoke(), which
 * takes a reply callback and returns whether the command exists. Most of the threading checks rest
 * on atomics and promises shared with the command bodies.
 */
#include "ipc/registry.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <set>
#include <thread>

#include "testing/eventually.h"

namespace tavrix::ipc {
namespace {

using json = nlohmann::json;

// Turns a missing reply into an error result, so a lost call fails the test instead of blocking
// it. The future is taken by value, so callers holding one in a variable must move it in.
Result<json> await(std::future<Result<json>> f) {
  if (f.wait_for(tavrix::testing::scaled(std::chrono::seconds(10))) != std::future_status::ready) return make_error("no reply");
  return f.get();
}

TEST(Registry, DecodesArgumentsBeforeTheBodyRuns) {
  Registry registry;
  std::atomic<int> runs{0};
  // 99 means that no body wrote here. It differs from 0, which the body stores when memoryMb is
  // absent or null.
  std::atomic<std::uint64_t> stored{99};
  registry.add_sync("window_ping", {optional("memoryMb", ArgType::kU32)}, [&](const Args& a, const CallContext&) -> Result<json> {
    ++runs;
    stored = a.opt_unsigned_int("memoryMb").value_or(0);
    return json(nullptr);
  });
  // This body leaves stored alone, so even its successful row expects 99.
  registry.add_sync("resolve_system_log", {required("index", ArgType::kU64)},
                    [&](const Args&, const CallContext&) -> Result<json> {
                      ++runs;
                      return json(nullptr);
                    });

  struct Case {
    const char* command;
    json args;
    bool resolves;
    std::uint64_t stored;  // after the call (99: untouched)
    const char* error_part;
  };
  // The limits of the 32-bit type are tested on both sides: 4294967295 is accepted and 4294967296
  // is refused. Values are not converted to fit, so 512.5, -1 and the text "512" all fail. Null
  // counts as absent, which is fine for the optional memoryMb but makes the required index
  // missing.
  const Case cases[] = {
      {"window_ping", {{"memoryMb", 512}}, true, 512, nullptr},
      {"window_ping", json::object(), true, 0, nullptr},
      {"window_ping", {{"memoryMb", nullptr}}, true, 0, nullptr},
      {"window_ping", {{"memoryMb", 4294967295u}}, true, 4294967295u, nullptr},
      {"window_ping", {{"memoryMb", 512.5}}, false, 99, "invalid argument `memoryMb` of command `window_ping`"},
      {"window_ping", {{"memoryMb", -1}}, false, 99, "found integer -1"},
      {"window_ping", {{"memoryMb", 4294967296u}}, false, 99, "expected an unsigned 32-bit integer"},
      {"window_ping", {{"memoryMb", "512"}}, false, 99, "found text \"512\""},
      {"window_ping", json::array({512}), false, 99, "takes its arguments as a JSON object"},
      {"resolve_system_log", json::object(), false, 99,
       "command `resolve_system_log` is missing the required argument `index`"},
      {"resolve_system_log", {{"index", nullptr}}, false, 99, "missing the required argument `index`"},
      {"resolve_system_log", {{"index", 3}}, true, 99, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args.dump());
    // Reset for each row, since an earlier successful call leaves its own value behind.
    stored = 99;
    const int runs_before = runs;
    auto result = await(registry.call(c.command, c.args));
    EXPECT_EQ(result.ok(), c.resolves);
    if (result.ok()) {
      EXPECT_EQ(result.value(), json(nullptr));
      EXPECT_EQ(runs, runs_before + 1);
    } else {
      EXPECT_NE(result.error().find(c.error_part), std::string::npos) << result.error();
      EXPECT_EQ(runs, runs_before);  // the body never ran
    }
    EXPECT_EQ(stored, c.stored);
  }
}

TEST(Registry, MatchesNamesExactly) {
  Registry registry;
  registry.add_sync("get_app_version", {}, [](const Args&, const CallContext&) -> Result<json> { return json("1.0"); });
  // Lookup ignores neither case nor a trailing space, and the empty name is just another unknown
  // one.
  for (const char* name : {"Get_App_Version", "GET_APP_VERSION", "get_app_version ", "force_quit_for_update",
                           "force_shutdown_all", ""}) {
    SCOPED_TRACE(name);
    bool replied = false;
    // For an unknown name invoke() returns false and drops the callback unused, so its caller has
    // to produce the answer. call() does that itself, with not_found_text().
    EXPECT_FALSE(registry.invoke(Call{name, json::object(), {}}, [&](Result<json>) { replied = true; }));
    EXPECT_FALSE(replied);
    auto result = await(registry.call(name));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), not_found_text(name));
  }
  EXPECT_EQ(await(registry.call("get_app_version")).value(), json("1.0"));
  // A name can be registered once; a second attempt throws instead of replacing the first body.
  EXPECT_THROW(registry.add_sync("get_app_version", {}, {}), std::logic_error);
}

TEST(Registry, AnswersEachCallExactlyOnce) {
  Registry registry;
  // An exception leaving a body must become an error reply that carries its what() text, here
  // "disk gone".
  registry.add_async("throws", {}, [](const Args&, const CallContext&) -> Result<json> {
    throw std::runtime_error("disk gone");
  });
  registry.add_sync("fails", {}, [](const Args&, const CallContext&) -> Result<json> {
    return make_error("Failed: 파일 없음");
  });
  for (const char* name : {"throws", "fails"}) {
    std::promise<void> done;
    std::atomic<int> replies{0};
    std::string error;
    ASSERT_TRUE(registry.invoke(Call{name, json::object(), {}}, [&](Result<json> r) {
      // Only the first reply is recorded, because a second set_value() would throw inside the
      // callback; further replies just raise the count. The error is written before set_value(),
      // so the test can read it once the future is ready.
      if (++replies == 1) {
        error = r.ok() ? "resolved" : r.error();
        done.set_value();
      }
    }));
    ASSERT_EQ(done.get_future().wait_for(tavrix::testing::scaled(std::chrono::seconds(10))), std::future_status::ready);
    // A later call on the same queues proves nothing else was pending for this one.
    (void)await(registry.call(name));
    EXPECT_EQ(replies, 1) << name;
    EXPECT_EQ(error, std::string(name) == "throws" ? "disk gone" : "Failed: 파일 없음");
  }
}

TEST(Registry, RunsSyncCommandsOneAtATimeAndAsyncOnesConcurrently) {
  Registry registry(2);
  std::atomic<bool> inside{false};
  std::atomic<bool> overlapped{false};
  registry.add_sync("serial", {}, [&](const Args&, const CallContext&) -> Result<json> {
    // exchange() returns the old value, so true means that another call was already between this
    // line and the reset below.
    if (inside.exchange(true)) overlapped = true;
    std::this_thread::yield();  // room for a second call to come in, were they not serialised
    inside = false;
    // The thread id is returned as a hash because the reply has to be JSON.
    return json(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  });
  std::promise<void> released;
  auto release_seen = released.get_future().share();
  // The reply is true if the release arrived and false if the wait timed out, so the final check
  // fails when the two commands cannot overlap.
  registry.add_async("wait", {}, [release_seen](const Args&, const CallContext&) -> Result<json> {
    return json(release_seen.wait_for(tavrix::testing::scaled(std::chrono::seconds(10))) == std::future_status::ready);
  });
  registry.add_async("release", {}, [&released](const Args&, const CallContext&) -> Result<json> {
    released.set_value();
    return json(nullptr);
  });

  std::vector<std::future<Result<json>>> serial;
  // All twenty calls are made before any result is collected, which gives them the chance to
  // overlap.
  for (int i = 0; i < 20; ++i) serial.push_back(registry.call("serial"));
  std::set<std::size_t> threads;
  for (auto& f : serial) threads.insert(await(std::move(f)).value().get<std::size_t>());
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(threads.size(), 1u);  // one strand thread

  auto waiting = registry.call("wait");
  ASSERT_TRUE(await(registry.call("release")).ok());
  EXPECT_EQ(await(std::move(waiting)).value(), json(true));
}

TEST(Registry, AsyncCommandsNeverQueueBehindWaitingOnes) {
  Registry registry;
  std::promise<void> released;
  // Four bodies wait for the same signal, which a plain future does not allow; the shared one can
  // be waited on by all of them.
  auto release_seen = released.get_future().share();
  std::atomic<int> writes_waiting{0};
  std::atomic<int> writes_done{0};
  // Like a serial write that waits for its port loop.
  registry.add_async("write_native_modbus", {}, [&, release_seen](const Args&, const CallContext&) -> Result<json> {
    ++writes_waiting;
    const bool ok = release_seen.wait_for(tavrix::testing::scaled(std::chrono::seconds(10))) == std::future_status::ready;
    ++writes_done;
    return json(ok);
  });
  registry.add_async("start_native_modbus", {}, [&](const Args&, const CallContext&) -> Result<json> {
    // Replies with the number of writes finished so far, so 0 shows that the start did not have to
    // wait for any of them.
    return json(writes_done.load());
  });

  std::vector<std::future<Result<json>>> writes;
  for (int i = 0; i < 4; ++i) writes.push_back(registry.call("write_native_modbus"));
  // All four writes must be inside their bodies first; otherwise the start could answer before
  // there was anything to queue behind.
  ASSERT_TRUE(testing::eventually([&] { return writes_waiting == 4; }));
  // The start answers while all four writes still wait.
  EXPECT_EQ(await(registry.call("start_native_modbus")).value(), json(0));
  EXPECT_EQ(writes_done, 0);
  released.set_value();
  // True from each write means that it was released, not that its wait ran out.
  for (auto& w : writes) EXPECT_EQ(await(std::move(w)).value(), json(true));
}

TEST(Registry, SyncCommandsReplyBeforeInvokeReturnsAndNeverOverlap) {
  Registry registry;
  std::atomic<bool> inside{false};
  std::atomic<bool> overlapped{false};
  registry.add_sync("get_app_version", {}, [&](const Args&, const CallContext&) -> Result<json> {
    if (inside.exchange(true)) overlapped = true;
    // Keeps each call inside the body for a while, so that the four callers would collide if calls
    // were not serialised.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    inside = false;
    return json(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  });
  std::vector<std::thread> callers;
  std::atomic<int> late{0};
  for (int t = 0; t < 4; ++t) {
    callers.emplace_back([&] {
      for (int i = 0; i < 10; ++i) {
        // The callback writes to this local by reference, which is valid because the reply comes
        // before invoke() returns. If it came later, reply would still be empty at the check below
        // and count as late.
        std::optional<Result<json>> reply;
        EXPECT_TRUE(registry.invoke(Call{"get_app_version", json::object(), {}}, [&](Result<json> r) { reply = std::move(r); }));
        // Answered on the calling thread before invoke returned.
        if (!reply || !reply->ok() || reply->value() != json(std::hash<std::thread::id>{}(std::this_thread::get_id())))
          ++late;
      }
    });
  }
  // The counters are final only when all callers have ended, forty calls in total.
  for (auto& c : callers) c.join();
  EXPECT_EQ(late, 0);
  EXPECT_FALSE(overlapped);
}

}  // namespace
}  // namespace tavrix::ipc
