/*
 * Maps the chat requests, replies, streamed chunks and error bodies to JSON, with one function per
 * record that returns its table of members. A table pairs a struct member with its wire key, and a
 * TableCodec built on the function's address lets another table use that record as a member.
 * Tables nest this way: a reply holds choices, a choice holds a message, a message holds tool
 * calls, so a change to an inner table reaches the records around it. Inner records stand before
 * the ones that hold them, and helper codecs needed only for nesting are declared here rather than
 * in the header.
 */
#include "client/http/wire_codecs.h"

#include <vector>

namespace pellrun::client::wire {
namespace {

using json::field;
using json::ListOf;
using json::OptionalOf;
using json::TableCodec;

}  // namespace

// ---- reply records ----

const json::RecordDesc& tool_call_function_desc() {
  using R = core::ToolCallFunction;
  // The table is made through made_once rather than as a plain local because the function returns
  // a reference: a table on this function's stack would be gone by the time the caller read it.
  // The other functions follow the same pattern.
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("ToolCallFunction", json::Open,
                           {
                               field<&R::name>("name"),
                               field<&R::arguments>("arguments"),
                           });
  });
  return d;
}

// The function member is a record of its own, so its field names ToolCallFunctionCodec; id and
// type name no codec and go by their member types. On the wire the name and arguments therefore
// sit one level down, under "function".
const json::RecordDesc& tool_call_desc() {
  using R = core::ToolCall;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("ToolCall", json::Open,
                           {
                               field<&R::id>("id"),
                               field<&R::type>("type"),
                               field<&R::function, ToolCallFunctionCodec>("function"),
                           });
  });
  return d;
}

// One table serves both directions: choice_desc reads a reply's message with it and
// chat_request_desc writes the conversation with it. A reply's message can thus go into the next
// request with its undeclared members intact, and a key added here shows up in both places.
const json::RecordDesc& message_desc() {
  using R = core::Message;
  const json::RecordDesc& d = json::made_once([&] {
    // The rest member takes the place that json::Open has in most tables; only this record and the
    // request have one. A key that gets a field of its own here no longer arrives in extra, so
    // code that looks for it there has to change too.
    return json::record<R>("Message", json::rest<&R::extra>(),
                           {
                               field<&R::role>("role"),
                               field<&R::content>("content"),
                               field<&R::name>("name"),
                               field<&R::tool_call_id>("tool_call_id"),
                               field<&R::tool_calls, ListOf<ToolCallCodec>>("tool_calls").omit_when_empty(),
                           })
        .array_form(json::ArrayForm::None);
  });
  return d;
}

// Each count is optional by itself, so a body that holds only "prompt_tokens": 12 still reads.
// Nothing is derived from the others: an absent total_tokens is not filled in with the sum of the
// two parts. Whole replies and streamed chunks share this table.
const json::RecordDesc& usage_desc() {
  using R = core::Usage;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("Usage", json::Open,
                           {
                               field<&R::prompt_tokens>("prompt_tokens").optional(),
                               field<&R::completion_tokens>("completion_tokens").optional(),
                               field<&R::total_tokens>("total_tokens").optional(),
                           });
  });
  return d;
}

// Holds a whole message, where chunk_choice_desc holds a delta; the two choice records share the
// index and finish_reason keys but not the type they fill.
const json::RecordDesc& choice_desc() {
  using R = core::Choice;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("Choice", json::Open,
                           {
                               field<&R::index>("index"),
                               field<&R::message, MessageCodec>("message"),
                               field<&R::finish_reason>("finish_reason"),
                           });
  });
  return d;
}

// Here choices carries no optional() mark while usage does; chunk_desc marks choices instead. The
// usage member is a plain record behind UsageCodec, not an OptionalOf, so after reading, a reply
// without usage has no separate "absent" state in this field, unlike a chunk.
const json::RecordDesc& chat_response_desc() {
  using R = core::ChatResponse;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("ChatResponse", json::Open,
                           {
                               field<&R::id>("id"),
                               field<&R::object>("object"),
                               field<&R::created>("created"),
                               field<&R::model>("model"),
                               field<&R::choices, ListOf<ChoiceCodec>>("choices"),
                               field<&R::usage, UsageCodec>("usage").optional(),
                               field<&R::moderation>("moderation"),
                               field<&R::metadata>("metadata"),
                           });
  });
  return d;
}

