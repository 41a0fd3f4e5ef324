// JSON writing of turns and sessions, apart from turn.cc so that users of the
// records alone do not link the JSON writer.
#include "context/turn.h"

namespace pellrun::context {
namespace {

void optional_string(json::TextWriter& w, const std::optional<std::string>& s) {
  if (s) {
    w.string(*s);
  } else {
    w.null();
  }
}

}  // namespace

void write_turn(json::TextWriter& w, const Turn& turn) {
  w.begin_object();
  w.key("id");
  w.string(turn.id);
  w.key("session_id");
  w.string(turn.session_id);
  w.key("role");
  w.string(core::role_text(turn.role));
  w.key("content");
  w.string(turn.content);
  w.key("timestamp");
  w.string(core::format_utc_time(turn.timestamp));
  w.key("tokens_used");
  if (turn.tokens_used) {
    w.u64(*turn.tokens_used);
  } else {
    w.null();
  }
  w.key("tool_calls");
  w.begin_array();
  for (const TurnToolCall& call : turn.tool_calls) {
    w.begin_object();
    w.key("id");
    w.string(call.id);
    w.key("name");
    w.string(call.name);
    w.key("arguments");
    w.value(call.arguments);
    w.end_object();
  }
  w.end_array();
  w.key("metadata");
  w.begin_object();
  for (const json::Member& m : turn.metadata) {
    w.key(m.key);
    w.value(m.value);
  }
  w.end_object();
  w.key("version");
  w.u64(turn.version);
  w.key("parent_id");
  optional_string(w, turn.parent_id);
  w.key("content_hash");
  optional_string(w, turn.content_hash);
  if (turn.parent_turn_id) {
    w.key("parent_turn_id");
    w.string(turn.parent_turn_id->to_string());
  }
  w.end_object();
}

void write_session(json::TextWriter& w, const Session& session) {
  w.begin_object();
  w.key("session_id");
  w.string(session.session_id);
  w.key("turns");
  w.begin_array();
  for (const Turn& t : session.turns) write_turn(w, t);
  w.end_array();
  w.key("total_tokens");
  w.u64(session.total_tokens);
  w.end_object();
}

std::string session_to_json(const Session& session) {
  std::string out;
  json::TextWriter w(out);
  write_session(w, session);
  return out;
}

}  // namespace pellrun::context
