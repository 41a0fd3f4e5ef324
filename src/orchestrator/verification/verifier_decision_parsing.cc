/*
 * Turns a model's raw judging reply into a decision, or into an error naming the first check that
 * failed. The reply is trimmed, its JSON body is extracted and parsed, and private fields are
 * looked for before the contract reader sees the document. The summary and references are then
 * screened, and only references found in the caller's prior evidence are kept. Helpers work on
 * views into the caller's text, so that text must outlive them; the returned decision owns its
 * strings.
 */
#include "orchestrator/verification/verifier_decision_parsing.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "contracts/verifier_reply.h"
#include "core/redaction.h"
#include "core/text.h"
#include "json/object_scan.h"
#include "json/parser.h"
#include "orchestrator/verification/model_call_policy.h"
#include "orchestrator/verification/public_evidence.h"

namespace pellrun::orchestrator {

namespace {

using core::PortError;
using core::PortErrorKind;

constexpr std::string_view kFence = "```";

// The lines of `text`: each ends at a line feed (a carriage return right
// before it is dropped); the last need not end with one.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // The bound includes text.size(), so text ending in a line feed yields a final empty line:
  // "a\r\nb\n" gives "a", "b" and "".
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The JSON body of the trimmed reply, or nothing.
std::optional<std::string> find_body(std::string_view t) {
  // A fenced reply needs its closing fence on its own line, so "```{}```" is one line and is
  // refused. The opening line may carry only the lower-case tag json.
  if (t.size() > 2 && t.starts_with(kFence)) {
    const std::vector<std::string_view> lines = split_lines(t);
    if (lines.size() < 2) return std::nullopt;
    const std::string_view first = core::trim_white_space(lines.front());
    if (first != kFence && first != "```json") return std::nullopt;
    if (core::trim_white_space(lines.back()) != kFence) return std::nullopt;
    std::string body;
    // Skips the first and last lines, which are the fences, and rejoins the rest with plain line
    // feeds.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
      if (i > 1) body.push_back('\n');
      body.append(lines[i]);
    }
    if (core::is_blank(body)) return std::nullopt;
    return body;
  }
  // Only a cheap screen on the outer braces; the JSON parser still decides whether the text
  // between them is valid.
  if (!t.empty() && t.front() == '{' && t.back() == '}') return std::string(t);
  return std::nullopt;
}

// Order matters: a fence wins over braces, and one brace at either end is enough, so a reply cut
// off after its opening brace still counts as json_like.
std::string_view reply_shape(std::string_view t) noexcept {
  if (t.size() >= kFence.size() && t.starts_with(kFence)) return "fenced";
  if (t.starts_with('{') || t.ends_with('}')) return "json_like";
  if (t.find("VERDICT") != std::string_view::npos || t.find("Verdict") != std::string_view::npos) {
    return "verdict_like";
  }
  return "plain_text";
}

// The message carries only a shape label, counts and a flag, so none of the reply's own text
// reaches the error.
PortError invalid_json(std::string_view reply) {
  return PortError::with_message(PortErrorKind::InvalidInput, "invalid_verifier_json",
                                 describe_verifier_reply_shape(reply));
}

VerificationStatus status_of(contracts::VerifierStatusWire status) noexcept {
  switch (status) {
    case contracts::VerifierStatusWire::Pass:
      return VerificationStatus::Pass;
    case contracts::VerifierStatusWire::Fail:
      return VerificationStatus::Fail;
    case contracts::VerifierStatusWire::Unavailable:
      return VerificationStatus::Unavailable;
    case contracts::VerifierStatusWire::Error:
      return VerificationStatus::Error;
  }
  return VerificationStatus::Error;  // unreachable: every wire status is handled above
}

// Text that redaction would alter makes the caller refuse the decision instead of passing on an
// edited version.
bool survives_redaction(std::string_view text) { return core::redact_secrets(text) == text; }

}  // namespace

std::string describe_verifier_reply_shape(std::string_view reply) {
  const std::string_view t = core::trim_white_space(reply);
  // This test ignores ASCII case while reply_shape knows two spellings, so "verdict: pass" reports
  // shape=plain_text with verdict_marker=true.
  const bool verdict = core::ascii_lower(t).find("verdict") != std::string::npos;
  return fmt::format("verifier returned invalid public decision JSON; shape={}; bytes={}; json_objects={}; "
                     "verdict_marker={}",
                     reply_shape(t), t.size(), json::scan_top_level_objects(t).count, verdict ? "true" : "false");
}

std::expected<VerifierDecision, core::PortError> parse_verifier_decision(std::string_view reply,
                                                                        std::span<const std::string> prior_evidence) {
  const std::string_view t = core::trim_white_space(reply);
  if (t.empty()) {
    return std::unexpected(
        PortError(PortErrorKind::InvalidInput, "empty_verifier_response", "verifier returned an empty response"));
  }
  const std::optional<std::string> body = find_body(t);
  if (!body) return std::unexpected(invalid_json(reply));
  const auto document = json::parse(*body);
  if (!document) return std::unexpected(invalid_json(reply));
  // Runs before the contract check so that a private field is reported as Rejected, not as a mere
  // contract mismatch.
  if (json_contains_private_field(*document)) {
    return std::unexpected(PortError(PortErrorKind::Rejected, "private_verifier_decision",
                                     "verifier decision contained a private field"));
  }
  auto wire = contracts::read_verifier_decision(*document);
  if (!wire) {
    return std::unexpected(PortError(PortErrorKind::InvalidInput, "invalid_verifier_decision_contract",
                                     "verifier decision must contain exactly status, summary, and evidence_refs"));
  }

  const std::string_view summary = core::trim_white_space(wire->summary);
  if (summary.empty() || summary.size() > kMaxVerifierSummaryBytes || contains_private_marker(summary) ||
      !survives_redaction(summary)) {
    return std::unexpected(PortError(PortErrorKind::Rejected, "invalid_verifier_summary",
                                     "verifier summary was empty, oversized, or contained private data"));
  }

  std::vector<std::string> kept;
  // One non-public reference fails the whole decision, while a public one absent from prior
  // evidence is silently dropped. With prior evidence [a, b], a reply listing [b, c, b], all
  // public, keeps [b].
  for (const std::string& raw : wire->evidence_refs) {
    const std::string_view ref = core::trim_white_space(raw);
    if (!is_public_evidence_ref(ref) || !survives_redaction(ref)) {
      return std::unexpected(PortError(PortErrorKind::Rejected, "invalid_verifier_evidence_ref",
                                       "verifier returned a non-public evidence reference"));
    }
    const bool prior = std::find(prior_evidence.begin(), prior_evidence.end(), ref) != prior_evidence.end();
    if (prior && std::find(kept.begin(), kept.end(), ref) == kept.end()) kept.emplace_back(ref);
  }
  return VerifierDecision{status_of(wire->status), std::string(summary), std::move(kept)};
}

}  // namespace pellrun::orchestrator