// ---- the request ----

const json::RecordDesc& tool_function_desc() {
  using R = core::ToolFunction;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("ToolFunction", json::Open,
                           {
                               field<&R::name>("name"),
                               field<&R::description>("description"),
                               field<&R::parameters>("parameters"),
                           });
  });
  return d;
}

// The table is named "ToolDefinition" although the type is core::Tool, so a search for the type's
// name does not find that text. The function's own members nest under "function", as they do in a
// tool call.
const json::RecordDesc& tool_desc() {
  using R = core::Tool;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("ToolDefinition", json::Open,
                           {
                               field<&R::type>("type"),
                               field<&R::function, ToolFunctionCodec>("function"),
                           });
  });
  return d;
}

// The omit marks decide what the receiver can tell apart. With n = 2 and stream = false the body
// has "n": 2 and no "stream" key, so a stream set to false on purpose looks the same as one never
// set. The sampling members have no such mark, so the rule that drops a zero n is not applied to a
// temperature of 0.
const json::RecordDesc& chat_request_desc() {
  using R = core::ChatRequest;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("ChatRequest", json::rest<&R::extra>(),
                           {
                               field<&R::model>("model"),
                               field<&R::messages, ListOf<MessageCodec>>("messages"),
                               field<&R::temperature>("temperature"),
                               field<&R::top_p>("top_p"),
                               field<&R::max_tokens>("max_tokens"),
                               field<&R::n>("n").omit_when_default(),
                               field<&R::stream>("stream").omit_when_default(),
                               field<&R::user>("user"),
                               field<&R::tools, ListOf<ToolCodec>>("tools").omit_when_empty(),
                               field<&R::tool_choice>("tool_choice"),
                               field<&R::thinking_mode>("thinking_mode"),
                           });
  });
  return d;
}

// ---- streamed chunks ----

const json::RecordDesc& chunk_tool_call_function_desc() {
  using R = ChunkToolCallFunction;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("ChunkToolCallFunction", json::Open,
                           {
                               field<&R::name>("name"),
                               field<&R::arguments>("arguments"),
                           });
  });
  return d;
}

using ChunkToolCallFunctionCodec = TableCodec<ChunkToolCallFunction, &chunk_tool_call_function_desc>;

// Differs from tool_call_desc in two ways: it has an index, and its function is wrapped in
// OptionalOf. A piece without a function object thus stays distinct from one whose function object
// is there but has little in it.
const json::RecordDesc& chunk_tool_call_desc() {
  using R = ChunkToolCall;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("ChunkToolCall", json::Open,
                           {
                               field<&R::index>("index"),
                               field<&R::id>("id"),
                               field<&R::type>("type"),
                               field<&R::function, OptionalOf<ChunkToolCallFunctionCodec>>("function"),
                           });
  });
  return d;
}

using ChunkToolCallCodec = TableCodec<ChunkToolCall, &chunk_tool_call_desc>;

// The list of tool calls is wrapped as a whole, OptionalOf around ListOf, so a delta without
// "tool_calls" and one with an empty list give different values. Message instead has a plain list
// and drops it when empty.
const json::RecordDesc& chunk_delta_desc() {
  using R = ChunkDelta;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("ChunkDelta", json::Open,
                           {
                               field<&R::role>("role"),
                               field<&R::content>("content"),
                               field<&R::tool_calls, OptionalOf<ListOf<ChunkToolCallCodec>>>("tool_calls"),
                           });
  });
  return d;
}

using ChunkDeltaCodec = TableCodec<ChunkDelta, &chunk_delta_desc>;

// The delta goes through ChunkDeltaCodec and has no optional() mark, so the table treats it like
// index, not like the usage of a whole reply.
const json::RecordDesc& chunk_choice_desc() {
  using R = ChunkChoice;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("ChunkChoice", json::Open,
                           {
                               field<&R::index>("index"),
                               field<&R::delta, ChunkDeltaCodec>("delta"),
                               field<&R::finish_reason>("finish_reason"),
                           });
  });
  return d;
}

