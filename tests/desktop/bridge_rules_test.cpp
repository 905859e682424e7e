// The rules of the desktop bridge that need no window: what a posted message must carry, which
// shell operation it needs, what each kind does and that every call gets exactly one answer.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "desktop/bridge_dispatch.h"
#include "desktop/bridge_message.h"
#include "desktop/bridge_script.h"
#include "desktop/close_action.h"
#include "desktop/event_subscriptions.h"
#include "ipc/registry.h"
#include "testing/eventually.h"

namespace tavrix::desktop {
namespace {

// The cases below splice this one value into their texts and also hand it to the parser as the
// expected secret. It ends in "a", which the wrong_last case relies on.
constexpr const char* kSecret = "5f1ef00f12c13d49de2161d67970bd1331d0403b473574ab7e86146a518c9ea9";

// Each text goes through parse_bridge_message with the same expected secret. The two error texts
// show the order of the checks: a missing, wrong or non-text secret gives kBridgeRefusedText, and
// only a message with the right secret gets as far as kBridgeMalformedText.
TEST(BridgeMessage, OnlyMessagesWithTheRunsSecretAreRead) {
  struct Case {
    std::string text;
    std::string want_error;  // empty: accepted
  };
  const std::string secret = kSecret;
  // Same length as the secret and different only in its last character, so a comparison that stops
  // early or looks at the length alone would accept it. A secret ending in "b" would make this
  // equal to the real one and the case would fail.
  const std::string wrong_last = secret.substr(0, secret.size() - 1) + "b";
  // The refused texts cover a secret that is absent, empty, altered in its last character, one
  // character too long or a number, then text that is no JSON and an array instead of an object.
  // The last two contain the right secret, but not as a member of an object. For listen, a missing
  // id and -1 are malformed while 7 is accepted.
  const Case cases[] = {
      {R"({"kind":"invoke","name":"get_app_version","secret":")" + secret + R"("})", ""},
      {R"({"kind":"invoke","name":"get_app_version"})", kBridgeRefusedText},
      {R"({"kind":"invoke","name":"get_app_version","secret":""})", kBridgeRefusedText},
      {R"({"kind":"invoke","name":"get_app_version","secret":")" + wrong_last + R"("})", kBridgeRefusedText},
      {R"({"kind":"invoke","name":"get_app_version","secret":")" + secret + R"(0"})", kBridgeRefusedText},
      {R"({"kind":"invoke","name":"x","secret":42})", kBridgeRefusedText},
      {"not json " + secret, kBridgeRefusedText},
      {R"(["invoke",")" + secret + R"("])", kBridgeRefusedText},
      // With the secret, the rest is checked before anything acts on it.
      {R"({"kind":"launch","name":"x","secret":")" + secret + R"("})", kBridgeMalformedText},
      {R"({"kind":"invoke","name":"","secret":")" + secret + R"("})", kBridgeMalformedText},
      {R"({"kind":"invoke","name":"x","args":[1],"secret":")" + secret + R"("})", kBridgeMalformedText},
      {R"({"kind":"listen","name":"tag-updates","secret":")" + secret + R"("})", kBridgeMalformedText},
      {R"({"kind":"listen","name":"tag-updates","id":-1,"secret":")" + secret + R"("})", kBridgeMalformedText},
      {R"({"kind":"listen","name":"tag-updates","id":7,"secret":")" + secret + R"("})", ""},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_bridge_message(c.text, secret);
    if (c.want_error.empty()) {
      // The streamed error() is evaluated only when the expectation fails, so it is not read from
      // an accepted message.
      EXPECT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
    } else {
      // ASSERT ends the test at a text that was wrongly accepted, so error() below is read only
      // from a failed result.
      ASSERT_FALSE(parsed.ok()) << c.text;
      EXPECT_EQ(parsed.error(), c.want_error) << c.text;
    }
  }
  // A nesting no page would send is refused by the reader's depth limit, not by the stack.
  const std::string deep = R"({"kind":"invoke","name":"x","secret":")" + secret + R"(","args":{"a":)" +
                           std::string(100000, '[') + std::string(100000, ']') + "}}";
  // The 100000 brackets are balanced and the secret is right, so the nesting alone can be the
  // reason for the refusal. Which of the error texts comes back is left open.
  EXPECT_FALSE(parse_bridge_message(deep, secret).ok());
}

// An invoke needs no shell operation and gives an empty string. Listen, unlisten and emit map to
// "plugin:event|" plus the kind, whatever event they name, while a window message maps to
// "plugin:window|" plus its own name, as in "plugin:window|set_title".
TEST(BridgeMessage, NamesTheShellOperationEachKindNeeds) {
  const std::string s = kSecret;
  struct Case {
    std::string text;
    std::string operation;
  };
  const Case cases[] = {
      {R"({"kind":"invoke","name":"get_app_version","secret":")" + s + R"("})", ""},
      {R"({"kind":"listen","name":"tag-updates","id":1,"secret":")" + s + R"("})", "plugin:event|listen"},
      {R"({"kind":"unlisten","name":"tag-updates","id":1,"secret":")" + s + R"("})", "plugin:event|unlisten"},
      {R"({"kind":"emit","name":"scada-logout-broadcast","payload":{"a":1},"secret":")" + s + R"("})",
       "plugin:event|emit"},
      {R"({"kind":"window","name":"set_title","args":{"title":"T"},"secret":")" + s + R"("})",
       "plugin:window|set_title"},
      {R"({"kind":"window","name":"minimize","secret":")" + s + R"("})", "plugin:window|minimize"},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_bridge_message(c.text, s);
    // ASSERT, because the next line dereferences the result.
    ASSERT_TRUE(parsed.ok()) << c.text;
    EXPECT_EQ(required_operation(*parsed), c.operation) << c.text;
  }
}

TEST(BridgeScript, CarriesTheSecretLabelAndApiBaseAsLiteralsAndASecretPerRun) {
  const std::string a = make_bridge_secret();
  const std::string b = make_bridge_secret();
  EXPECT_EQ(a.size(), 64u);  // 256 bits
  EXPECT_NE(a, b);
  // A label cannot break out of its literal, and no marker inside it is replaced.
  const std::string script = bridge_script(a, "popout_\"SECRET</script>API_BASE", "http://127.0.0.1:40123/api");
  // Searched together with its quotes, so the secret has to stand in the script as a complete
  // string literal.
  EXPECT_NE(script.find("\"" + a + "\""), std::string::npos);
  // Only the quote is escaped. SECRET and API_BASE inside the label come out unchanged, which
  // shows that text already put in is not searched for markers again.
  EXPECT_NE(script.find(R"("popout_\"SECRET</script>API_BASE")"), std::string::npos);
  EXPECT_NE(script.find(R"(apiBase: "http://127.0.0.1:40123/api")"), std::string::npos);
  for (const char* global : {"__TAVRIX_INTERNALS__", "__TAVRIX_IPC__", "__TAVRIX__"})
    EXPECT_NE(script.find(global), std::string::npos) << global;
  EXPECT_EQ(deliver_script("tag-updates", "{\"v\":\"\xE2\x80\xA8\"}"),
            R"((function () { const f = window["__TAVRIX_DELIVER__"]; if (typeof f === 'function') f("tag-updates", "{\"v\":\"\u2028\"}"); })();)");
}

// Labels are compared whole and with their case: "Main" is not "main" and falls to kDestroy like
// the pop-out and project labels.
TEST(CloseAction, MainAsksThePageViewerHidesOthersGo) {
  EXPECT_EQ(close_action_for("main"), CloseAction::kAskPage);
  EXPECT_EQ(close_action_for("viewer"), CloseAction::kHide);
  for (const char* label : {"popout_alarm", "popout_p1", "security_dashboard", "project_1700000000000", "Main"})
    EXPECT_EQ(close_action_for(label), CloseAction::kDestroy) << label;
}

// A listener is identified by window, event and id together, so id 1 may exist in both main and
// popout_alarm. add and remove return whether they changed anything.
TEST(EventSubscriptions, FollowListenersPerWindowAndDropWithThePage) {
  EventSubscriptions subs;
  EXPECT_FALSE(subs.any());
  EXPECT_TRUE(subs.add("main", "tag-updates", 1));
  EXPECT_FALSE(subs.add("main", "tag-updates", 1));  // the same listener twice
  EXPECT_TRUE(subs.add("main", "tag-updates", 2));
  EXPECT_TRUE(subs.add("popout_alarm", "tag-updates", 1));
  EXPECT_TRUE(subs.add("main", "backend-alarms-updated", 3));
  EXPECT_TRUE(subs.any());
  // main has listeners 1 and 2 on this event but is named once, so a sender that goes through the
  // list reaches each window a single time.
  EXPECT_EQ(subs.windows_listening("tag-updates"), (std::vector<std::string>{"main", "popout_alarm"}));
  EXPECT_TRUE(subs.windows_listening("update-progress").empty());

  EXPECT_TRUE(subs.remove("main", "tag-updates", 1));
  EXPECT_FALSE(subs.remove("main", "tag-updates", 1));
  // Removing listener 1 leaves main in the list, because its listener 2 remains.
  EXPECT_EQ(subs.windows_listening("tag-updates"), (std::vector<std::string>{"main", "popout_alarm"}));
  EXPECT_TRUE(subs.remove("main", "tag-updates", 2));
  EXPECT_EQ(subs.windows_listening("tag-updates"), (std::vector<std::string>{"popout_alarm"}));

  // Takes the label alone: the window's listeners go without their events or ids being named.
  subs.drop_window("popout_alarm");
  EXPECT_TRUE(subs.windows_listening("tag-updates").empty());
  EXPECT_TRUE(subs.any());  // main still listens to alarms
  subs.drop_window("main");
  EXPECT_FALSE(subs.any());
}

// A dispatcher wired to real subscriptions and to recorders for emitted events and window
// operations. The callbacks capture this and the address of subscriptions, so a fixture must not
// be copied or moved. dispatch is declared last, so it is built after the members it points to and
// destroyed before them.
struct DispatchFixture {
  ipc::Registry registry;
  EventSubscriptions subscriptions;
  std::vector<std::pair<std::string, std::string>> emitted;
  std::vector<std::string> window_ops;
  BridgeDispatch dispatch{BridgeDispatchDeps{
      [](std::string_view label, std::string_view operation) {
        // main may do everything but minimize, and other labels may do nothing. That lets the test
        // see both a refused window and a refused operation.
        return label == "main" && operation != "plugin:window|minimize";
      },
      &subscriptions,
      [this](std::string_view event, std::string payload) { emitted.emplace_back(std::string(event), payload); },
      [this](std::string_view label, const BridgeRequest& request) -> Result<nlohmann::json> {
        // Recorded as label and name, for example "main set_title". The null JSON returned below
        // reaches the caller as "ok:null".
        window_ops.push_back(std::string(label) + " " + request.name);
        return nlohmann::json();
      }}};

  // Goes through the real parser, so the dispatcher gets requests of the same form as those from a
  // page.
  BridgeRequest request(const std::string& json) {
    auto parsed = parse_bridge_message(json, kSecret);
    EXPECT_TRUE(parsed.ok()) << json;
    return *parsed;
  }
  std::string with_secret(std::string json) {
    // Inserts before the closing brace: {"kind":"invoke"} becomes
    // {"kind":"invoke","secret":"..."}. The inserted text starts with a comma, so the object must
    // have at least one member and end in its brace, with no space after it.
    json.insert(json.size() - 1, std::string(R"(,"secret":")") + kSecret + "\"");
    return json;
  }
  // Every call answers exactly once; the answer as text ("ok:<json>" or "error:<text>").
  std::string call(std::string_view label, const std::string& json) {
    // Serves twice: the number counts the answers, and the pointer's use count tells when the last
    // copy of the reply has gone.
    auto answers = std::make_shared<std::atomic<int>>(0);
    std::promise<std::string> answer;
    auto future = answer.get_future();
    // The reply holds its promise through a shared_ptr because std::promise can only be moved,
    // while the lambda has to stay copyable. Both pointers are captured by value, so an answer
    // after the timeout below touches no dead local.
    dispatch.handle(label, request(with_secret(json)),
                    [answers, answer = std::make_shared<std::promise<std::string>>(std::move(answer))](
                        Result<nlohmann::json> result) {
                      // Only the first answer sets the promise, since a second set_value would
                      // throw. Later ones are still counted and fail the check below.
                      if (answers->fetch_add(1) == 0) answer->set_value(result ? "ok:" + result->dump() : "error:" + result.error());
                    });
    // A call that is never answered gives a text that matches no expected answer, so the test
    // fails instead of hanging.
    if (future.wait_for(tavrix::testing::scaled(std::chrono::seconds(5))) != std::future_status::ready) return "no answer";
    // Once every copy of the reply is gone (an asynchronous command's is dropped when its task
    // ends), no second answer can come.
    EXPECT_TRUE(tavrix::testing::eventually([&] { return answers.use_count() == 1; })) << json;
    EXPECT_EQ(answers->load(), 1) << json;
    return future.get();
  }
};

// The order matters: the first call is made before attach, and the later checks build on the
// subscriptions and records left by the earlier ones.
TEST(BridgeDispatch, CommandsGoToTheRegistryShellOperationsOnlyWhereGranted) {
  DispatchFixture f;
  EXPECT_EQ(f.call("main", R"({"kind":"invoke","name":"get_app_version"})"), std::string("error:") + kNoCommandsText);

  f.registry.add_sync("echo_label", {}, [](const ipc::Args&, const ipc::CallContext& context) -> Result<nlohmann::json> {
    return nlohmann::json(context.window_label);
  });
  f.registry.add_async("slow_sum", {ipc::required("a", ipc::ArgType::kI64), ipc::required("b", ipc::ArgType::kI64)},
                       [](const ipc::Args& args, const ipc::CallContext&) -> Result<nlohmann::json> {
                         // Draws the command out, well within the five seconds that call() waits.
                         std::this_thread::sleep_for(std::chrono::milliseconds(50));
                         return nlohmann::json(args.signed_int("a") + args.signed_int("b"));
                       });
  // The fixture leaves this step out, so that the answer without a registry could be checked
  // above.
  f.dispatch.attach(f.registry);

  // The program's own commands answer every window, with the caller's label injected.
  EXPECT_EQ(f.call("project_1", R"({"kind":"invoke","name":"echo_label"})"), R"(ok:"project_1")");
  EXPECT_EQ(f.call("main", R"({"kind":"invoke","name":"slow_sum","args":{"a":2,"b":40}})"), "ok:42");
  EXPECT_EQ(f.call("main", R"({"kind":"invoke","name":"no_such_command"})"),
            "error:" + ipc::not_found_text("no_such_command"));
  // The error names the argument that is absent, here b, since a was given.
  EXPECT_EQ(f.call("main", R"({"kind":"invoke","name":"slow_sum","args":{"a":2}})"),
            "error:" + ipc::missing_argument_text("slow_sum", "b"));

  // Shell operations: granted ones act, others are refused before they run.
  EXPECT_EQ(f.call("main", R"({"kind":"listen","name":"tag-updates","id":4})"), "ok:4");
  EXPECT_EQ(f.subscriptions.windows_listening("tag-updates"), std::vector<std::string>{"main"});
  EXPECT_EQ(f.call("project_1", R"({"kind":"listen","name":"tag-updates","id":5})"),
            "error:" + permission_denied_text("project_1", "plugin:event|listen"));
  // The refused listen from project_1 left no entry behind.
  EXPECT_EQ(f.subscriptions.windows_listening("tag-updates"), std::vector<std::string>{"main"});
  EXPECT_EQ(f.call("main", R"({"kind":"emit","name":"scada-logout-broadcast","payload":{"by":"a"}})"), "ok:null");
  // The payload reaches the emitter as compact JSON text, not as a parsed value.
  EXPECT_EQ(f.emitted, (std::vector<std::pair<std::string, std::string>>{{"scada-logout-broadcast", R"({"by":"a"})"}}));
  EXPECT_EQ(f.call("main", R"({"kind":"window","name":"set_title","args":{"title":"T"}})"), "ok:null");
  EXPECT_EQ(f.call("main", R"({"kind":"window","name":"minimize"})"),
            "error:" + permission_denied_text("main", "plugin:window|minimize"));
  // The refused minimize is not in the list, so it was stopped before the window callback.
  EXPECT_EQ(f.window_ops, std::vector<std::string>{"main set_title"});
  EXPECT_EQ(f.call("main", R"({"kind":"unlisten","name":"tag-updates","id":4})"), "ok:null");
  // Listener 4 was the only one stored, so its removal empties the table.
  EXPECT_FALSE(f.subscriptions.any());
}

}  // namespace
}  // namespace tavrix::desktop
