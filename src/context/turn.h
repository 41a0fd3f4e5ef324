// Conversation-log records: a Turn is one message with its role, text, time
// and bookkeeping; a Session is a conversation's turns in append order with a
// running token total. Both are plain values, copied with equal fields, and
// lock nothing; a Session is changed only by its owner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/uuid.h"
#include "core/chat_records.h"
#include "core/utc_time.h"
#include "json/record.h"

namespace pellrun::context {

// The speaker of a turn: the chat message role (system 0, user 1,
// assistant 2, tool 3); core::role_text gives its JSON text.
using Role = core::Role;

inline constexpr std::size_t kRoleCount = 4;

struct TurnToolCall {
  std::string id;
  std::string name;
  json::Value arguments;

  static const json::RecordDesc& json_record();
  friend bool operator==(const TurnToolCall&, const TurnToolCall&) = default;
};

struct Turn {
  std::string id;          // random version-4 UUID text (36 characters)
  std::string session_id;  // the conversation it belongs to
  Role role = Role::User;
  std::string content;  // UTF-8 text
  core::UtcTime timestamp{};
  std::optional<std::uint64_t> tokens_used;  // set by the conversation log
  std::vector<TurnToolCall> tool_calls;
  json::Object metadata;
  std::uint32_t version = 1;
  std::optional<std::string> parent_id;
  std::optional<std::string> content_hash;
  std::optional<Uuid> parent_turn_id;

  // A turn with a fresh UUID, the current UTC time, version 1, nothing else
  // set. Never fails.
  static Turn make(std::string session_id, Role role, std::string content);

  static const json::RecordDesc& json_record();
  friend bool operator==(const Turn&, const Turn&) = default;
};

// Saturating sum of a token total and a turn's count (absent adds 0).
std::uint64_t add_tokens(std::uint64_t total, const std::optional<std::uint64_t>& tokens) noexcept;

struct Session {
  std::string session_id;
  std::vector<Turn> turns;    // in the order they were added
  std::uint64_t total_tokens = 0;  // sum of turns' tokens_used, saturating

  // Takes the turns over; total_tokens becomes the sum of their counts.
  static Session make(std::string session_id, std::vector<Turn> turns);
  // Adds the turn's count to total_tokens, then appends it. The turn's
  // session_id is not compared with the session's.
  void push(Turn turn);

  static const json::RecordDesc& json_record();
  friend bool operator==(const Session&, const Session&) = default;
};

// JSON forms, written from the records' tables (the store never reads them
// back). A turn is an object with "id", "session_id", "role", "content",
// "timestamp", "tokens_used", "tool_calls", "metadata", "version",
// "parent_id", "content_hash" and, only when present, "parent_turn_id";
// absent "tokens_used", "parent_id" and "content_hash" are written as null. A
// session is {"session_id", "turns", "total_tokens"}. Members come out in
// that order, in the writer's layout.
// The compact text of a session.
std::string session_to_json(const Session& session);

}  // namespace pellrun::context