using ChunkChoiceCodec = TableCodec<ChunkChoice, &chunk_choice_desc>;

// The two ways to be lenient stand side by side here. The optional() on choices lets the key be
// missing while the member stays a plain list, so a chunk with only usage reads as one without
// choices. OptionalOf on usage makes the member itself optional, so a reader can tell a chunk that
// brought counts from one that did not, rather than taking zeros for real counts.
const json::RecordDesc& chunk_desc() {
  using R = ChatCompletionChunk;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("ChatCompletionChunk", json::Open,
                           {
                               field<&R::id>("id"),
                               field<&R::object>("object"),
                               field<&R::created>("created"),
                               field<&R::model>("model"),
                               field<&R::choices, ListOf<ChunkChoiceCodec>>("choices").optional(),
                               field<&R::usage, OptionalOf<UsageCodec>>("usage"),
                               field<&R::moderation>("moderation"),
                               field<&R::metadata>("metadata"),
                           });
  });
  return d;
}

// ---- second dialect ----

const json::RecordDesc& claude_content_block_desc() {
  using R = ClaudeContentBlock;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("ClaudeContentBlock", json::Open,
                           {
                               field<&R::type>("type"),
                               field<&R::text>("text"),
                           });
  });
  return d;
}

// The counts have other keys than in usage_desc, and there is no total. Each may be missing on its
// own, as there.
const json::RecordDesc& claude_usage_desc() {
  using R = ClaudeUsage;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("ClaudeUsage", json::Open,
                           {
                               field<&R::input_tokens>("input_tokens").optional(),
                               field<&R::output_tokens>("output_tokens").optional(),
                           });
  });
  return d;
}

using ClaudeContentBlockCodec = TableCodec<ClaudeContentBlock, &claude_content_block_desc>;
using ClaudeUsageCodec = TableCodec<ClaudeUsage, &claude_usage_desc>;

// Content is a list of blocks rather than one message, and the reason for ending is under
// "stop_reason", not "finish_reason". Both content and usage may be missing; their members are a
// plain list and a plain record, so absence leaves no separate mark.
const json::RecordDesc& claude_response_desc() {
  using R = ClaudeResponse;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("ClaudeResponse", json::Open,
                           {
                               field<&R::id>("id"),
                               field<&R::type>("type"),
                               field<&R::model>("model"),
                               field<&R::content, ListOf<ClaudeContentBlockCodec>>("content").optional(),
                               field<&R::stop_reason>("stop_reason"),
                               field<&R::usage, ClaudeUsageCodec>("usage").optional(),
                           });
  });
  return d;
}

// ---- error bodies ----

const json::RecordDesc& raw_pellrun_err_desc() {
  using R = RawPellrunErr;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("RawPellrunErr", json::Open,
                           {
                               field<&R::msg_code>("msgCode"),
                               field<&R::msg>("msg"),
                               field<&R::trace_id>("traceId"),
                           });
  });
  return d;
}

// The object found inside the "error" member of raw_oai_err_desc, never the top level of a body.
const json::RecordDesc& raw_oai_inner_desc() {
  using R = RawOaiInner;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("RawOaiInner", json::Open,
                           {
                               field<&R::message>("message"),
                               field<&R::code>("code"),
                               field<&R::type>("type"),
                           });
  });
  return d;
}

using RawOaiInnerCodec = TableCodec<RawOaiInner, &raw_oai_inner_desc>;

// The wrapper has a single member, so a message in this shape is two levels down, at
// error.message, where the flat shape above has "msg" at the top. The "error" field carries no
// optional() mark.
const json::RecordDesc& raw_oai_err_desc() {
  using R = RawOaiErr;
  const json::RecordDesc& d = json::made_once([&] {
    return json::record<R>("RawOaiErr", json::Open,
                           {
                               field<&R::error, RawOaiInnerCodec>("error"),
                           });
  });
  return d;
}

}  // namespace pellrun::client::wire
