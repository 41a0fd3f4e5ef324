// Member tables and codecs of the chat wire records for the JSON record
// framework (json/record.h). The records themselves are plain values defined
// elsewhere (core/chat_records.h, chat_chunk.h, claude_dialect.h,
// error_envelope.h); this header describes how each is read and written.
#pragma once

#include "client/http/chat_chunk.h"
#include "client/http/claude_dialect.h"
#include "client/http/error_envelope.h"
#include "core/chat_records.h"
#include "json/record.h"

namespace pellrun::client::wire {

// The enumerations (core::Role, ToolKind, FinishReason) read and write by
// their spellings (core/chat_records.h).

const json::RecordDesc& tool_call_function_desc();
const json::RecordDesc& tool_call_desc();
// A message is an object only (it has no array form); members it does not
// declare are kept in `extra` and passed through when it is written.
const json::RecordDesc& message_desc();
const json::RecordDesc& usage_desc();
const json::RecordDesc& choice_desc();
const json::RecordDesc& chat_response_desc();

using ToolCallFunctionCodec = json::TableCodec<core::ToolCallFunction, &tool_call_function_desc>;
using ToolCallCodec = json::TableCodec<core::ToolCall, &tool_call_desc>;
using MessageCodec = json::TableCodec<core::Message, &message_desc>;
using UsageCodec = json::TableCodec<core::Usage, &usage_desc>;
using ChoiceCodec = json::TableCodec<core::Choice, &choice_desc>;
using ChatResponseCodec = json::TableCodec<core::ChatResponse, &chat_response_desc>;

// The request: absent optional members, n of 0, stream false and empty tool
// lists are left out; `extra` is passed through after the declared members.
const json::RecordDesc& tool_function_desc();
const json::RecordDesc& tool_desc();
const json::RecordDesc& chat_request_desc();
using ToolFunctionCodec = json::TableCodec<core::ToolFunction, &tool_function_desc>;
using ToolCodec = json::TableCodec<core::Tool, &tool_desc>;
using ChatRequestCodec = json::TableCodec<core::ChatRequest, &chat_request_desc>;

const json::RecordDesc& chunk_tool_call_function_desc();
const json::RecordDesc& chunk_tool_call_desc();
const json::RecordDesc& chunk_delta_desc();
const json::RecordDesc& chunk_choice_desc();
const json::RecordDesc& chunk_desc();
using ChunkCodec = json::TableCodec<ChatCompletionChunk, &chunk_desc>;

const json::RecordDesc& claude_content_block_desc();
const json::RecordDesc& claude_usage_desc();
const json::RecordDesc& claude_response_desc();
using ClaudeResponseCodec = json::TableCodec<ClaudeResponse, &claude_response_desc>;

const json::RecordDesc& raw_pellrun_err_desc();
const json::RecordDesc& raw_oai_inner_desc();
const json::RecordDesc& raw_oai_err_desc();
using RawPellrunErrCodec = json::TableCodec<RawPellrunErr, &raw_pellrun_err_desc>;
using RawOaiErrCodec = json::TableCodec<RawOaiErr, &raw_oai_err_desc>;

}  // namespace pellrun::client::wire
