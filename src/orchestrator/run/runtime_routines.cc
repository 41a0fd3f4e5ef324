/*
 * Gathers stateless checks and conversions: building admission errors, counting branches, testing
 * characters and short numeric texts, redacting, tying trace events to their run, and picking a
 * committed tool-arguments output. The functions that transform a list take it by value and work
 * on their own copy, so a caller that still needs the original must not move it in. Apart from the
 * two admission-error overloads, which share one error code, the public functions do not depend on
 * each other.
 */
#include "orchestrator/run/runtime_routines.h"

#include <fmt/format.h>

#include "core/redaction.h"
#include "core/text.h"
#include "orchestrator/run/graph_collections.h"
#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kContextAdmissionContractInvalid = "context_admission_contract_invalid";

// The separator goes only between items, so an empty list gives an empty string and a single item
// comes back unchanged.
std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += separator;
    out += texts[i];
  }
  return out;
}

}  // namespace

core::PortError context_admission_contract_error(const reasoning::Diagnostics& diagnostics) {
  return core::PortError::with_message(
      core::PortErrorKind::InvalidInput, std::string(kContextAdmissionContractInvalid),
      "invalid blueprint for context assessment: " + joined(format_validation_issues(diagnostics), "; "));
}

core::PortError context_admission_contract_error(const reasoning::ContextAdmissionError& error) {
  if (error.kind == reasoning::ContextAdmissionError::Kind::InvalidBlueprint) {
    // An invalid blueprint is described by its diagnostics, so it goes to the other overload and
    // both entry points give the same text.
    return context_admission_contract_error(error.diagnostics);
  }
  return core::PortError(core::PortErrorKind::InvalidInput, kContextAdmissionContractInvalid, error.display());
}

std::size_t count_non_main_branches(std::span<const context::ContextBranch* const> branches, std::size_t start) {
  std::size_t count = start;
  for (const context::ContextBranch* branch : branches) {
    // Null entries are skipped, not counted. With start 1 and branches "main", "a", null and "b",
    // the result is 3.
    if (branch != nullptr && branch->branch_name != "main") count = saturating_add<std::size_t>(count, 1);
  }
  return count;
}

// The length limit applies after trimming. "sqrt(2)/2" passes, "x=2" fails at its first character,
// and "pi" uses allowed characters but fails for want of a digit.
bool is_compact_numeric_expression(std::string_view text) {
  static constexpr std::string_view kAllowed = "0123456789()+,-./[\\]^_ipqrst{}";
  const std::string_view trimmed = core::trim_white_space(text);
  if (trimmed.empty() || trimmed.size() > kMaxCompactNumericExpressionBytes) return false;
  bool digit = false;
  for (char c : trimmed) {
    if (kAllowed.find(c) == std::string_view::npos) return false;
    digit = digit || (c >= '0' && c <= '9');
  }
  return digit;
}

bool is_answer_edge_trim_char(char32_t c) noexcept {
  if (core::is_white_space(c)) return true;
  // Of the brackets only the closing ones are listed, so an opening one at the edge of an answer
  // is not a trim character.
  switch (c) {
    case U'$': case U')': case U'*': case U',': case U'.': case U':':
    case U';': case U'=': case U']': case U'`': case U'}':
      return true;
    default:
      return false;
  }
}

std::vector<std::string> redact_each_text(std::vector<std::string> texts) {
  for (std::string& text : texts) text = core::redact_secrets(text);
  return texts;
}

std::expected<std::vector<json::Value>, std::string> normalize_public_trace_correlation(std::vector<json::Value> events,
                                                                                        std::string_view run_id,
                                                                                        std::string_view trace_id) {
  const std::pair<std::string_view, std::string_view> bindings[] = {{"run_id", run_id}, {"trace_id", trace_id}};
  for (std::size_t number = 0; number < events.size(); ++number) {
    json::Object* object = events[number].if_object();
    if (object == nullptr) return std::unexpected(fmt::format("public trace event {} must be a JSON object", number));
    for (const auto& [member, expected] : bindings) {
      // The member is looked up afresh on each pass, since inserting "run_id" may move the
      // object's storage before "trace_id" is read.
      const json::Value* present = object->find(member);
      if (present == nullptr) {
        object->insert_or_assign(std::string(member), json::Value(expected));
      } else if (!present->is_string()) {
        // An early return drops the whole working list, including ids already added to earlier
        // events; the caller receives only the text.
        return std::unexpected(fmt::format("public trace event {} has non-string {}", number, member));
      } else if (present->as_string() != expected) {
        return std::unexpected(fmt::format("public trace event {} has mismatched {}", number, member));
      }
    }
  }
  return events;
}

std::vector<json::Value> public_events_to_json(std::span<const contracts::PublicTraceEvent> events) {
  std::vector<json::Value> values;
  values.reserve(events.size());
  for (const contracts::PublicTraceEvent& event : events) values.push_back(contracts::public_trace_event_to_value(event));
  return values;
}

std::optional<std::pair<std::string, json::Value>> find_tool_arguments_ref(std::vector<std::string> refs,
                                                                           const json::Object& committed) {
  for (std::string& ref : refs) {
    if (!ref.starts_with(kToolArgumentsPrefix)) continue;
    // A prefixed reference with no committed output is passed over, so a later one can still
    // match. The lookup must come before the move, which empties the reference.
    if (const json::Value* output = committed.find(ref)) return std::make_pair(std::move(ref), *output);
  }
  return std::nullopt;
}

}  // namespace pellrun::orchestrator
