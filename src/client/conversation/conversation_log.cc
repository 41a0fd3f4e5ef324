/*
 * Keeps one conversation as a list of turns and turns it back into messages that fit a token
 * budget. Appending repairs and measures a message, pushes it as a turn, then writes the whole
 * session if a store is attached. Selecting reads the same turns through the budget manager and
 * may put a rendered goal in front. Goals belong to shared objects with their own locks, while the
 * turns have none. The store, tenant and goals can be set or replaced between calls, and later
 * calls use the new ones.
 */
#include "client/conversation/conversation_log.h"

#include <fmt/format.h>

#include "client/utf8_text.h"
#include "json/utf8.h"

namespace pellrun::client {
namespace {

// Recency, role and size weights and the half-life of the weighted score.
constexpr double kRecencyWeight = 0.4;
// The three weights add up to 1.0: 0.4 + 0.35 + 0.25.
constexpr double kRoleWeight = 0.35;
constexpr double kSizeWeight = 0.25;
constexpr double kHalfLifeMinutes = 30.0;

// Only the weights and half-life are fixed here; the rest comes from the caller. The role weight
// is passed as the importance weight.
context::TokenBudgetConfig budget_config(const ContextManagerConfig& config) {
  context::TokenBudgetConfig c;
  c.budget_tokens = config.budget;
  c.recency_weight = kRecencyWeight;
  c.importance_weight = kRoleWeight;
  c.size_weight = kSizeWeight;
  c.half_life_minutes = kHalfLifeMinutes;
  c.max_items = config.max_items;
  c.strategy = config.strategy;
  c.system_first = config.system_first;
  c.keep_top_candidate = config.keep_top;
  return c;
}

// Appends to `out`. '>' and the single quote pass unchanged, since the value sits between double
// quotes: a"b<c becomes a&quot;b&lt;c.
void escape_attribute(std::string_view text, std::string& out) {
  for (char c : text) {
    switch (c) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      default: out += c;
    }
  }
}

// Double quotes stay as they are, because element text has no quote to close.
void escape_text(std::string_view text, std::string& out) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
}

}  // namespace

std::string_view goal_status_text(GoalStatus status) noexcept {
  switch (status) {
    case GoalStatus::InProgress: return "in_progress";
    case GoalStatus::Done: return "done";
    case GoalStatus::Blocked: return "blocked";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "in_progress";
}

std::string render_goal(const ContextGoal& goal) {
  std::string out = "<goal id=\"";
  out += goal.id.to_string();
  out += "\" status=\"";
  out += goal_status_text(goal.status);
  out += '"';
  // A reason that is present but empty still writes reason="".
  if (goal.reason) {
    out += " reason=\"";
    escape_attribute(*goal.reason, out);
    out += '"';
  }
  out += '>';
  escape_text(goal.text, out);
  out += "</goal>";
  return out;
}

ContextManager::ContextManager(std::string session_id, ContextManagerConfig config)
    : session_id_(std::move(session_id)),
      budget_(budget_config(config)),
      observers_(std::move(config.observers)),
      hook_(std::move(config.lifecycle_hook)) {
  session_.session_id = session_id_;
  if (hook_) hook_->opened(session_id_, core::utc_now());
  for (const auto& observer : observers_) {
    if (observer) observer->on_event(SessionOpened{session_id_});
  }
}

ContextManager::~ContextManager() {
  if (hook_) hook_->closed(session_id_);
  // The body runs before members are destroyed, so the turn count is still readable.
  for (const auto& observer : observers_) {
    if (observer) observer->on_event(SessionClosed{session_id_, session_.turns.size()});
  }
}

// Writes nothing itself. Turns appended earlier reach the store with the next successful persist,
// which writes the whole session.
void ContextManager::attach_store(filekv::FileKv store, std::optional<std::string> storage_label) {
  store_ = std::move(store);
  storage_label_ = std::move(storage_label);
}

void ContextManager::set_tenant(TenantContext tenant) { tenant_ = std::move(tenant); }

void ContextManager::set_goal_registry(std::shared_ptr<GoalRegistry> registry) { goal_registry_ = std::move(registry); }

// Takes effect only together with a registry; nullopt goes back to the default goal.
void ContextManager::set_active_goal(std::optional<context::Uuid> goal_id) { active_goal_id_ = goal_id; }

void ContextManager::set_default_goal(std::shared_ptr<SharedGoal> goal) { default_goal_ = std::move(goal); }

std::expected<void, ClientError> ContextManager::append(const core::Message& message) {
  std::string content = message.content.value_or(std::string());
  if (!json::is_valid_utf8(content)) content = repair_utf8(content);
  context::Turn turn = context::Turn::make(session_id_, message.role, std::move(content));
  // Estimated after the repair, so the count matches the stored text; `content` has already been
  // moved from.
  turn.tokens_used = estimator_.estimate(turn.content);
  session_.push(std::move(turn));
  return persist();
}

std::shared_ptr<SharedGoal> ContextManager::current_goal() const {
  if (goal_registry_ && active_goal_id_) {
    std::lock_guard lock(goal_registry_->mutex);
    const auto it = goal_registry_->goals.find(*active_goal_id_);
    // The returned shared_ptr keeps the goal alive after the registry lock is released, even if
    // its entry is erased. An unknown id or a null entry falls through to the default goal.
    if (it != goal_registry_->goals.end() && it->second) return it->second;
  }
  return default_goal_;
}

std::vector<core::Message> ContextManager::select() const {
  // Allocated from the turns alone, so the goal message comes on top of the budget.
  const context::BudgetAllocation allocation = budget_.allocate(session_.turns);
  std::vector<core::Message> messages;
  messages.reserve(allocation.selected.size() + 1);
  if (const std::shared_ptr<SharedGoal> goal = current_goal()) {
    std::lock_guard lock(goal->mutex);
    // A done or blocked active goal adds no message, and the default goal does not step in for it.
    if (goal->goal.status == GoalStatus::InProgress) {
      core::Message m;
      m.role = core::Role::System;
      m.content = render_goal(goal->goal);
      messages.push_back(std::move(m));
    }
  }
  for (const context::Turn& turn : allocation.selected) {
    core::Message m;
    m.role = turn.role;
    m.content = turn.content;
    messages.push_back(std::move(m));
  }
  return messages;
}

std::string ContextManager::storage_key() const {
  if (!tenant_) return std::string(kStorageKey);
  const std::string prefix = fmt::format("{}/{}/{}", tenant_->tenant_id, tenant_->second, tenant_->third);
  return fmt::format("{}/{}", prefix, kStorageKey);
}

std::expected<void, ClientError> ContextManager::persist() const {
  // Without a store this succeeds and the hook is not told.
  if (!store_) return {};
  // Writing to a string cannot fail; what can go wrong is text that is not
  // UTF-8 (append repairs content, but the session id is the caller's),
  // which would make the stored JSON unreadable.
  const std::string json = context::session_to_json(session_);
  if (!json::is_valid_utf8(json)) {
    return std::unexpected(ClientError::decode("session JSON would not be valid UTF-8 (session id)"));
  }
  filekv::FileKv store = *store_;  // a copy shares the store; put is not const
  if (auto put = store.put(storage_key(), json); !put) {
    return std::unexpected(ClientError::config(fmt::format("filekv put: {}", put.error().display())));
  }
  if (hook_) hook_->persisted(session_id_, storage_label_ ? std::string_view(*storage_label_) : kInMemoryLabel);
  return {};
}

}  // namespace pellrun::client
