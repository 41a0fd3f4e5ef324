/*
 * Drives ContextManager as a conversation log, from appended messages to the selection that fits a
 * token budget. Each append stamps a turn with an estimated cost and, once a store is attached,
 * writes the whole session under a key that carries the tenant. select() reads the turns, orders
 * them by score, drops what does not fit and puts a goal in progress in front. The helpers supply
 * common settings and reduce messages to role and content, while Recorder collects callbacks in
 * one ordered list. Tests that need a store open it in a directory emptied beforehand, and attach
 * it before the appends that should be written.
 */
#include "client/conversation/conversation_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace pellrun::client {
namespace {

// The name and tool call id are filled with marker text on purpose: roles_and_contents checks that
// neither comes back from a selection.
core::Message message(core::Role role, std::optional<std::string> content) {
  core::Message m;
  m.role = role;
  m.content = std::move(content);
  m.name = "ignored";
  m.tool_call_id = "ignored";
  return m;
}

// The settings the Python class uses.
ContextManagerConfig python_settings(std::uint64_t budget) {
  ContextManagerConfig c;
  c.budget = budget;
  // Selections of five turns still come back complete with this setting, so 0 does not cap the
  // count.
  c.max_items = 0;
  c.strategy = context::BudgetStrategy::Weighted;
  c.system_first = true;
  c.keep_top = true;
  return c;
}

// Reduces messages to what the tests compare and checks on the way that no other field survived
// the round trip through the log.
std::vector<std::pair<core::Role, std::string>> roles_and_contents(const std::vector<core::Message>& messages) {
  std::vector<std::pair<core::Role, std::string>> out;
  for (const auto& m : messages) {
    EXPECT_FALSE(m.name.has_value());
    EXPECT_FALSE(m.tool_call_id.has_value());
    EXPECT_TRUE(m.tool_calls.empty());
    // The marker keeps absent content apart from an empty string in the comparison.
    out.emplace_back(m.role, m.content.value_or("<absent>"));
  }
  return out;
}

// Serves as observer and lifecycle hook at once and writes both into one list, so the order
// between the two interfaces can be tested. The first word of an entry tells which one was called.
struct Recorder : ContextObserver, ContextLifecycleHook {
  std::vector<std::string> log;
  void on_event(const ContextEvent& e) override {
    // get_if gives null for the other event types, so those are skipped without an entry.
    if (const auto* o = std::get_if<SessionOpened>(&e)) log.push_back("observer opened " + o->session_id);
    if (const auto* c = std::get_if<SessionClosed>(&e)) {
      log.push_back("observer closed " + c->session_id + " " + std::to_string(c->turn_count));
    }
  }
  void opened(std::string_view id, core::UtcTime) override { log.push_back("hook opened " + std::string(id)); }
  void closed(std::string_view id) override { log.push_back("hook closed " + std::string(id)); }
  void persisted(std::string_view id, std::string_view label) override {
    log.push_back("hook persisted " + std::string(id) + " " + std::string(label));
  }
};

filekv::StoreConfig store_config(const std::filesystem::path& dir) {
  filekv::StoreConfig config;
  config.data_dir = dir;
  return config;
}

// Returns an empty directory for one test. The name must be unique to the test, since whatever is
// already there gets deleted.
std::filesystem::path fresh_dir(const std::string& name) {
  const char* base = std::getenv("PELLRUN_TEST_TMPDIR");
  std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp") / ("conversation_log_" + name);
  // Data left by an earlier run would otherwise still be in the store when it is opened.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(ConversationLog, FreshLogSelectsNothing) {
  ContextManager log("s1", python_settings(100));
  EXPECT_EQ(log.turn_count(), 0u);
  EXPECT_TRUE(log.select().empty());
  // With no tenant set the key has no prefix.
  EXPECT_EQ(log.storage_key(), "pellrun:context_log:v1");
}

TEST(ConversationLog, AppendStampsHeuristicEstimates) {
  ContextManager log("s1", python_settings(100));
  // Absent content is accepted and stored as an empty string with cost 0.
  ASSERT_TRUE(log.append(message(core::Role::User, std::nullopt)).has_value());
  ASSERT_TRUE(log.append(message(core::Role::Assistant, "abcdefghi")).has_value());            // 9 chars: 2
  // The estimate is a quarter of the characters, rounded down. These are 4 characters in 8 bytes,
  // so counting bytes would give 2.
  ASSERT_TRUE(log.append(message(core::Role::User, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9")).has_value());  // 4 chars: 1
  const context::Session& s = log.session();
  ASSERT_EQ(s.turns.size(), 3u);
  EXPECT_EQ(s.turns[0].content, "");
  EXPECT_EQ(s.turns[0].tokens_used, 0u);
  EXPECT_EQ(s.turns[1].tokens_used, 2u);
  EXPECT_EQ(s.turns[2].tokens_used, 1u);
  // The total is the sum of the stamped costs, 0 + 2 + 1.
  EXPECT_EQ(s.total_tokens, 3u);
  for (const auto& t : s.turns) {
    EXPECT_EQ(t.session_id, "s1");
    // The text form of a UUID has 36 characters, hyphens included.
    EXPECT_EQ(t.id.size(), 36u);
    EXPECT_EQ(t.version, 1u);
    EXPECT_TRUE(t.tool_calls.empty());
    EXPECT_FALSE(t.parent_id || t.content_hash || t.parent_turn_id);
  }
}

TEST(ConversationLog, IllFormedContentIsRepairedBeforeItIsStored) {
  ContextManager log("s1", python_settings(100));
  // 0xFF never occurs in UTF-8 and is replaced by U+FFFD, three bytes long. The literal is split
  // because "b" is a hex digit and would be read as part of the escape.
  ASSERT_TRUE(log.append(message(core::Role::User, "a\xFF" "b")).has_value());
  EXPECT_EQ(log.session().turns[0].content, "a\xEF\xBF\xBD" "b");
}

TEST(ConversationLog, SelectionOrderFollowsTheWeightedScore) {
  // Costs 0, 3 and 0; scores 1.0, 0.68 and 0.86: system, assistant, user.
  ContextManager log("s1", python_settings(100));
  ASSERT_TRUE(log.append(message(core::Role::System, "S")).has_value());
  ASSERT_TRUE(log.append(message(core::Role::User, "twelve chars")).has_value());
  ASSERT_TRUE(log.append(message(core::Role::Assistant, "ok")).has_value());
  // The assistant turn comes out ahead of the older user turn, so the result follows the score and
  // not the conversation.
  const auto selected = roles_and_contents(log.select());
  const std::vector<std::pair<core::Role, std::string>> expected{
      {core::Role::System, "S"}, {core::Role::Assistant, "ok"}, {core::Role::User, "twelve chars"}};
  EXPECT_EQ(selected, expected);
  EXPECT_EQ(log.turn_count(), 3u);  // select changes nothing
}

TEST(ConversationLog, BudgetSkipsWhatDoesNotFitAndKeepsCheaperTurns) {
  ContextManager log("s1", python_settings(5));
  ASSERT_TRUE(log.append(message(core::Role::System, std::string(40, 's'))).has_value());  // 10: over budget alone
  ASSERT_TRUE(log.append(message(core::Role::User, "abc")).has_value());                   // 0: always fits
  // With a budget of 12 the system turn leaves 2: the user turn at 5 is skipped, and the assistant
  // turn at 2 fits exactly.
  ContextManager log2("s2", python_settings(12));
  ASSERT_TRUE(log2.append(message(core::Role::System, std::string(40, 's'))).has_value());  // 10
  ASSERT_TRUE(log2.append(message(core::Role::User, std::string(20, 'u'))).has_value());    // 5: does not fit
  ASSERT_TRUE(log2.append(message(core::Role::Assistant, std::string(8, 'a'))).has_value());  // 2: fits
  // Here 10 is already spent against a budget of 5, and adding 0 still leaves 10, which is over
  // the limit.
  const auto first = roles_and_contents(log.select());
  // The system turn is taken though it exceeds the budget; after it nothing
  // fits, not even a turn of cost 0.
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].first, core::Role::System);
  const auto second = roles_and_contents(log2.select());
  const std::vector<std::pair<core::Role, std::string>> expected{
      {core::Role::System, std::string(40, 's')}, {core::Role::Assistant, std::string(8, 'a')}};
  EXPECT_EQ(second, expected);
  // The counterpart to the first log: nothing is spent yet, so cost 0 stays within a budget of 0.
  ContextManager zero("s3", python_settings(0));
  ASSERT_TRUE(zero.append(message(core::Role::User, "abc")).has_value());
  EXPECT_EQ(zero.select().size(), 1u);  // costs 0, fits a budget of 0
}

TEST(ConversationLog, SelectionCases) {
  using Turns = std::vector<std::pair<core::Role, std::string>>;
  // One conversation with its budget and the turns expected back, in the order in which select()
  // must return them.
  struct Case {
    const char* what;
    std::uint64_t budget;
    Turns appended;
    Turns selected;
  };
  // In the first case 14 - 10 leaves 4, too little for 5 but enough for 3. In the second the turns
  // share a role and a length of 3 characters, so their scores tie. In the third the tool turn
  // comes last although it was appended before "u2".
  const Case cases[] = {
      // Costs 10, 5 and 3; scores 1.0, 0.805 and 0.785: the user turn comes
      // before the assistant turn, does not fit after the system turn, and
      // the cheaper assistant turn after it is still taken.
      {"a turn that does not fit is skipped, a later cheaper one taken",
       14,
       {{core::Role::System, std::string(40, 's')},
        {core::Role::User, std::string(20, 'u')},
        {core::Role::Assistant, std::string(12, 'a')}},
       {{core::Role::System, std::string(40, 's')}, {core::Role::Assistant, std::string(12, 'a')}}},
      {"equal scores keep the order of the conversation",
       100,
       {{core::Role::User, "one"}, {core::Role::User, "two"}, {core::Role::User, "six"}},
       {{core::Role::User, "one"}, {core::Role::User, "two"}, {core::Role::User, "six"}}},
      {"system turns first, then by score, ties in conversation order",
       100,
       {{core::Role::User, "u1"}, {core::Role::Tool, "t1"}, {core::Role::System, "s1"}, {core::Role::User, "u2"},
        {core::Role::System, "s2"}},
       {{core::Role::System, "s1"}, {core::Role::System, "s2"}, {core::Role::User, "u1"}, {core::Role::User, "u2"},
        {core::Role::Tool, "t1"}}},
  };
  for (const Case& c : cases) {
    // Each case gets its own log, so turns of one case cannot spend the budget of the next.
    ContextManager log("s1", python_settings(c.budget));
    for (const auto& [role, content] : c.appended) ASSERT_TRUE(log.append(message(role, content)).has_value());
    EXPECT_EQ(roles_and_contents(log.select()), c.selected) << c.what;
  }
}

TEST(ConversationLog, GoalIsRenderedWithEscapesOnlyWhileInProgress) {
  // No status is set here, yet the goal is rendered as in_progress, so that is what a new goal
  // starts with.
  auto goal = std::make_shared<SharedGoal>();
  goal->goal.text = "fix <a> & \"b\"";
  goal->goal.reason = "x\"<y>&z";
  goal->goal.id = context::Uuid::new_v4();
  ContextManager log("s1", python_settings(100));
  log.set_default_goal(goal);
  ASSERT_TRUE(log.append(message(core::Role::User, "hello")).has_value());
  const auto selected = log.select();
  // One message for the goal and one for the stored turn.
  ASSERT_EQ(selected.size(), 2u);
  EXPECT_EQ(selected[0].role, core::Role::System);
  // Text and attribute are escaped differently: the text escapes < > and & but leaves quotes
  // alone, while the reason escapes quotes, < and & but leaves > as it is.
  EXPECT_EQ(*selected[0].content, "<goal id=\"" + goal->goal.id.to_string() +
                                      "\" status=\"in_progress\" reason=\"x&quot;&lt;y>&amp;z\">"
                                      "fix &lt;a&gt; &amp; \"b\"</goal>");
  EXPECT_EQ(log.turn_count(), 1u);  // the goal is never stored
  for (GoalStatus status : {GoalStatus::Done, GoalStatus::Blocked}) {
    {
      // The log holds the same goal through the shared pointer, so the change is made under the
      // goal's mutex. The next select() sees the new status without a further call.
      std::lock_guard lock(goal->mutex);
      goal->goal.status = status;
    }
    EXPECT_EQ(log.select().size(), 1u);
  }
}

TEST(ConversationLog, ActiveGoalFromTheRegistryWinsOverTheDefault) {
  auto registry = std::make_shared<GoalRegistry>();
  auto active = std::make_shared<SharedGoal>();
  active->goal.text = "active";
  active->goal.id = context::Uuid::new_v4();
  // The key must be the goal's own id, because set_active_goal passes only an id to look up.
  registry->goals[active->goal.id] = active;
  auto fallback = std::make_shared<SharedGoal>();
  fallback->goal.text = "default";
  ContextManager log("s1", python_settings(100));
  log.set_goal_registry(registry);
  log.set_default_goal(fallback);
  log.set_active_goal(active->goal.id);
  // The goal is the first message, and matching up to the closing tag makes sure that the word is
  // its text.
  EXPECT_NE(log.select().at(0).content->find(">active</goal>"), std::string::npos);
  log.set_active_goal(context::Uuid::new_v4());  // not registered: the default goal
  EXPECT_NE(log.select().at(0).content->find(">default</goal>"), std::string::npos);
}

TEST(ConversationLog, StorageKeyCarriesTheTenant) {
  ContextManager log("s1", python_settings(100));
  // A default tenant is not the same as none: its three parts all read "default" and become a
  // prefix.
  log.set_tenant(TenantContext{});
  EXPECT_EQ(log.storage_key(), "default/default/default/pellrun:context_log:v1");
  log.set_tenant(TenantContext{"acme", "eu", "prod"});
  EXPECT_EQ(log.storage_key(), "acme/eu/prod/pellrun:context_log:v1");
}

TEST(ConversationLog, HookAndObserversSeeOpenPersistAndClose) {
  // The block below ends the log's life so that its closing events are recorded; the recorder is
  // shared and can still be read afterwards.
  auto recorder = std::make_shared<Recorder>();
  {
    ContextManagerConfig config = python_settings(100);
    config.observers = {recorder};
    config.lifecycle_hook = recorder;
    ContextManager log("s9", std::move(config));
    ASSERT_TRUE(log.append(message(core::Role::User, "no store")).has_value());
  }
  // The hook is called before the observer both on opening and on closing. The final 1 is the turn
  // count at the close.
  const std::vector<std::string> expected{"hook opened s9", "observer opened s9", "hook closed s9",
                                          "observer closed s9 1"};
  EXPECT_EQ(recorder->log, expected);  // nothing persisted without a store
}

TEST(ConversationLog, EveryAppendReplacesTheStoredSession) {
  const auto dir = fresh_dir("persist");
  auto kv = filekv::FileKv::open(store_config(dir));
  ASSERT_TRUE(kv.has_value()) << kv.error().display();
  auto recorder = std::make_shared<Recorder>();
  ContextManagerConfig config = python_settings(100);
  config.lifecycle_hook = recorder;
  ContextManager log("s1", std::move(config));
  // The label "disk" comes back in the hook's persisted entries, counted at the end.
  log.attach_store(*kv, "disk");
  // Set before the first append, so both writes go to the same key and the second replaces the
  // first.
  log.set_tenant(TenantContext{"t", "a", "b"});
  // 20 characters (5 tokens): the escapes of the stored JSON.
  ASSERT_TRUE(log.append(message(core::Role::System, "be \"brief\"\n\x01\x7F/\xC3\xA9\b\f\t\r\\")).has_value());
  ASSERT_TRUE(log.append(message(core::Role::User, "hi")).has_value());
  // Read straight from the store's memtable, so the check does not depend on the log's own view of
  // what it wrote.
  const auto stored = kv->engine().memtable().get("t/a/b/pellrun:context_log:v1");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(*stored, context::session_to_json(log.session()));
  const context::Turn& first = log.session().turns[0];
  const std::string expected_first =
      "{\"id\":\"" + first.id + "\",\"session_id\":\"s1\",\"role\":\"system\","
      R"("content":"be \"brief\"\n\u0001)" "\x7F/\xC3\xA9" R"(\b\f\t\r\\",)"
      "\"timestamp\":\"" + core::format_utc_time(first.timestamp) + "\",\"tokens_used\":5,\"tool_calls\":[],"
      "\"metadata\":{},\"version\":1,\"parent_id\":null,\"content_hash\":null}";
  // rfind with position 0 only matches at the start, so this is a prefix test. The closing ",{"
  // shows that a second turn follows.
  EXPECT_EQ(stored->rfind("{\"session_id\":\"s1\",\"turns\":[" + expected_first + ",{", 0), 0u) << *stored;
  // The first turn costs 5 and "hi", with 2 characters, costs 0.
  EXPECT_TRUE(stored->ends_with("],\"total_tokens\":5}")) << *stored;
  // One persisted call for each of the two appends.
  EXPECT_EQ(std::count(recorder->log.begin(), recorder->log.end(), "hook persisted s1 disk"), 2);
}

TEST(ConversationLog, PutFailureKeepsTheTurnAndReportsConfig) {
  const auto dir = fresh_dir("put_failure");
  auto kv = filekv::FileKv::open(store_config(dir));
  ASSERT_TRUE(kv.has_value()) << kv.error().display();
  auto recorder = std::make_shared<Recorder>();
  ContextManagerConfig config = python_settings(100);
  config.lifecycle_hook = recorder;
  ContextManager log("s1", std::move(config));
  log.attach_store(*kv);
  // A tenant so long that the key exceeds what the store accepts.
  log.set_tenant(TenantContext{std::string(70000, 't'), "a", "b"});
  // Puts the same key directly to learn the store's own error text, from which the expected
  // message is built below.
  const auto direct = kv->put(log.storage_key(), "{}");
  ASSERT_FALSE(direct.has_value());
  const auto result = log.append(message(core::Role::User, "twelve chars"));
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(result.error().is<ClientError::Config>());
  EXPECT_EQ(result.error().display(), "config: filekv put: " + direct.error().display());
  // The turn is added before the write and is not taken back when the write fails, so memory is
  // then ahead of the store. A caller that appends the message again would store it twice.
  EXPECT_EQ(log.turn_count(), 1u);
  EXPECT_EQ(log.session().total_tokens, 3u);
  // The only entry is the opening one: a failed write must not be reported as persisted.
  EXPECT_TRUE(recorder->log.size() == 1u && recorder->log[0] == "hook opened s1");
}

TEST(ConversationLog, SessionIdThatIsNotUtf8IsADecodeError) {
  const auto dir = fresh_dir("decode");
  auto kv = filekv::FileKv::open(store_config(dir));
  ASSERT_TRUE(kv.has_value()) << kv.error().display();
  // Message content is repaired on append, but the session id is not, so the bad byte is still
  // there when the session is written out.
  ContextManager log("bad\xFF", python_settings(100));
  log.attach_store(*kv);
  const auto result = log.append(message(core::Role::User, "hi"));
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(result.error().is<ClientError::Decode>());
  // As with a failed put, the turn stays in the log although append returned an error.
  EXPECT_EQ(log.turn_count(), 1u);
}

}  // namespace
}  // namespace pellrun::client
