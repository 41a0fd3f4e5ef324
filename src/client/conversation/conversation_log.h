// ContextManager: the in-memory log of one conversation. Every appended chat
// message becomes a Turn stamped with a token estimate (the character
// heuristic: 4 characters a token, 10 per message); select() returns the
// turns that fit the token budget, in the order the weighted budget
// allocation took them, as messages ready to send, with an in-progress goal
// in front when one is attached. With a store attached, every append writes
// the whole session as compact JSON under the tenant's key, replacing the
// previous value.
//
// Synchronous and local: no thread, no timer, no network. Not safe for
// concurrent use: one caller at a time (the Python class serialises calls
// with its own lock). Goals are shared with other code and sit behind their
// own locks; select() takes the registry's lock only for the lookup and a
// goal's lock only while it reads the goal, never both at once.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "client/http/client_config.h"
#include "client/http/client_error.h"
#include "client/tokens/token_estimator.h"
#include "context/token_budget.h"
#include "context/turn.h"
#include "context/uuid.h"
#include "core/chat_records.h"
#include "core/utc_time.h"
#include "filekv/file_kv.h"

namespace pellrun::client {

enum class GoalStatus : std::uint8_t { InProgress, Done, Blocked };

// "in_progress", "done" or "blocked".
std::string_view goal_status_text(GoalStatus status) noexcept;

// The goal record select() may put in front of the selection.
struct ContextGoal {
  std::string text;
  std::optional<std::string> reason;
  context::Uuid id;
  GoalStatus status = GoalStatus::InProgress;
};

// A goal shared between the log and other code. Lock `mutex` to read or
// change `goal`.
struct SharedGoal {
  std::mutex mutex;
  ContextGoal goal;
};

// Goals by id, shared between logs and other code. Lock `mutex` to read or
// change `goals`.
struct GoalRegistry {
  struct UuidLess {
    bool operator()(const context::Uuid& a, const context::Uuid& b) const noexcept { return a.bytes < b.bytes; }
  };
  std::mutex mutex;
  std::map<context::Uuid, std::shared_ptr<SharedGoal>, UuidLess> goals;
};

// "<goal id=\"…\" status=\"…\"[ reason=\"…\"]>text</goal>": attribute values
// escape '"', '&' and '<'; the text escapes '&', '<' and '>'.
std::string render_goal(const ContextGoal& goal);

struct SessionOpened {
  std::string session_id;
  friend bool operator==(const SessionOpened&, const SessionOpened&) = default;
};
struct SessionClosed {
  std::string session_id;
  std::size_t turn_count = 0;
  friend bool operator==(const SessionClosed&, const SessionClosed&) = default;
};
using ContextEvent = std::variant<SessionOpened, SessionClosed>;

// Receives the log's open and close events. Must not fail; must not call
// back into the log that sends the event.
class ContextObserver {
 public:
  virtual ~ContextObserver() = default;
  virtual void on_event(const ContextEvent& event) = 0;
};

// Told when the log opens, closes and persists. Must not fail; must not call
// back into the log.
class ContextLifecycleHook {
 public:
  virtual ~ContextLifecycleHook() = default;
  virtual void opened(std::string_view session_id, core::UtcTime now) = 0;
  virtual void closed(std::string_view session_id) = 0;
  // `storage_label` is the attached label, or "(in-memory)" when none.
  virtual void persisted(std::string_view session_id, std::string_view storage_label) = 0;
};

struct ContextManagerConfig {
  std::vector<std::shared_ptr<ContextObserver>> observers;
  std::uint64_t budget = 0;     // tokens
  std::uint64_t max_items = 0;  // 0: no cap
  std::shared_ptr<ContextLifecycleHook> lifecycle_hook;
  context::BudgetStrategy strategy = context::BudgetStrategy::Weighted;
  bool system_first = true;
  bool keep_top = true;
};

class ContextManager {
 public:
  // The key every session is stored under, after the tenant's prefix.
  static constexpr std::string_view kStorageKey = "pellrun:context_log:v1";
  // The label the hook's persisted notice carries when none is attached.
  static constexpr std::string_view kInMemoryLabel = "(in-memory)";

  // An empty log. Tells the hook (opened) and then every observer
  // (SessionOpened), in list order. Never fails.
  ContextManager(std::string session_id, ContextManagerConfig config);
  // Tells the hook (closed) and then every observer (SessionClosed with the
  // number of turns). Writes nothing to the store.
  ~ContextManager();

  ContextManager(const ContextManager&) = delete;
  ContextManager& operator=(const ContextManager&) = delete;

  // Attachments; none is made by the Python class. A store receives every
  // append from then on; the label names it in the hook's notice.
  void attach_store(filekv::FileKv store, std::optional<std::string> storage_label = std::nullopt);
  void set_tenant(TenantContext tenant);
  void set_goal_registry(std::shared_ptr<GoalRegistry> registry);
  void set_active_goal(std::optional<context::Uuid> goal_id);
  void set_default_goal(std::shared_ptr<SharedGoal> goal);

  // Adds the message's role and content (empty when absent; ill-formed UTF-8
  // replaced by U+FFFD so that the stored JSON stays valid) as a new turn
  // stamped with the estimate of its content, then persists. The turn stays
  // in the log even when persisting fails; the error is persist's.
  std::expected<void, ClientError> append(const core::Message& message);

  // The turns the budget allows, in selection order, as messages with role
  // and content only; an in-progress goal's message (role system) first.
  // Never fails and changes nothing.
  std::vector<core::Message> select() const;

  std::size_t turn_count() const noexcept { return session_.turns.size(); }
  const context::Session& session() const noexcept { return session_; }
  const std::string& session_id() const noexcept { return session_id_; }

  // Writes the session to the store; without a store does nothing. A store
  // failure is Config "filekv put: <the store's text>". After a successful
  // write the hook is told.
  std::expected<void, ClientError> persist() const;

  // "pellrun:context_log:v1", or "<tenant_id>/<second>/<third>/pellrun:context_log:v1"
  // with a tenant. The session id is not part of it.
  std::string storage_key() const;

  // The heuristic every log estimates with: 10 per message, 4 characters a token.
  const HeuristicEstimator& estimator() const noexcept { return estimator_; }

 private:
  std::shared_ptr<SharedGoal> current_goal() const;

  std::string session_id_;
  context::Session session_;
  HeuristicEstimator estimator_{HeuristicEstimator::kDefaultPerMessageOverhead,
                                HeuristicEstimator::kDefaultCharsPerToken};
  context::TokenBudgetManager budget_;
  std::vector<std::shared_ptr<ContextObserver>> observers_;
  std::shared_ptr<ContextLifecycleHook> hook_;
  std::optional<filekv::FileKv> store_;
  std::optional<std::string> storage_label_;
  std::optional<TenantContext> tenant_;
  std::shared_ptr<GoalRegistry> goal_registry_;
  std::optional<context::Uuid> active_goal_id_;
  std::shared_ptr<SharedGoal> default_goal_;
};

}  // namespace pellrun::client
