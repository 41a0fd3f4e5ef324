// The JSON tables of turns and sessions, apart from turn.cc so that users of
// the records alone do not link the JSON layer.
#include "context/document_codecs.h"
#include "context/turn.h"

namespace pellrun::context {
namespace {

// These two functions are the halves of UuidCodec: a UUID is written as its hyphenated text, and
// text is turned back through Uuid::parse, whose error message is passed on unchanged.
std::string uuid_text(const Uuid& u) { return u.to_string(); }
std::expected<Uuid, std::string> uuid_from_text(std::string text) { return Uuid::parse(text); }

using UuidCodec = json::Converted<Uuid, json::StringCodec, &uuid_text, &uuid_from_text>;

}  // namespace

const json::RecordDesc& TurnToolCall::json_record() {
  using R = TurnToolCall;
  // The table is built through made_once and handed out by reference, so callers share it and must
  // not expect a copy of their own.
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("TurnToolCall", json::Open, {
        json::field<&R::id>("id"),
        json::field<&R::name>("name"),
        json::field<&R::arguments>("arguments"),
    });
  });
  return desc;
}

const json::RecordDesc& Turn::json_record() {
  using R = Turn;
  const json::RecordDesc& desc = json::made_once([&] {
    // The order of the fields is the order of the written members, so moving a line changes the
    // output. The timestamp and parent_turn_id name their codecs explicitly. Of the four optional
    // members, only parent_turn_id lacks null_when_absent, which is why it disappears when unset
    // while the others appear as null.
    return json::record<R>("Turn", json::Open, {
        json::field<&R::id>("id"),
        json::field<&R::session_id>("session_id"),
        json::field<&R::role>("role"),
        json::field<&R::content>("content"),
        json::field<&R::timestamp, detail::TimeCodec>("timestamp"),
        json::field<&R::tokens_used>("tokens_used").null_when_absent(),
        json::field<&R::tool_calls>("tool_calls"),
        json::field<&R::metadata>("metadata"),
        json::field<&R::version>("version"),
        json::field<&R::parent_id>("parent_id").null_when_absent(),
        json::field<&R::content_hash>("content_hash").null_when_absent(),
        json::field<&R::parent_turn_id, json::OptionalOf<UuidCodec>>("parent_turn_id"),
    });
  });
  return desc;
}

const json::RecordDesc& Session::json_record() {
  using R = Session;
  const json::RecordDesc& desc = json::made_once([&] {
    // total_tokens is written as stored, not summed again from the turns, so code that edits turns
    // directly must also update it.
    return json::record<R>("Session", json::Open, {
        json::field<&R::session_id>("session_id"),
        json::field<&R::turns>("turns"),
        json::field<&R::total_tokens>("total_tokens"),
    });
  });
  return desc;
}

std::string session_to_json(const Session& session) { return json::to_text(session); }

}  // namespace pellrun::context
