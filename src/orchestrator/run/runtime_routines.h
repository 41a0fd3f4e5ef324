// Small routines with exact rules that the driver, the reason node, the
// delivery and the materialization call. Each is stateless; all are total
// except normalize_public_trace_correlation, which reports the first bad
// event. Pure; safe on any thread.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/parallel/branch.h"
#include "contracts/public_trace_event.h"
#include "core/port_error.h"
#include "json/value.h"
#include "reasoning/analysis/context_admission_readers.h"

namespace pellrun::orchestrator {

// Longest compact numeric expression (after trimming), in bytes.
inline constexpr std::size_t kMaxCompactNumericExpressionBytes = 80;

// InvalidInput "context_admission_contract_invalid" carrying the error's
// display text; for an invalid blueprint, "invalid blueprint for context
// assessment: " followed by its diagnostics (format_validation_issues)
// joined by "; ".
core::PortError context_admission_contract_error(const reasoning::ContextAdmissionError& error);
core::PortError context_admission_contract_error(const reasoning::Diagnostics& diagnostics);

// `start` plus the number of branches whose name is not exactly "main"
// (byte comparison), saturating.
std::size_t count_non_main_branches(std::span<const context::ContextBranch* const> branches, std::size_t start);

// True when the trimmed text is 1 to 80 bytes of ASCII digits and the
// characters ( ) + , - . / [ \ ] ^ _ i p q r s t { }, with at least one
// digit.
bool is_compact_numeric_expression(std::string_view text);

// True for every white-space character and for $ ) * , . : ; = ] ` }.
bool is_answer_edge_trim_char(char32_t c) noexcept;

// Every text through redact_secrets (no extra secrets), order kept.
std::vector<std::string> redact_each_text(std::vector<std::string> texts);

// Binds each event (numbered from 0) to the run: it must be an object
// ("public trace event {} must be a JSON object"); "run_id" and then
// "trace_id" are added when absent, else must be strings ("public trace
// event {} has non-string {}") equal to the given ids ("public trace event
// {} has mismatched {}"). The first failure ends the pass.
std::expected<std::vector<json::Value>, std::string> normalize_public_trace_correlation(std::vector<json::Value> events,
                                                                                        std::string_view run_id,
                                                                                        std::string_view trace_id);

// Each event's JSON object, in order.
std::vector<json::Value> public_events_to_json(std::span<const contracts::PublicTraceEvent> events);

// The first reference that begins with "tool_arguments:" and names a
// committed output, with a copy of that output; none when none qualifies.
std::optional<std::pair<std::string, json::Value>> find_tool_arguments_ref(std::vector<std::string> refs,
                                                                           const json::Object& committed);

}  // namespace pellrun::orchestrator
