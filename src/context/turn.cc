/*
 * Builds turns and sessions and keeps a session's token total in step with its turns, with both
 * make and push counting through add_tokens.
 */
#include "context/turn.h"

#include <limits>

namespace pellrun::context {

Turn Turn::make(std::string session_id, Role role, std::string content) {
  Turn t;
  t.id = Uuid::new_v4().to_string();
  t.session_id = std::move(session_id);
  t.role = role;
  t.content = std::move(content);
  t.timestamp = core::utc_now();
  return t;
}

std::uint64_t add_tokens(std::uint64_t total, const std::optional<std::uint64_t>& tokens) noexcept {
  const std::uint64_t n = tokens.value_or(0);
  // Tests the remaining room first, so a total 3 below the maximum plus 5 stays at the maximum
  // instead of wrapping to 1.
  return n > std::numeric_limits<std::uint64_t>::max() - total ? std::numeric_limits<std::uint64_t>::max()
                                                               : total + n;
}

Session Session::make(std::string session_id, std::vector<Turn> turns) {
  Session s;
  s.session_id = std::move(session_id);
  s.turns = std::move(turns);
  for (const Turn& t : s.turns) s.total_tokens = add_tokens(s.total_tokens, t.tokens_used);
  return s;
}

void Session::push(Turn turn) {
  // The count is read before the turn is moved away.
  total_tokens = add_tokens(total_tokens, turn.tokens_used);
  turns.push_back(std::move(turn));
}

}  // namespace pellrun::context
